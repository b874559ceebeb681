/*
 * Moves the game to another scene behind a loading screen. RequestLoad finds the loader registered
 * on its first frame and passes the scene name to LoadLevelFunc, which raises `loading_`, shows
 * the screen and starts LoadAsynchronously. That sequence waits, starts the platform's load and
 * feeds the slider once a frame until the load is done. LoadUnderway lets callers such as the
 * pause menu hold back meanwhile.
 */
#include "game/flow/LoadingSceneManager.h"

#include <algorithm>
#include <memory>

#include "engine/core/Log.h"
#include "engine/scene/SceneManager.h"
#include "engine/store/SettingsStore.h"
#include "engine/ui/Slider.h"
#include "game/persistence/GlobalDbValue.h"

namespace game {

const engine::Ref<LoadingSceneManager>& LoadingSceneManager::Instance(engine::Services& world) { return world.instances.Of<LoadingSceneManager>(); }

namespace {

// The platform reports reading as progress 0..0.9 and activation as the rest.
constexpr float kReadShare = 0.9f;
// Scaled seconds the loading screen shows before the load starts.
constexpr double kLeadInSeconds = 1.0;

}  // namespace

void LoadingSceneManager::Describe(engine::TypeBuilder& t) {
    t.Field("loadingScreen", &LoadingSceneManager::loadingScreen)
        .Field("loadingSlider", &LoadingSceneManager::loadingSlider)
        .Operation("LoadLevelFunc", &LoadingSceneManager::LoadLevelFunc);
}

void LoadingSceneManager::OnCreated() {
    // Covers the scene while it starts up.
    ShowLoadingScreen(true);
}

void LoadingSceneManager::OnFirstFrame() {
    // Registration waits for the first frame, so a RequestLoad made earlier in this scene returns
    // false.
    Svc().instances.Of<LoadingSceneManager>().Reset(this);
    ShowLoadingScreen(false);
}

void LoadingSceneManager::LoadLevelFunc(std::string levelName) {
    // Raised before the lead-in wait: MenuManager reads it to free a held clock, which would
    // otherwise stall that scaled wait.
    loading_ = true;
    ShowLoadingScreen(true);
    StartSequence(LoadAsynchronously(std::move(levelName)), "LoadAsynchronously");
}

bool LoadingSceneManager::RequestLoad(engine::Services& world, const std::string& levelName) {
    if (LoadingSceneManager* loader = Instance(world).Get()) {
        loader->LoadLevelFunc(levelName);
        return true;
    }
    if (engine::Log* log = world.log) log->Warning("no scene loader is ready yet: the request to load \"" + levelName + "\" is ignored");
    return false;
}

bool LoadingSceneManager::LoadUnderway(engine::Services& world) {
    const LoadingSceneManager* loader = Instance(world).Get();
    return loader && loader->Loading();
}

engine::Sequence LoadingSceneManager::LoadAsynchronously(std::string levelName) {
    co_await engine::WaitSeconds{kLeadInSeconds};
    engine::SceneManager* scenes = Svc().scenes;
    if (!scenes) co_return;
    std::shared_ptr<engine::AsyncLoad> operation = scenes->LoadSceneAsync(levelName);
    if (!operation) {
        // With the index back at 0, the menu's new game opens the cutscene instead of asking for
        // the same scene again.
        if (engine::SettingsStore* store = Svc().store) GlobalDbValue::SetGlobal_currentlevelIndex(*store, 0);
        scenes->LoadScene("MainMenu");
        co_return;
    }
    // Activation replaces this scene, loader included, which ends the sequence.
    while (!operation->IsDone()) {
        // Progress 0.45 gives 0.45 / 0.9 = 0.5; from 0.9 on the bar stays full while the scene
        // activates.
        if (engine::Slider* slider = loadingSlider.Get())
            slider->SetValue(std::clamp(operation->Progress() / kReadShare, 0.0f, 1.0f));
        co_await engine::NextFrame{};
    }
}

void LoadingSceneManager::ShowLoadingScreen(bool visible) {
    if (engine::GameObject* screen = loadingScreen.Get()) screen->SetActive(visible);
}

}  // namespace game
