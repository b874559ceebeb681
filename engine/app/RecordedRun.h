#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "engine/app/InputScript.h"
#include "engine/app/RecordingHeader.h"

namespace engine {

class World;

/// An input file a run plays (--input or --replay): its script and, when the file is
/// a recording (InputRecorder's), the header that says how the recorded run began.
struct RecordedRun {
    /// The file as it was named.
    std::string file;
    InputScript script;
    std::optional<RecordingHeader> header;

    /// Reads `file`. Nothing, with `error` ("<file>:<line>: <reason>"), when the
    /// script or its recording header is bad; nothing is played from a bad file.
    static std::optional<RecordedRun> Load(const std::filesystem::path& file, std::string& error);

    /// How much of the recorded start a world takes over.
    enum class Start {
        /// A replay to watch in a world that keeps nothing on disk: the settings store
        /// as the recorded scene began to build, the bindings and the game speed.
        Watch,
        /// An input script run on the player's own data folder: the bindings and the
        /// game speed; the store is the folder's (a warning says when it differs from
        /// the recorded one, as the run may then go another way).
        OnOwnData,
    };

    /// Prepares `world` (before its first scene loads) to start as the recorded run
    /// did; `keepGameSpeed` when the command line chose the speed. A recording of
    /// another build is warned about. False, with `error` ("<file>:<line>: <reason>"),
    /// when the recorded bindings do not fit the world's controls. Nothing to do
    /// without a header.
    bool Prepare(World& world, Start start, bool keepGameSpeed, std::string& error) const;
};

}  // namespace engine
