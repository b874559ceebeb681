#include "game/hazards/DeadZone.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Contact.h"
#include "engine/physics/RigidBody.h"

namespace game {

void DeadZone::Describe(engine::TypeBuilder&) {}

void DeadZone::OnCollided(const engine::Contact& contact) {
    if (!contact.collider) return;
    // The body that fell in, not just the collider that touched: a child collider
    // takes its whole body with it.
    engine::RigidBody* body = contact.collider->AttachedBody();
    engine::GameObject& fallen = body ? body->Object() : contact.collider->Object();
    if (fallen.CompareTag("Player")) return;
    fallen.SetActive(false);
}

}  // namespace game
