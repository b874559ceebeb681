#include "game/hazards/PlatformEnemy.h"

#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "game/player/PlayerMovement.h"

namespace game {

void PlatformEnemy::Describe(engine::TypeBuilder& t) { t.Field("push", &PlatformEnemy::push); }

void PlatformEnemy::OnTriggerEntered(engine::Collider& other) {
    engine::Log* log = Svc().log;
    if (log) log->Info("Platfor,Trigger");
    // The name decides, not the tag: a look-alike tagged "Player" is left alone.
    if (other.Object().Name() != "Player") return;
    if (log) log->Info("Platfor,DAamage");
    PlayerMovement* player = other.Object().Get<PlayerMovement>();
    if (!player) return;
    player->Damage();
    if (engine::RigidBody* body = player->rb.Get()) body->SetVelocity(push);
}

}  // namespace game
