#pragma once

#include <glm/glm.hpp>

#include "engine/core/Color.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/Drawable.h"
#include "engine/ui/UiText.h"

namespace game {

/// A board standing in the level that shows the Text on its own object (kept up to
/// date by a BindingPrompt beside it), drawn in the world so it stays where the
/// action it names is needed. It can stay hidden until the player comes near, so a
/// row of lessons does not crowd the view.
class PromptSign : public engine::Drawable {
public:
    /// The board, world units, centred on the object.
    glm::vec2 size{4.0f, 0.9f};
    engine::Color boardColor{0.09f, 0.06f, 0.12f, 0.72f};
    engine::Color edgeColor{1.0f, 0.72f, 0.3f, 0.9f};
    /// Thickness of the board's edge, world units.
    float edgeWidth = 0.05f;
    /// The board shows fully while the player is within this distance, world units,
    /// and fades out over `fadeDistance` more; 0 = always shown.
    float revealDistance = 0.0f;
    float fadeDistance = 1.5f;
    /// The label drawn on the board; when empty, the one on this object.
    engine::Ref<engine::UiText> label;

    static void Describe(engine::TypeBuilder& t);

    /// How much of the board shows (0..1) with the player `distance` world units away.
    static float Reveal(float distance, float revealDistance, float fadeDistance);
    /// The share of the board shown now (0..1).
    float Shown() const { return shown_; }

    void OnCreated() override;
    void OnFirstFrame() override;
    void OnFrame() override;
    void Draw(engine::Renderer& renderer, SDL_Renderer* target) override;
    float DrawnReach(const glm::vec2& worldScale) const override;

private:
    engine::Ref<engine::GameObject> player_;
    float shown_ = 1.0f;
};

}  // namespace game
