#pragma once

#include <glm/glm.hpp>

#include "engine/audio/AudioClip.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Sequence.h"
#include "engine/core/TypeRegistry.h"

namespace engine {
class UiText;
}

namespace game {

/// One button of the level-select panel: unlocked up to the level index, it shows
/// its level number and starts that level; above the index it shows a lock and
/// does not react. A click on the lock (bind the lock's own button to
/// LockedClicked) shakes the button and says in `lockedHint` which level to clear
/// first, so a locked level is not mistaken for a broken one.
class MainMenuLevel : public engine::Behaviour {
public:
    /// The level number this button starts.
    int currentlevel = 0;
    /// Shows the level number; its object is hidden while the button is locked.
    engine::Ref<engine::UiText> Textlevel;
    /// Lock picture shown while the button is locked.
    engine::Ref<engine::GameObject> Locked;
    /// Played when a locked button is clicked.
    engine::AudioClip lockedSound;
    /// The panel's line under the buttons, shared by all of them: it says which level
    /// to clear first for kHintSeconds after a click on a lock; hidden otherwise.
    engine::Ref<engine::UiText> lockedHint;
    static constexpr double kHintSeconds = 3.0;

    static void Describe(engine::TypeBuilder& t);

    /// Sets the level index to `currentlevel` and loads "Level" + `currentlevel`.
    void LoadScene();
    /// The answer to a click on a locked button: shake, sound and the hint.
    void LockedClicked();
    /// The hint's words for a locked button: "Clear level N first".
    std::string LockedMessage() const;

    void OnFirstFrame() override;
    void OnDisabled() override;

private:
    engine::Sequence Shake();
    engine::Sequence HideHintLater();
    void PutBack();
    // Hides the hint if it still says this button's words (another lock may have spoken since).
    void HideHint();

    glm::vec2 home_{0.0f};
    bool homeKnown_ = false;
};

}  // namespace game
