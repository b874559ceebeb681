/*
 * Draws a framed, translucent board with a label in the level and fades it with the player's
 * distance. OnFrame turns that distance into shown_ through Reveal, and Draw reads shown_ to skip
 * the sign or to scale the alpha of board, edge and text alike. The player is looked up by tag
 * once, on the first frame; without one the sign stays fully shown.
 */
#include "game/level/PromptSign.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/Renderer.h"
#include "engine/ui/UiGraphic.h"

namespace game {

namespace {

// Text sizes are given as on the HUD: in reference pixels at the game's usual zoom,
// where a world unit is this many of them.
constexpr float kReferencePixelsPerUnit = 64.0f;

}  // namespace

void PromptSign::Describe(engine::TypeBuilder& t) {
    t.Field("size", &PromptSign::size);
    t.Field("boardColor", &PromptSign::boardColor);
    t.Field("edgeColor", &PromptSign::edgeColor);
    t.Field("edgeWidth", &PromptSign::edgeWidth);
    t.Field("revealDistance", &PromptSign::revealDistance);
    t.Field("fadeDistance", &PromptSign::fadeDistance);
    t.Field("label", &PromptSign::label);
    DescribeDrawing<PromptSign>(t);
}

// Falls linearly from 1 to 0 across the fade band. With revealDistance 3 and fadeDistance 1.5, a
// distance of 3.75 gives 1 - 0.75 / 1.5 = 0.5, and 4.5 or more gives 0. A fadeDistance of 0 or
// less makes a hard cut, and testing it first avoids a division by zero.
float PromptSign::Reveal(float distance, float revealDistance, float fadeDistance) {
    if (revealDistance <= 0.0f || distance <= revealDistance) return 1.0f;
    if (fadeDistance <= 0.0f) return 0.0f;
    return std::clamp(1.0f - (distance - revealDistance) / fadeDistance, 0.0f, 1.0f);
}

void PromptSign::OnCreated() {
    if (!label) label.Reset(Object().Get<engine::UiText>());
}

void PromptSign::OnFirstFrame() {
    player_.Reset(GetScene().FindWithTag("Player"));
    OnFrame();
}

void PromptSign::OnFrame() {
    if (revealDistance <= 0.0f) {
        shown_ = 1.0f;
        return;
    }
    const engine::GameObject* player = player_.Get();
    if (!player) {
        shown_ = 1.0f;
        return;
    }
    const glm::vec2 at{GetTransform().Position()};
    const glm::vec2 them{player->GetTransform().Position()};
    shown_ = Reveal(glm::length(them - at), revealDistance, fadeDistance);
}

void PromptSign::Draw(engine::Renderer& renderer, SDL_Renderer* target) {
    if (shown_ <= 0.0f) return;
    const engine::DrawnPose pose = Placement(renderer);
    const float ppu = renderer.PixelsPerUnit();
    // The absolute value keeps the size positive when the object is mirrored by a negative scale.
    const glm::vec2 half = size * glm::abs(pose.scale) * ppu * 0.5f;
    const glm::vec2 centre = renderer.WorldToView({pose.position.x, pose.position.y});
    const SDL_FRect board{std::round(centre.x - half.x), std::round(centre.y - half.y), std::round(half.x * 2.0f),
                          std::round(half.y * 2.0f)};
    auto faded = [this](engine::Color c) {
        c.a *= shown_;
        return c;
    };
    renderer.FillRect(target, board, faded(boardColor));
    // At least one pixel, so a thin edge survives zooming out: 0.05 units at 64 pixels per unit is
    // 3.2, drawn as 3. The label's inset uses this value even when no edge is drawn.
    const float edge = std::max(1.0f, std::round(edgeWidth * ppu));
    if (edgeWidth > 0.0f) {
        const engine::Color e = faded(edgeColor);
        renderer.FillRect(target, {board.x, board.y, board.w, edge}, e);
        renderer.FillRect(target, {board.x, board.y + board.h - edge, board.w, edge}, e);
        // The side strips run between the top and bottom ones, so no corner is blended twice and
        // looks darker.
        renderer.FillRect(target, {board.x, board.y + edge, edge, board.h - 2.0f * edge}, e);
        renderer.FillRect(target, {board.x + board.w - edge, board.y + edge, edge, board.h - 2.0f * edge}, e);
    }
    engine::UiText* text = label.Get();
    if (!text) return;
    engine::UiDrawContext context;
    context.target = target;
    context.renderer = &renderer;
    context.ui = Svc().ui;
    const float inset = 2.0f * edge;
    context.rect = {board.x + inset, board.y, board.w - 2.0f * inset, board.h};
    context.scale = glm::vec2(ppu / kReferencePixelsPerUnit);
    text->SetTint({1.0f, 1.0f, 1.0f, shown_});
    text->Draw(context);
}

// The whole diagonal, twice the distance from the centre to a corner, so it covers the board at
// every rotation.
float PromptSign::DrawnReach(const glm::vec2& worldScale) const {
    return glm::length(size * glm::abs(worldScale));
}

}  // namespace game
