#include "game/settings/BestTimes.h"

#include <cmath>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/scene/JsonFile.h"
#include "engine/store/JsonSectionFile.h"
#include "engine/store/SafeFile.h"

namespace game {

using Json = nlohmann::json;

namespace {
constexpr std::size_t kMaxFileBytes = 1 << 20;
constexpr const char* kLeftToAnotherCopy = "another copy of the game is running";

// Only two levels hold records: anything deeper is dropped where it stands, so no
// value is ever deep enough to overflow a copy or a dump.
constexpr int kMaxDepth = 8;

bool UsableTime(double seconds) { return std::isfinite(seconds) && seconds > 0.0; }

void ReadLevels(const Json& levels, std::map<std::string, double>& best, std::vector<std::string>& problems) {
    for (auto it = levels.begin(); it != levels.end(); ++it) {
        if (it.value().is_number() && UsableTime(it.value().get<double>()))
            best[it.key()] = it.value().get<double>();
        else
            problems.push_back("levels." + engine::Log::Escape(it.key()) + ": expected a time in seconds above 0, got " +
                               engine::JsonFile::Brief(it.value()));
    }
}
}  // namespace

BestTimes::BestTimes(const std::filesystem::path& dataDir, engine::Log& log, bool leaveFileAlone)
    : file_(dataDir.empty() ? std::filesystem::path() : dataDir / kFileName),
      log_(log),
      leaveFileAlone_(leaveFileAlone) {
    Load();
}

void BestTimes::Load() {
    if (file_.empty()) return;
    std::vector<std::string> problems;
    if (std::optional<Json> levels =
            engine::JsonSectionFile::ReadSection(file_, kMaxFileBytes, "levels", kMaxDepth, problems))
        ReadLevels(*levels, best_, problems);
    if (problems.empty()) return;
    if (leaveFileAlone_) {
        // The other copy of the game owns the file: reported, never moved or replaced.
        log_.Error(engine::JsonSectionFile::Report(file_, problems) +
                   "; left as it is while another copy of the game is running");
        keepFile_ = true;
        return;
    }
    log_.Error(engine::JsonSectionFile::SetAside(file_, problems, "those records are dropped", keepFile_));
    // The good records go back into the file at once: the next start would not find
    // them otherwise.
    if (!keepFile_ && !best_.empty()) Save();
}

void BestTimes::Parse(std::string_view text, std::map<std::string, double>& best, std::vector<std::string>& problems) {
    if (std::optional<Json> levels = engine::JsonSectionFile::ParseSection(text, "levels", kMaxDepth, problems))
        ReadLevels(*levels, best, problems);
}

std::optional<double> BestTimes::Best(const std::string& level) const {
    auto it = best_.find(level);
    return it == best_.end() ? std::nullopt : std::optional<double>(it->second);
}

bool BestTimes::Record(const std::string& level, double seconds) {
    if (!UsableTime(seconds) || level.empty()) return false;
    std::optional<double> best = Best(level);
    // A tie is no record: with a best of 42.0, another 42.0 returns false and 41.5 returns true.
    if (best && *best <= seconds) return false;
    best_[level] = seconds;
    // The result is not passed on: Record returns true even when the write fails, and
    // LastSaveFailed tells the difference.
    Save();
    return true;
}

bool BestTimes::Save() {
    if (file_.empty()) return true;
    if (leaveFileAlone_) {
        // The game already says on screen why nothing is kept; the log needs no line.
        saveFailing_ = true;
        lastError_ = kLeftToAnotherCopy;
        return false;
    }
    Json levels = Json::object();
    for (const auto& [level, seconds] : best_) levels[level] = seconds;
    const Json j = {{"format", kFormat}, {"levels", levels}};
    std::string error;
    bool ok = false;
    if (keepFile_)
        error = file_.string() + ": not saved: the unreadable file there could not be moved aside";
    else if (const std::optional<engine::FileFault> fault = engine::SafeFile::Write(file_, j.dump(2) + "\n"))
        error = engine::SafeFile::Describe(*fault);
    else
        ok = true;
    if (ok) {
        saveFailing_ = false;
        lastError_.clear();
        return true;
    }
    log_.Error("best times not saved: " + error);
    saveFailing_ = true;
    lastError_ = error;
    return false;
}

}  // namespace game
