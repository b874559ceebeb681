/*
 * Keeps the most recent SceneChange alive across scene loads and continues a saved game by loading
 * the scene whose index the record holds.
 */
#include "game/persistence/SceneChange.h"

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/scene/SceneManager.h"
#include "game/persistence/DataPersistenceManager.h"

namespace game {

const engine::Ref<SceneChange>& SceneChange::instance(engine::Services& world) { return world.instances.Of<SceneChange>(); }

void SceneChange::OnFirstFrame() {
    engine::Ref<SceneChange>& newest = Svc().instances.Of<SceneChange>();
    // The newcomer replaces the older instance, which is destroyed before the slot is overwritten
    // and its reference lost.
    if (SceneChange* older = newest.Get(); older && older != this) GetScene().Destroy(*older);
    newest.Reset(this);
    GetScene().MarkPersistent(Object());
}

void SceneChange::LoadGame() {
    engine::Log& log = *Svc().log;
    DataPersistenceManager* manager = DataPersistenceManager::instance(Svc()).Get();
    if (!manager) {
        log.Warning("SceneChange: no Data Persistence Manager, so there is no saved game to continue");
        return;
    }
    // The record is read only after this call, and it may still be absent, in which case the
    // current scene stays.
    manager->LoadGame();
    if (!manager->gameData) {
        log.Warning("SceneChange: no saved game to continue");
        return;
    }
    if (Svc().scenes) Svc().scenes->LoadScene(manager->gameData->Global_currentlevelIndex);
}

void SceneChange::Describe(engine::TypeBuilder& t) {
    t.Operation("LoadGame", &SceneChange::LoadGame);
    t.Operation("LoadNextLevel", &SceneChange::LoadNextLevel);
}

}  // namespace game
