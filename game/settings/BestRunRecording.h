#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class InputRecorder;
class Log;
}  // namespace engine

namespace game {

/// The input of a level's best run, kept beside the best times so the run can be
/// watched again (`emberleap --replay <file>`): "best_run_<Level>.txt" in the data
/// directory, an input recording of the level's scene from its first frame to the
/// goal and kTailFrames more, so the replay shows the level-clear card, then ends.
class BestRunRecording {
public:
    /// Frames a replay runs on after the run's end: three seconds.
    static constexpr unsigned kTailFrames = 180;

    /// What every kept run's file name starts with.
    static constexpr std::string_view kPrefix = "best_run_";

    /// "best_run_Level1.txt" in `dataDir`.
    static std::filesystem::path FileFor(const std::filesystem::path& dataDir, const std::string& level);
    /// The kept runs' files in `dataDir` (their unfinished temporary copies too), in
    /// name order; none without a data directory or when it cannot be listed.
    static std::vector<std::filesystem::path> Files(const std::filesystem::path& dataDir);

    /// Writes the recorder's current section, when it is `level`'s, over the level's
    /// file (atomically: the old best run stays whole until the new one is). False,
    /// with `error`, when it is not that level's section or the file cannot be
    /// written; without a data directory nothing is kept (false, no error).
    static bool Keep(const engine::InputRecorder& recorder, const std::filesystem::path& dataDir,
                     const std::string& level, std::string& error);
};

}  // namespace game
