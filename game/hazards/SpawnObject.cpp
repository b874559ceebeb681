/*
 * Spawns random objects at a steady interval. The first frame starts an endless sequence that
 * alternates one spawn with one wait, and the spawn itself draws a row and then a point from the
 * table. A draw that cannot produce anything just ends that attempt, so the sequence carries on
 * with the next.
 */
#include "game/hazards/SpawnObject.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"

namespace game {

void SpawnObject::Describe(engine::TypeBuilder& t) {
    t.Field("spawnableObjects", &SpawnObject::spawnableObjects);
    t.Field("interval", &SpawnObject::interval);
    t.Operation("SpawnRandomObject", &SpawnObject::SpawnRandomObject);
}

void SpawnObject::OnFirstFrame() { StartSequence(SpawnObjects(), "SpawnObjects"); }

engine::Sequence SpawnObject::SpawnObjects() {
    for (;;) {
        // Spawning comes before the wait, so the first object does not have to wait out an
        // interval.
        SpawnRandomObject();
        co_await engine::WaitSeconds{interval};
    }
}

void SpawnObject::SpawnRandomObject() {
    engine::Random* random = Svc().random;
    if (!random) return;
    if (spawnableObjects.empty()) return ReportEmpty("no spawnable objects");
    // The row is drawn by the row count alone, so a row with many spawn points is not picked more
    // often for it.
    const int i = random->Range(0, static_cast<int>(spawnableObjects.size()));
    const SpawnableObject& entry = spawnableObjects[i];
    if (entry.spawnPoints.empty()) return ReportEmpty("an entry without spawn points");
    const int j = random->Range(0, static_cast<int>(entry.spawnPoints.size()));
    const engine::GameObject* point = entry.spawnPoints[j].Get();
    // A spawn point that was destroyed, or a row without a template, makes nothing.
    if (!point || !entry.objectToSpawn) return;
    const engine::Transform& at = point->GetTransform();
    GetScene().Instantiate(entry.objectToSpawn, at.Position(), at.Rotation());
}

void SpawnObject::ReportEmpty(const char* what) {
    // Once per spawner: the table is level data and will not change by itself.
    if (reported_ || !Svc().log) return;
    // Set only when a log was there to take the message. Both causes share the flag, so once an
    // empty table is reported, a row without points stays silent.
    reported_ = true;
    Svc().log->Error("SpawnObject on \"" + Object().Name() + "\" has " + what + "; nothing is spawned");
}

}  // namespace game
