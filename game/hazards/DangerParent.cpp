/*
 * Turns a trigger touch by the object tagged Player into damage, a time stop and a push-back, in
 * that order, all through its PlayerMovement.
 */
#include "game/hazards/DangerParent.h"

#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "game/hazards/FollowPath.h"
#include "game/player/PlayerMovement.h"

namespace game {

void DangerParent::Describe(engine::TypeBuilder& t) {
    t.Field("follow", &DangerParent::follow);
    t.Field("facingDir", &DangerParent::facingDir);
}

void DangerParent::OnTriggerEntered(engine::Collider& other) {
    engine::GameObject& touched = other.Object();
    if (!touched.CompareTag("Player")) return;
    if (Svc().log) Svc().log->Info("Saw");
    // A tagged object without PlayerMovement is logged but not hurt.
    PlayerMovement* player = touched.Get<PlayerMovement>();
    if (!player) return;
    player->Damage();
    player->StopTime();
    player->DangerPushBack(*this);
}

}  // namespace game
