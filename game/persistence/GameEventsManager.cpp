/*
 * Registers the first hub as the persistent one and exposes its two argument-free raises as named
 * operations.
 */
#include "game/persistence/GameEventsManager.h"

#include "engine/core/Scene.h"

namespace game {

engine::Ref<GameEventsManager> GameEventsManager::instance;

void GameEventsManager::OnCreated() {
    if (instance && instance.Get() != this) {
        // Returning here keeps the duplicate from replacing the live hub.
        GetScene().Destroy(Object());
        return;
    }
    instance.Reset(this);
    GetScene().MarkPersistent(Object());
}

void GameEventsManager::Describe(engine::TypeBuilder& t) {
    t.Operation("PlayerDeath", &GameEventsManager::PlayerDeath);
    t.Operation("SkinChange", &GameEventsManager::SkinChange);
}

}  // namespace game
