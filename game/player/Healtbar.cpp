/*
 * Looks up the player once, then each frame scales the fill object by the player's health share.
 * Frames without a player or fill leave the bar unchanged.
 */
#include "game/player/Healtbar.h"

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "game/player/PlayerMovement.h"

namespace game {

void Healtbar::Describe(engine::TypeBuilder& t) { t.Field("health", &Healtbar::health); }

void Healtbar::OnFirstFrame() {
    player.Reset(GetScene().FindBehaviour<PlayerMovement>());
    if (!player && Svc().log) Svc().log->Warning("Healtbar cant find player");
}

float Healtbar::FillOf(float health, float maxhealth) {
    // A zero or negative maximum would make the fill NaN or flip it.
    if (!(maxhealth > 0.0f)) return 0.0f;
    const float share = health / maxhealth;
    // 30 of 120 gives 0.25 and negative health gives 0. There is no upper cap: health above the
    // maximum stretches the fill past 1.
    return share > 0.0f ? share : 0.0f;
}

void Healtbar::OnFrame() {
    PlayerMovement* p = player.Get();
    engine::GameObject* fill = health.Get();
    if (!p || !fill) return;
    fill->GetTransform().SetLocalScale({FillOf(p->health, p->maxhealth), 1.0f, 0.0f});
}

}  // namespace game
