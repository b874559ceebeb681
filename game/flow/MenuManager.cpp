#include "game/flow/MenuManager.h"

#include "engine/anim/Animator.h"
#include "engine/app/EngineConfig.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/scene/SceneManager.h"
#include "engine/store/SettingsStore.h"
#include "engine/ui/UiText.h"
#include "game/flow/CheckpointReturn.h"
#include "game/flow/LoadingSceneManager.h"
#include "game/flow/Typewriter.h"
#include "game/level/LevelClear.h"
#include "game/persistence/GlobalDbValue.h"

namespace game {

const engine::Ref<MenuManager>& MenuManager::instance(engine::Services& world) { return world.instances.Of<MenuManager>(); }

namespace {

void SetShown(const engine::Ref<engine::GameObject>& object, bool shown) {
    if (engine::GameObject* o = object.Get()) o->SetActive(shown);
}

// Seconds the start banner stays up.
constexpr double kBannerSeconds = 2.0;

}  // namespace

void MenuManager::Describe(engine::TypeBuilder& t) {
    t.Field("StartMenu", &MenuManager::StartMenu)
        .Field("Gui", &MenuManager::Gui)
        .Field("GameOver", &MenuManager::GameOver)
        .Field("GameFinish", &MenuManager::GameFinish)
        .Field("GamePause", &MenuManager::GamePause)
        .Field("dialog", &MenuManager::dialog)
        .Field("soundManager", &MenuManager::soundManager)
        .Operation("EnableMenu", &MenuManager::EnableMenu)
        .Operation("DisableMenu", &MenuManager::DisableMenu)
        .Operation("Pause", &MenuManager::Pause)
        .Operation("GameOverPanel", &MenuManager::GameOverPanel)
        .Operation("RestartGame", &MenuManager::RestartGame)
        .Operation("GotoCheckPoint", &MenuManager::GotoCheckPoint)
        .Operation("ReturnToMainMenu", &MenuManager::ReturnToMainMenu)
        .Operation("NewGame", &MenuManager::NewGame)
        .Operation("ResetTimeScale", &MenuManager::ResetTimeScale)
        .Operation("Quit", &MenuManager::Quit);
}

void MenuManager::OnCreated() {
    Svc().instances.Of<MenuManager>().Reset(this);
    SetShown(StartMenu, false);
    SetShown(dialog, false);
    SetShown(GameOver, false);
    SetShown(GameFinish, false);
    SetShown(Gui, true);
}

void MenuManager::OnFirstFrame() {
    soundManager.Reset(GetScene().FindBehaviour<SoundManager>());
    StartSequence(StartGame(), "StartGame");
}

// Runs up to the wait when started and does the rest when resumed, so the banner and the in-game
// controls trade places twice.
engine::Sequence MenuManager::StartGame() {
    SetShown(StartMenu, true);
    SetShown(Gui, false);
    if (engine::GameObject* banner = StartMenu.Get())
        if (auto* animator = banner->Get<engine::Animator>()) animator->SetTrigger("play");
    // The wait counts scaled time, so a pause during the banner holds it on screen until the game
    // runs again.
    co_await engine::WaitSeconds{kBannerSeconds};
    SetShown(StartMenu, false);
    SetShown(Gui, true);
}

void MenuManager::OnFrame() {
    // A life bought or granted while the panel is up closes it.
    if (engine::SettingsStore* store = Svc().store; store && GlobalDbValue::Global_Lives(*store) > 0)
        SetShown(GameOver, false);
    ApplyHold();
}

void MenuManager::OnAppPaused(bool paused) {
    // Input scripts and other platforms send the report whatever the setting says.
    const engine::EngineConfig* config = Svc().config;
    if (config && !config->Flag(engine::Setting::PauseOnFocusLoss)) return;
    // No click: nobody is looking when the window goes to the background.
    if (paused) {
        if (paused_ || PauseRefused()) return;
        SetPaused(true);
        pausedByFocusLoss_ = true;
    } else if (paused_ && pausedByFocusLoss_) {
        SetPaused(false);
    }
}

void MenuManager::OnDestroyed() {
    // The clock belongs to the world, which goes on into the next scene.
    if (engine::Time* time = Svc().time; time && holding_) time->SetPaused(false);
    holding_ = false;
}

void MenuManager::EnableMenu() { SetShown(Gui, true); }

void MenuManager::DisableMenu() { SetShown(Gui, false); }

void MenuManager::Pause() {
    // The loading screen covers the panels: a press there would change what is
    // hidden under it, and a held clock would stop the loader's wait.
    if (LoadingSceneManager::LoadUnderway(Svc())) return;
    if (!paused_ && PauseRefused()) return;
    PlayClick();
    SetPaused(!paused_);
}

bool MenuManager::PauseRefused() const {
    // The level-clear card and the game-over panel have their own buttons, and the
    // pause panel would only stack under them.
    return LoadingSceneManager::LoadUnderway(Svc()) || GameOverShown() || GetScene().FindBehaviour<LevelClear>() != nullptr;
}

void MenuManager::SetPaused(bool paused) {
    paused_ = paused;
    pausedByFocusLoss_ = false;
    SetShown(GamePause, paused);
    SetShown(Gui, !paused);
    ApplyHold();
}

bool MenuManager::GameOverShown() const {
    const engine::GameObject* panel = GameOver.Get();
    return panel && panel->ActiveInHierarchy();
}

void MenuManager::ApplyHold() {
    engine::Time* time = Svc().time;
    if (!time) return;
    const bool hold = !LoadingSceneManager::LoadUnderway(Svc()) && (paused_ || GameOverShown());
    if (hold == holding_) return;
    holding_ = hold;
    time->SetPaused(hold);
}

void MenuManager::GameOverPanel() {
    SetShown(GameOver, true);
    // A blow that lands in the frame of a pause can still end the last life: the
    // game-over panel then takes the pause panel's place.
    if (paused_) SetPaused(false);
    ApplyHold();
}

void MenuManager::RestartGame() {
    // The command can come while the game is paused, so the scale goes back to 1 before the load
    // is requested.
    SetTimeScale(1.0f);
    PlayClick();
    if (engine::SceneManager* scenes = Svc().scenes) LoadThroughLoader(scenes->ActiveSceneName());
}

void MenuManager::GotoCheckPoint() {
    // One reload at a time carries the checkpoints.
    if (LoadingSceneManager::LoadUnderway(Svc())) return;
    SetTimeScale(1.0f);
    PlayClick();
    engine::SceneManager* scenes = Svc().scenes;
    if (!scenes) return;
    const std::string level = scenes->ActiveSceneName();
    if (LoadingSceneManager::RequestLoad(Svc(), level)) CheckpointReturn::Carry(GetScene(), level);
    ApplyHold();
}

void MenuManager::ReturnToMainMenu() {
    SetTimeScale(1.0f);
    PlayClick();
    LoadThroughLoader("MainMenu");
}

void MenuManager::NewGame() {
    // The store is emptied before the load is requested, so the main menu reads its progress from
    // a cleared store.
    if (engine::SettingsStore* store = Svc().store) store->DeleteAll();
    LoadThroughLoader("MainMenu");
}

void MenuManager::ResetTimeScale() { SetTimeScale(1.0f); }

void MenuManager::Quit() {
    PlayClick();
    // The quit callback may be unset, so it is tested before the call.
    if (Svc().quit) Svc().quit();
}

engine::Sequence MenuManager::WriteText(std::string text, float interval, engine::FontRef font, engine::Color color,
                                        engine::Ref<engine::UiText> holder) {
    engine::Ref<MenuManager> self(this);
    return Typewriter::Write(*Svc().input, std::move(text), interval, std::move(font), color, std::move(holder), {},
                             [self] {
                                 if (MenuManager* m = self.Get()) SetShown(m->dialog, false);
                             });
}

void MenuManager::PlayClick() {
    // A manager whose first frame has not come yet (one kept on an inactive object
    // only for its commands, or a press in the scene's first frame) looks it up now.
    if (!soundManager) soundManager.Reset(GetScene().FindBehaviour<SoundManager>());
    if (SoundManager* sound = soundManager.Get()) SoundManager::PlaySfx(Svc(), sound->soundClick);
}

void MenuManager::LoadThroughLoader(const std::string& sceneName) {
    LoadingSceneManager::RequestLoad(Svc(), sceneName);
    ApplyHold();
}

void MenuManager::SetTimeScale(float scale) {
    if (engine::Time* time = Svc().time) time->SetTimeScale(scale);
}

}  // namespace game
