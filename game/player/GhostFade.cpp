/*
 * Fades sprites by adding up scaled frame time and writing the remaining share of the starting
 * opacity. It only changes alpha; the object stays after the fade ends.
 */
#include "game/player/GhostFade.h"

#include <algorithm>
#include <vector>

#include "engine/core/Time.h"
#include "engine/render/SpriteRenderer.h"

namespace game {

void GhostFade::Describe(engine::TypeBuilder& t) {
    t.Field("duration", &GhostFade::duration);
    t.Field("startAlpha", &GhostFade::startAlpha);
}

void GhostFade::OnCreated() { SetAlpha(startAlpha); }

void GhostFade::OnFrame() {
    if (const engine::Time* time = Svc().time) elapsed_ += time->DeltaTime();
    // With duration 0.3 and 0.15 elapsed, half is left, so alpha 0.6 becomes 0.3. A duration of
    // zero or less clears the sprites on the first frame.
    const float left = duration > 0.0f ? std::clamp(1.0f - elapsed_ / duration, 0.0f, 1.0f) : 0.0f;
    SetAlpha(startAlpha * left);
}

void GhostFade::SetAlpha(float alpha) {
    std::vector<engine::SpriteRenderer*> sprites;
    Object().GetAllInChildren(sprites, true);
    for (engine::SpriteRenderer* s : sprites) s->color.a = alpha;
}

}  // namespace game
