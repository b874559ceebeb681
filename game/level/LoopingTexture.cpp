/*
 * Computes the texture offset afresh each frame from the total game time instead of adding steps,
 * so frame rate causes no drift.
 */
#include "game/level/LoopingTexture.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/render/Drawable.h"
#include "engine/render/Material.h"

namespace game {

void LoopingTexture::Describe(engine::TypeBuilder& t) {
    t.Field("scrollSpeed", &LoopingTexture::scrollSpeed);
    t.Field("downSpeed", &LoopingTexture::downSpeed);
    t.Field("randomizeAtStart", &LoopingTexture::randomizeAtStart);
    t.Field("origOffset", &LoopingTexture::origOffset);
}

void LoopingTexture::OnCreated() {
    rend.Reset(Object().Get<engine::Drawable>());
    // Replaces both parts of the level data's offset, setting y to 0.
    if (randomizeAtStart && Svc().random) origOffset = {Svc().random->Range(-1.0f, 1.0f), 0.0f};
}

void LoopingTexture::OnFrame() {
    engine::Drawable* drawing = rend.Get();
    if (!drawing || !Svc().time) return;
    const float t = static_cast<float>(Svc().time->GameTime());
    // At 4 s, a scrollSpeed of 0.5 and a starting x of 0.25 give 2.25.
    drawing->GetMaterial().SetTextureOffset(engine::Material::kMainTexture,
                                            {t * scrollSpeed + origOffset.x, t * downSpeed + origOffset.y});
}

}  // namespace game
