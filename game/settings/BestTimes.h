#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Log;
}

namespace game {

/// The best time of each level, kept in "best_times.json" in the data directory
/// (its own file: a new game keeps the records; clearing all data from the main menu
/// removes them, see GameFiles).
///
/// A file that cannot be read or holds bad entries is reported in one error with
/// its path and every reason, moved aside as "best_times.json.corrupt-<n>", and its
/// good entries are kept (and written back to a new file at once). Every new record is written at once, atomically; a write
/// that fails leaves the file as it was and keeps the record in memory (the next
/// record writes it too). Without a data directory nothing touches the disk.
class BestTimes {
public:
    static constexpr const char* kFileName = "best_times.json";
    static constexpr int kFormat = 1;

    /// Reads the records of `dataDir` (empty: none, kept in memory only). With
    /// `leaveFileAlone` (another copy of the game is running) the file is only read:
    /// new records stay in memory and count as not saved.
    BestTimes(const std::filesystem::path& dataDir, engine::Log& log, bool leaveFileAlone = false);

    /// The best time of `level` ("Level1"), seconds, or nothing.
    std::optional<double> Best(const std::string& level) const;
    /// Keeps `seconds` when it beats the level's best (or is its first); true then.
    /// Times that are not positive and finite are ignored.
    bool Record(const std::string& level, double seconds);

    /// Reads the records of a whole file's text into `best`; what cannot be used is
    /// described in `problems`.
    static void Parse(std::string_view text, std::map<std::string, double>& best, std::vector<std::string>& problems);

    /// True while the latest write could not reach the disk; LastError says why.
    bool LastSaveFailed() const { return saveFailing_; }
    const std::string& LastError() const { return lastError_; }

private:
    void Load();
    bool Save();

    std::filesystem::path file_;
    engine::Log& log_;
    std::map<std::string, double> best_;
    bool saveFailing_ = false;
    bool keepFile_ = false;
    bool leaveFileAlone_ = false;
    std::string lastError_;
};

}  // namespace game
