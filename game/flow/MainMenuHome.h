#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"
#include "game/sound/SoundManager.h"

namespace game {

/// The main menu: switches between the start, shop and level-select panels, starts
/// the game where the player's progress stands, and clears all stored progress.
class MainMenuHome : public engine::Behaviour {
public:
    /// The main menu of the current scene of `world`, set when it is created.
    static const engine::Ref<MainMenuHome>& instance(engine::Services& world);

    engine::Ref<engine::GameObject> startMenu;
    engine::Ref<engine::GameObject> shopMenu;
    engine::Ref<engine::GameObject> LevelSelectMenu;
    /// Found in the scene when the menu is created; plays `soundClick` for presses.
    engine::Ref<SoundManager> soundManager;

    static void Describe(engine::TypeBuilder& t);

    void ShowStartMenu();
    void ShowShopMenu();
    /// Opens the level list, or starts the cutscene while no level is reached yet.
    void ShowLevelSelectMenu();
    /// Loads the level reached ("Level" + index), the cutscene while the index is 0.
    void OnNewGameClicked();
    void OnContinueGameClicked();
    /// Deletes every key of the settings store.
    void ClearPrefs();

    void OnCreated() override;
    void OnFirstFrame() override;

private:
    void Click();
    /// The level scene that new game opens for `index`: "Level" + index, or the last
    /// level of the build once the index has gone past it.
    std::string LevelToContinue(int index) const;
};

}  // namespace game
