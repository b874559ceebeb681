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
/// pauses and resumes the game, and carries out the menu buttons' commands (restart,
/// checkpoint, main menu, new game, quit).
///
/// The pause is a hold on the clock (engine::Time::SetPaused), so nothing that sets
/// the time scale meanwhile, such as a hit-stop, can end it; the game-over panel holds
/// the clock the same way while it shows. There is no pause while a scene load is
/// under way, nor while the level-clear card or the game-over panel shows, and a load
/// lets go of every hold so that the loader's scaled wait runs.
class MenuManager : public engine::Behaviour {
public:
    /// The manager of the current level of `world`, set when it is created.
    static const engine::Ref<MenuManager>& instance(engine::Services& world);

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
    /// Pauses a running game or resumes a paused one (with a click); does nothing
    /// while pausing is refused (see the class comment).
    void Pause();
    /// The pause panel is up and the clock held.
    bool Paused() const { return paused_; }
    void GameOverPanel();
    /// Reloads the active scene through the scene loader, at time scale 1.
    void RestartGame();
    /// Reloads the active scene with the player back at the last checkpoint taken.
    void GotoCheckPoint();
    void ReturnToMainMenu();
    /// Clears the whole settings store and loads "MainMenu"; leaves the time scale
    /// (the pause still lets go, as for every load).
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
    /// With "pauseOnFocusLoss" on, focus loss pauses a running game and focus
    /// return resumes only a pause that focus loss made; with it off, nothing.
    void OnAppPaused(bool paused) override;
    void OnDestroyed() override;

private:
    engine::Sequence StartGame();
    void PlayClick();
    void LoadThroughLoader(const std::string& sceneName);
    void SetTimeScale(float scale);
    bool PauseRefused() const;
    /// Shows or hides the pause panel (the controls the other way) and holds or
    /// frees the clock to match.
    void SetPaused(bool paused);
    bool GameOverShown() const;
    /// Holds the clock while paused or while the game-over panel shows, unless a load
    /// is under way.
    void ApplyHold();

    bool paused_ = false;
    bool pausedByFocusLoss_ = false;
    bool holding_ = false;
};

}  // namespace game
