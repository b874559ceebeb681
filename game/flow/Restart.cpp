/*
 * Empties the settings store on request and does nothing when there is no store.
 */
#include "game/flow/Restart.h"

#include "engine/store/SettingsStore.h"

namespace game {

void Restart::Describe(engine::TypeBuilder& t) { t.Operation("RestartGame", &Restart::RestartGame); }

void Restart::RestartGame() {
    if (engine::SettingsStore* store = Svc().store) store->DeleteAll();
}

}  // namespace game
