#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <string>

#include <nlohmann/json.hpp>

namespace engine {

class Log;
class SceneManager;

/// Live reload for designers: after each frame, when the active scene's file (a .json
/// scene or a .tmj map) or a prefab file it read has changed on disk, or a reload was
/// asked for, the scene is read and built again in place. What the game wants to keep
/// across the reload (the hero's place, say) it hands over through `Carry`. A file
/// that does not build keeps the running scene; the scene manager's ReloadError()
/// says why until the next good reload.
class SceneWatcher {
public:
    /// What survives a reload: `keep` runs before it and `restore` gets its value after
    /// it, once right away and again after the new scene's first frame (its start-up
    /// code may have set things anew).
    struct Carry {
        std::function<nlohmann::json()> keep;
        std::function<void(const nlohmann::json&)> restore;
    };
    /// Says whether to look at the files now; asked after every frame.
    using Due = std::function<bool()>;

    /// Seconds of wall-clock time between two looks at the files by default.
    static constexpr double kPollSeconds = 1.0;

    SceneWatcher(SceneManager& scenes, Log& log, Carry carry);

    /// Replaces when the files are looked at (tests look after the frame they choose).
    void SetDue(Due due) { due_ = std::move(due); }
    /// Reloads after this frame whatever the files say (the F5 key).
    void RequestReload() { requested_ = true; }
    /// Call after each frame's scene loads: reloads when due and changed, or asked.
    void AfterFrame();
    /// Good reloads so far.
    std::uint64_t Reloads() const { return reloads_; }

private:
    struct Stamp {
        std::filesystem::file_time_type time;
        std::uintmax_t size = 0;
        bool operator==(const Stamp&) const = default;
    };
    using Stamps = std::map<std::filesystem::path, Stamp>;
    Stamps Look() const;

    SceneManager& scenes_;
    Log& log_;
    Carry carry_;
    Due due_;
    std::filesystem::path watched_;
    Stamps stamps_;
    bool requested_ = false;
    bool settle_ = false;
    nlohmann::json kept_;
    std::uint64_t reloads_ = 0;
};

}  // namespace engine
