#include "game/hazards/Targets.h"

#include "engine/physics/Collider.h"
#include "game/hazards/VanishInBurst.h"
#include "game/player/PlayerMovement.h"

namespace game {

namespace {
// Health a touch takes before the normal hit that follows.
constexpr float kTouchDamage = 100.0f;
// How long the burst of a cleared barrier stays, scaled s.
constexpr double kBurstLife = 2.5;
}  // namespace

void Targets::Describe(engine::TypeBuilder& t) {
    t.Field("DestroyParticle", &Targets::DestroyParticle);
    t.Field("deactivateTime", &Targets::deactivateTime);
    t.Operation("Damage", &Targets::Damage);
}

void Targets::Damage() {
    if (IsLive()) StartSequence(Deactiveteself(), "Deactiveteself");
}

engine::Sequence Targets::Deactiveteself() { return VanishInBurst(*this, deactivateTime, DestroyParticle, kBurstLife); }

void Targets::OnTriggerEntered(engine::Collider& other) {
    PlayerMovement* player = other.Object().Get<PlayerMovement>();
    if (!player) return;
    player->health -= kTouchDamage;
    player->Damage();
}

}  // namespace game
