/*
 * Loads one scene into a headless world of its own and reports what is in it and what it logs.
 * Positions and camera bounds are read straight after loading, then the world is stepped frame by
 * frame and told to quit. The log is collected after each of these stages, with a running index
 * that ties a line to the stage it came from. A scene that fails to load returns early with little
 * more than the error.
 */
#include "tools/levelcheck/SceneSurvey.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <system_error>

#include "engine/app/HeadlessRunner.h"
#include "engine/app/World.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/render/FollowCamera.h"
#include "engine/scene/SceneManager.h"
#include "game/GameTypes.h"
#include "game/level/Coin.h"
#include "game/level/EndLevel.h"

namespace levelcheck {

namespace {

namespace fs = std::filesystem;

// The root object that holds a level's cameras.
constexpr const char* kCameraRig = "CameraRig";

// A new player's data folder, gone with the check: what one scene's run saves
// reaches no other scene's check.
class ScratchFolder {
public:
    // mkdtemp writes the final name over the X's, so the pattern has to be a modifiable string. On
    // failure `path_` stays empty.
    ScratchFolder() {
        std::error_code ec;
        std::string pattern = (fs::temp_directory_path(ec) / "levelcheck-XXXXXX").string();
        if (!ec && mkdtemp(pattern.data())) path_ = pattern;
    }
    // The error_code form keeps a failed removal from throwing out of the destructor, and the
    // empty check skips a folder that was never made.
    ~ScratchFolder() {
        std::error_code ec;
        if (!path_.empty()) fs::remove_all(path_, ec);
    }
    // A copy would remove the folder a second time, or while the other object still uses it.
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    const fs::path& Path() const { return path_; }

private:
    fs::path path_;
};

// Climbs from the object to its root and puts each parent's name in front, giving paths such as
// "CameraRig/Arm/Camera".
std::string ObjectPath(const engine::GameObject& object) {
    std::string path = object.Name();
    for (const engine::Transform* t = object.GetTransform().Parent(); t; t = t->Parent())
        path = t->Object().Name() + "/" + path;
    return path;
}

std::string LevelName(engine::LogLevel level) { return level == engine::LogLevel::Error ? "error" : "warning"; }

// Warnings and errors captured since `from`, each as one problem text.
void TakeLogProblems(const engine::Log& log, std::size_t& from, const std::string& when,
                     std::vector<std::string>& out) {
    // The log hands back its lines from the start, so `from` marks where the last call ended. It
    // moves past Info lines as well, and no line is reported twice.
    const std::vector<engine::LogLine> lines = log.Captured();
    for (std::size_t i = from; i < lines.size(); ++i)
        if (lines[i].level != engine::LogLevel::Info)
            out.push_back(LevelName(lines[i].level) + " " + when + ": " + lines[i].text);
    from = lines.size();
}

std::string Point(const glm::vec2& p) {
    char text[64];
    std::snprintf(text, sizeof text, "(%g, %g)", p.x, p.y);
    return text;
}

// Sets either `bounds` or `noBoundsReason`, never both. The tests run from the outside in, so the
// reason names the first thing that is missing.
void FindBounds(engine::Scene& scene, SceneFindings& out) {
    const std::string none = "the level has no camera bounds";
    engine::GameObject* rig = scene.FindByPath(kCameraRig);
    if (!rig) {
        out.noBoundsReason = std::string(kCameraRig) + ": no such root object, so " + none;
        return;
    }
    engine::FollowCamera* follow = rig->GetInChildren<engine::FollowCamera>(true);
    if (!follow) {
        out.noBoundsReason = std::string(kCameraRig) + ": no FollowCamera in it, so " + none;
        return;
    }
    const std::string at = ObjectPath(follow->Object()) + ": ";
    if (!follow->useBounds) {
        out.noBoundsReason = at + "FollowCamera.useBounds is off, so " + none;
        return;
    }
    // Written as a negated "less than" so that equal edges and NaN both count as empty: (0,
    // 0)..(0, 5) has no width and is refused.
    if (!(follow->boundsMin.x < follow->boundsMax.x && follow->boundsMin.y < follow->boundsMax.y)) {
        out.noBoundsReason = at + "FollowCamera bounds " + Point(follow->boundsMin) + ".." + Point(follow->boundsMax) +
                             " are empty, so " + none;
        return;
    }
    out.bounds = LevelBounds{follow->boundsMin, follow->boundsMax};
}

}  // namespace

SceneFindings SceneSurvey::Survey(const fs::path& sceneFile, const DataFolders& folders, int frames) {
    SceneFindings out;
    // Declared before `world` and therefore destroyed after it, so the folder still exists while
    // the world shuts down.
    ScratchFolder data;
    engine::WorldOptions options;
    options.headless = true;
    options.captureLog = true;
    options.quietLog = true;
    options.dataDir = data.Path();
    options.sceneRoots = folders.scenes;
    options.assetRoots = folders.art;
    auto world = std::make_unique<engine::World>(options);
    // Done before the load, so the game's types are registered by the time the scene file is read.
    game::RegisterGameTypes(world->Types());
    const engine::Log& log = world->GetLog();
    // Starts at zero, so anything logged while the world was being set up is reported as "while
    // loading".
    std::size_t seen = 0;

    out.loadError = world->Scenes().LoadSceneFromFile(sceneFile);
    if (!out.loadError.empty()) return out;
    out.activeName = world->Scenes().ActiveSceneName();
    TakeLogProblems(log, seen, "while loading", out.logProblems);

    engine::Scene& scene = world->GetScene();
    // Taken before the first step, so these are the positions as placed, before the run can move
    // or remove anything.
    for (game::Coin* coin : scene.FindBehaviours<game::Coin>(true))
        out.coins.push_back({ObjectPath(coin->Object()), coin->GetTransform().Position(), coin->id});
    for (game::EndLevel* goal : scene.FindBehaviours<game::EndLevel>(true))
        out.goals.push_back({ObjectPath(goal->Object()), goal->GetTransform().Position(), {}});
    FindBounds(scene, out);

    // Counts from 1 because the number appears in the problem text; with `frames` at 0 the scene
    // is only loaded and quit.
    for (int frame = 1; frame <= frames; ++frame) {
        world->Step(engine::HeadlessRunner::kFrameTime);
        TakeLogProblems(log, seen, "in frame " + std::to_string(frame), out.logProblems);
    }
    // Must come before the last collection, or lines logged on quitting would be lost.
    world->Quit();
    TakeLogProblems(log, seen, "when quitting", out.logProblems);
    return out;
}

}  // namespace levelcheck
