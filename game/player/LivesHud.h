#pragma once

#include <vector>

#include "engine/assets/AssetRefs.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"

namespace game {

/// The lives in the level's HUD: a row of hearts, full for each life left and empty
/// for the ones lost (at least `minimumSlots` are shown, so a lost life leaves an
/// empty heart behind), with "+N" for lives beyond the row. Every life lost, a pit
/// fall as much as a last hit, gets a moment the player reads: the screen flashes,
/// the heart that went out pops, and `lossText` ("-1 life") rises and fades. The
/// moment runs in real time, so a hit-stop does not stretch it.
class LivesHud : public engine::Behaviour {
public:
    /// Heart images, left to right.
    std::vector<engine::Ref<engine::UiImage>> hearts;
    engine::SpriteRef fullHeart;
    engine::SpriteRef emptyHeart;
    /// Empty hearts shown even with fewer lives (the lives a fresh game starts with).
    int minimumSlots = 3;
    /// "+N" for the lives the row has no heart for; hidden otherwise.
    engine::Ref<engine::UiText> extraText;
    /// Full-screen tint that flashes when a life is lost; hidden otherwise.
    engine::Ref<engine::UiImage> flash;
    /// The text that rises from the hearts when a life is lost; hidden otherwise.
    engine::Ref<engine::UiText> lossText;
    /// How long the moment lasts, real seconds; the flash takes the first third.
    float momentSeconds = 1.4f;
    /// Opacity the flash starts at, 0..1.
    float flashAlpha = 0.55f;
    /// How far the text rises over the moment, reference pixels.
    float riseDistance = 40.0f;

    static void Describe(engine::TypeBuilder& t);

    /// The lives shown now.
    int ShownLives() const { return shown_; }
    /// True while the moment of a lost life plays.
    bool MomentPlaying() const { return momentAge_ >= 0.0f; }

    void OnCreated() override;
    void OnFirstFrame() override;
    void OnFrame() override;

private:
    int StoredLives() const;
    void ShowLives(int lives);
    void StartMoment(int lostSlot);
    void AdvanceMoment(float seconds);
    void EndMoment();

    int shown_ = 0;
    bool started_ = false;
    float momentAge_ = -1.0f;
    int lostSlot_ = -1;
    engine::Color flashColor_;
    engine::Color textColor_;
    engine::Color textOutline_;
    glm::vec2 textHome_{0.0f};
};

}  // namespace game
