/*
 * Names, lists and writes the per-level input recordings of best runs. Keep and Files share
 * kPrefix, so a file written by one is found by the other.
 */
#include "game/settings/BestRunRecording.h"

#include <algorithm>
#include <system_error>

#include "engine/app/InputRecorder.h"
#include "engine/store/SafeFile.h"

namespace game {

std::filesystem::path BestRunRecording::FileFor(const std::filesystem::path& dataDir, const std::string& level) {
    return dataDir / (std::string(kPrefix) + level + ".txt");
}

std::vector<std::filesystem::path> BestRunRecording::Files(const std::filesystem::path& dataDir) {
    std::vector<std::filesystem::path> files;
    if (dataDir.empty()) return files;
    std::error_code error;
    for (std::filesystem::directory_iterator it(dataDir, error), end; !error && it != end; it.increment(error)) {
        const std::string name = it->path().filename().string();
        // rfind with start 0 can match only at the beginning, so a name with the prefix further in
        // is passed over.
        if (name.rfind(kPrefix, 0) == 0 && it->is_regular_file(error)) files.push_back(it->path());
    }
    // Directory iteration has no specified order.
    std::sort(files.begin(), files.end());
    return files;
}

bool BestRunRecording::Keep(const engine::InputRecorder& recorder, const std::filesystem::path& dataDir,
                            const std::string& level, std::string& error) {
    // Cleared first, so false with an empty error means there is no data directory.
    error.clear();
    if (dataDir.empty()) return false;
    // Checked before writing, so another level's input cannot replace this level's file.
    if (recorder.SectionScene() != level) {
        error = "the input recorded is not " + level + "'s";
        return false;
    }
    const std::optional<engine::FileFault> fault =
        engine::SafeFile::Write(FileFor(dataDir, level), recorder.SectionRecording(kTailFrames));
    if (fault) error = engine::SafeFile::Describe(*fault);
    return !fault;
}

}  // namespace game
