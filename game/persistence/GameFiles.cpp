#include "game/persistence/GameFiles.h"

#include <system_error>

#include "engine/ads/AdFrequencyCap.h"
#include "engine/app/EngineConfig.h"
#include "engine/app/SdlPlatform.h"
#include "engine/core/Log.h"
#include "engine/store/DataDirectory.h"
#include "engine/store/SafeFile.h"
#include "game/settings/BestRunRecording.h"
#include "game/settings/BestTimes.h"

namespace game {

const std::vector<std::string>& GameFiles::RecordNames() {
    static const std::vector<std::string> names{BestTimes::kFileName};
    return names;
}

const std::vector<std::string>& GameFiles::OwnNames() {
    static const std::vector<std::string> names = [] {
        // The advert cooldowns are the advert service's, not the player's progress:
        // clearing all data leaves them, as a real advert network would.
        std::vector<std::string> all{engine::DataDirectory::kSettingsFileName, engine::DataDirectory::kLogFileName,
                                     engine::EngineConfig::kFileName, engine::SdlPlatform::kPadMappingFile,
                                     engine::AdFrequencyCap::kAdvertsFile};
        all.insert(all.end(), RecordNames().begin(), RecordNames().end());
        return all;
    }();
    return names;
}

bool GameFiles::IsOwnName(std::string_view name) {
    // Every level's kept best run, and whatever is kept beside one.
    if (name.substr(0, BestRunRecording::kPrefix.size()) == BestRunRecording::kPrefix) return true;
    for (const std::string& own : OwnNames()) {
        if (name.substr(0, own.size()) != own) continue;
        // The file itself, or one kept beside it: "-wal", "-shm", "-journal", ".tmp",
        // ".corrupt-<n>", ".1".
        if (name.size() == own.size() || name[own.size()] == '-' || name[own.size()] == '.') return true;
    }
    return false;
}

bool GameFiles::ClearRecords(const std::filesystem::path& dataDir, engine::Log& log) {
    if (dataDir.empty()) return true;
    std::vector<std::filesystem::path> files;
    for (const std::string& name : RecordNames()) {
        files.push_back(dataDir / name);
        files.push_back(engine::SafeFile::TemporaryFor(dataDir / name));
    }
    // The recorded best runs go with the best times they belong to.
    for (const std::filesystem::path& run : BestRunRecording::Files(dataDir)) files.push_back(run);
    bool cleared = true;
    for (const std::filesystem::path& path : files) {
        std::error_code error;
        std::filesystem::remove(path, error);
        if (!error) continue;
        log.Error("Clear data: cannot remove " + engine::Log::Escape(path.string()) + " (" + error.message() + ")");
        cleared = false;
    }
    return cleared;
}

}  // namespace game
