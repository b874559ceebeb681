#pragma once

#include <string>

namespace engine {

/// What this run may do with its data directory, found once when the world starts
/// (Services::dataAccess): whether the files kept there (the settings store, save
/// files, records) are being written at all, and if not, why.
struct DataDirectoryAccess {
    enum class Limit {
        /// Files are written (a write can still fail later, as on a disk that fills up).
        None,
        /// The world was built without a data directory (small tests): nothing is
        /// meant to be kept.
        NoDirectory,
        /// The directory cannot be made or used (a file in its place, a link to nothing,
        /// links in a loop, a name too long); nothing is read or written.
        Unusable,
        /// Another copy of the game is using the directory: its files are read, and
        /// nothing is written to them, so neither copy destroys the other's progress.
        InUseElsewhere,
        /// The directory can be read but not written.
        ReadOnly,
    };

    Limit limit = Limit::NoDirectory;
    /// Why, in a few plain words ("it is a file, not a folder"), for Unusable.
    std::string reason;

    /// True when the game's files must be left as they are for the other copy.
    bool LeaveFilesAlone() const { return limit == Limit::InUseElsewhere; }
    /// True when the player's progress is kept only for this run.
    bool ProgressLost() const { return limit != Limit::None && limit != Limit::NoDirectory; }
};

}  // namespace engine
