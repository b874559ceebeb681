#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Sequence.h"
#include "engine/core/TypeRegistry.h"
#include "game/hazards/SpawnableObject.h"

namespace game {

/// A spawner: from its first frame on, it makes one randomly chosen object at a
/// randomly chosen point of that object's row every `interval` seconds. What it
/// makes is never counted, limited or removed by it.
class SpawnObject : public engine::Behaviour {
public:
    std::vector<SpawnableObject> spawnableObjects;
    /// Pause between two spawns, scaled s.
    float interval = 2.0f;

    static void Describe(engine::TypeBuilder& t);

    /// Makes one object: a random row, a random point of it, no parent.
    void SpawnRandomObject();
    /// "SpawnObjects": spawns, waits `interval`, for as long as the spawner lives.
    engine::Sequence SpawnObjects();

    void OnFirstFrame() override;

private:
    void ReportEmpty(const char* what);
    bool reported_ = false;
};

}  // namespace game
