#include "game/hazards/Targets.h"

#include "engine/core/Scene.h"
#include "engine/physics/Collider.h"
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

engine::Sequence Targets::Deactiveteself() {
    co_await engine::WaitSeconds{deactivateTime};
    const glm::vec3 at = GetTransform().Position();
    if (DestroyParticle)
        if (engine::GameObject* burst = GetScene().Instantiate(DestroyParticle, {at.x, at.y + 0.5f, 0.0f}))
            GetScene().Destroy(*burst, kBurstLife);
    Object().SetActive(false);
}

void Targets::OnTriggerEntered(engine::Collider& other) {
    PlayerMovement* player = other.Object().Get<PlayerMovement>();
    if (!player) return;
    player->health -= kTouchDamage;
    player->Damage();
}

}  // namespace game
