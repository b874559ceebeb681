#include "engine/scene/SceneWatcher.h"

#include <chrono>

#include "engine/core/Log.h"
#include "engine/scene/SceneManager.h"

namespace engine {

namespace {

// True once a second of wall-clock time: a stat of a few files that often costs nothing.
SceneWatcher::Due EverySecond() {
    auto last = std::make_shared<std::chrono::steady_clock::time_point>(std::chrono::steady_clock::now());
    return [last] {
        const auto now = std::chrono::steady_clock::now();
        if (std::chrono::duration<double>(now - *last).count() < SceneWatcher::kPollSeconds) return false;
        *last = now;
        return true;
    };
}

}  // namespace

SceneWatcher::SceneWatcher(SceneManager& scenes, Log& log, Carry carry)
    : scenes_(scenes), log_(log), carry_(std::move(carry)), due_(EverySecond()) {}

SceneWatcher::Stamps SceneWatcher::Look() const {
    Stamps out;
    for (const std::filesystem::path& file : scenes_.ActiveSceneSources()) {
        std::error_code ec;
        Stamp s;
        s.time = std::filesystem::last_write_time(file, ec);
        // A file being saved may be missing for a moment; it counts as changed then.
        if (!ec) s.size = std::filesystem::file_size(file, ec);
        out[file] = s;
    }
    return out;
}

void SceneWatcher::AfterFrame() {
    if (settle_) {
        settle_ = false;
        if (carry_.restore) carry_.restore(kept_);
    }
    // Another scene came by the game's own flow: watch its files from now on.
    if (scenes_.ActiveSceneFile() != watched_) {
        watched_ = scenes_.ActiveSceneFile();
        stamps_ = Look();
    }
    bool changed = false;
    if (!watched_.empty() && due_ && due_()) {
        Stamps now = Look();
        changed = now != stamps_;
        stamps_ = std::move(now);
    }
    if (!changed && !requested_) return;
    requested_ = false;
    if (watched_.empty()) return;
    nlohmann::json kept = carry_.keep ? carry_.keep() : nlohmann::json();
    if (!scenes_.ReloadActiveScene().empty()) return;
    ++reloads_;
    log_.Info("Reloaded " + watched_.string());
    if (carry_.restore) carry_.restore(kept);
    kept_ = std::move(kept);
    settle_ = true;
    watched_ = scenes_.ActiveSceneFile();
    stamps_ = Look();
}

}  // namespace engine
