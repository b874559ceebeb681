/*
 * Keeps a single event hub in the world's instance slot: the first one created claims it, and a
 * later one destroys its own object.
 */
#include "game/persistence/GameEventsManager.h"

#include "engine/core/Scene.h"

namespace game {

const engine::Ref<GameEventsManager>& GameEventsManager::instance(engine::Services& world) { return world.instances.Of<GameEventsManager>(); }

void GameEventsManager::OnCreated() {
    engine::Ref<GameEventsManager>& hub = Svc().instances.Of<GameEventsManager>();
    if (hub && hub.Get() != this) {
        GetScene().Destroy(Object());
        return;
    }
    // Only the hub that claims the slot is marked to outlive scene loads.
    hub.Reset(this);
    GetScene().MarkPersistent(Object());
}

void GameEventsManager::Describe(engine::TypeBuilder& t) {
    t.Operation("PlayerDeath", &GameEventsManager::PlayerDeath);
    t.Operation("SkinChange", &GameEventsManager::SkinChange);
}

}  // namespace game
