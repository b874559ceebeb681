#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Log;
}

namespace game {

/// The files the game keeps for itself in the data directory, named in one place:
/// which of them hold the player's records that clearing all data removes, and the
/// names a save file or profile folder may never take (one would replace the live
/// settings database, the config or the log).
class GameFiles {
public:
    /// The names of the game's own files: the settings store, the desktop config, the
    /// log, the pad mappings, the advert cooldowns and the player's records.
    static const std::vector<std::string>& OwnNames();
    /// The player's records kept beside the settings store (best times), which
    /// clearing all data removes along with the store; the levels' recorded best runs
    /// ("best_run_<Level>.txt", BestRunRecording) go with them.
    static const std::vector<std::string>& RecordNames();

    /// True when `name` is one of the own names or a file kept beside one of them (its
    /// SQLite journals, its temporary or set-aside copies, a rotated log):
    /// "settings.db", "settings.db-wal", "config.json.tmp", "emberleap.log.1"; and any
    /// name of a recorded best run, "best_run_Level1.txt".
    static bool IsOwnName(std::string_view name);

    /// Removes the player's records and the recorded best runs (and their unfinished
    /// temporary copies) from `dataDir`. A record that cannot be removed is logged with its path and the
    /// reason; false then. Nothing to remove is no failure.
    static bool ClearRecords(const std::filesystem::path& dataDir, engine::Log& log);
};

}  // namespace game
