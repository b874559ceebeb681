#pragma once

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Color.h"
#include "engine/core/Ref.h"
#include "engine/core/Sequence.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/FontRef.h"
#include "game/sound/SoundManager.h"

namespace engine {
class UiText;
}

namespace game {

/// The level's in-game menu: owns the user-interface panels, plays the start banner,
/// pauses and resumes the game through the time scale, and carries out the menu
/// buttons' commands (restart, checkpoint, main menu, new game, quit).
class MenuManager : public engine::Behaviour {
public:
    /// The manager of the current level, set when it is created.
    static engine::Ref<MenuManager> instance;

    /// Start banner; its animation controller has the trigger "play".
    engine::Ref<engine::GameObject> StartMenu;
    /// The in-game controls and displays.
    engine::Ref<engine::GameObject> Gui;
    engine::Ref<engine::GameObject> GameOver;
    engine::Ref<engine::GameObject> GameFinish;
    engine::Ref<engine::GameObject> GamePause;
    /// The dialogue panel that non-player characters open.
    engine::Ref<engine::GameObject> dialog;
    /// Found in the scene on the first frame; plays `soundClick` for presses.
    engine::Ref<SoundManager> soundManager;

    static void Describe(engine::TypeBuilder& t);

    void EnableMenu();
    void DisableMenu();
    /// Toggles between running (time scale 1) and paused (time scale 0).
    void Pause();
    void GameOverPanel();
    /// Reloads the active scene through the scene loader, at time scale 1.
    void RestartGame();
    void GotoCheckPoint();
    void ReturnToMainMenu();
    /// Clears the whole settings store and loads "MainMenu"; leaves the time scale.
    void NewGame();
    /// Sets the time scale back to 1, for controls that must work while paused
    /// (a new-game button on the pause panel calls it before NewGame).
    void ResetTimeScale();
    /// Ends the application (the persistence manager saves on the way out).
    void Quit();

    /// Typewriter text into `holder`, then waits for key A (or Enter, or the pad's Y)
    /// and closes `dialog`.
    /// The caller starts the returned sequence.
    engine::Sequence WriteText(std::string text, float interval, engine::FontRef font, engine::Color color,
                               engine::Ref<engine::UiText> holder);

    void OnCreated() override;
    void OnFirstFrame() override;
    void OnFrame() override;
    void OnAppPaused(bool paused) override;

private:
    engine::Sequence StartGame();
    void PlayClick();
    void LoadThroughLoader(const std::string& sceneName);
    void SetTimeScale(float scale);
};

}  // namespace game
