/*
 * Fires bound operations on a player-layer touch and then ignores the event until re-armed. Time
 * alone does not re-arm it: with a delay of 5, a gear fired at 0 and touched at 20 is ready at 25.
 */
#include "game/level/Gear.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/sound/SoundManager.h"

namespace game {

void Gear::Describe(engine::TypeBuilder& t) {
    t.Field("customEvent", &Gear::customEvent);
    t.Field("isOpen", &Gear::isOpen);
    t.Field("time", &Gear::time);
    t.Field("sound", &Gear::sound);
}

void Gear::OnTriggerEntered(engine::Collider& other) {
    const engine::PhysicsWorld* physics = Svc().physics;
    // Stays -1 without physics, and the test below then rejects every touch.
    const int playerLayer = physics ? physics->GetLayers().NameToLayer("Player") : -1;
    if (playerLayer < 0 || other.Object().Layer() != playerLayer) return;
    if (isOpen) {
        StartSequence(Close(), "Close");
        return;
    }
    SoundManager::PlaySfx(Svc(), sound);
    customEvent.Invoke();
    isOpen = true;
}

engine::Sequence Gear::Close() {
    co_await engine::WaitSeconds{time};
    isOpen = false;
}

}  // namespace game
