#include "game/flow/npcCharacter.h"

#include "engine/physics/Collider.h"
#include "game/flow/MenuManager.h"

namespace game {

namespace {

void ShowDialog(engine::Services& world, bool shown) {
    MenuManager* menu = MenuManager::instance(world).Get();
    if (!menu) return;
    if (engine::GameObject* panel = menu->dialog.Get()) panel->SetActive(shown);
}

}  // namespace

void npcCharacter::Describe(engine::TypeBuilder&) {}

void npcCharacter::OnTriggerEntered(engine::Collider& other) {
    if (other.Object().CompareTag("Player")) ShowDialog(Svc(), true);
}

void npcCharacter::OnTriggerLeft(engine::Collider& other) {
    // Whoever leaves closes it: the area is meant for the player alone.
    (void)other;
    ShowDialog(Svc(), false);
}

}  // namespace game
