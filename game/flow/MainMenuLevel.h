#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"

namespace engine {
class UiText;
}

namespace game {

/// One button of the level-select panel: unlocked up to the level index, it shows
/// its level number and starts that level; above the index it shows a lock and
/// does not react.
class MainMenuLevel : public engine::Behaviour {
public:
    /// The level number this button starts.
    int currentlevel = 0;
    /// Shows the level number; its object is hidden while the button is locked.
    engine::Ref<engine::UiText> Textlevel;
    /// Lock picture shown while the button is locked.
    engine::Ref<engine::GameObject> Locked;

    static void Describe(engine::TypeBuilder& t);

    /// Sets the level index to `currentlevel` and loads "Level" + `currentlevel`.
    void LoadScene();

    void OnFirstFrame() override;
};

}  // namespace game
