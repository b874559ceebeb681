/*
 * Compares the button's level number with the stored level index once, on the first frame, and
 * sets label, lock picture and button to match. Later changes of the index do not alter a button
 * already set up. A press stores the button's number as the new index and then requests the scene.
 */
#include "game/flow/MainMenuLevel.h"

#include <string>

#include "engine/store/SettingsStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiText.h"
#include "game/flow/LoadingSceneManager.h"
#include "game/persistence/GlobalDbValue.h"

namespace game {

void MainMenuLevel::Describe(engine::TypeBuilder& t) {
    t.Field("currentlevel", &MainMenuLevel::currentlevel)
        .Field("Textlevel", &MainMenuLevel::Textlevel)
        .Field("Locked", &MainMenuLevel::Locked)
        .Operation("LoadScene", &MainMenuLevel::LoadScene);
}

void MainMenuLevel::OnFirstFrame() {
    engine::SettingsStore* store = Svc().store;
    if (!store) return;
    // The level at the index itself is open: with index 3, button 3 is unlocked and button 4 is
    // locked.
    const bool locked = currentlevel > GlobalDbValue::Global_currentlevelIndex(*store);
    if (engine::UiText* label = Textlevel.Get()) {
        label->Object().SetActive(!locked);
        if (!locked) label->text = std::to_string(currentlevel);
    }
    if (engine::GameObject* lock = Locked.Get()) lock->SetActive(locked);
    // Interaction is only switched off here; an unlocked button keeps the setting it came with.
    if (locked)
        if (auto* button = Object().Get<engine::Button>()) button->SetInteractable(false);
}

void MainMenuLevel::LoadScene() {
    if (engine::SettingsStore* store = Svc().store) GlobalDbValue::SetGlobal_currentlevelIndex(*store, currentlevel);
    LoadingSceneManager::RequestLoad(Svc().log, "Level" + std::to_string(currentlevel));
}

}  // namespace game
