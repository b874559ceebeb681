#pragma once

#include <glm/glm.hpp>

#include "engine/core/Behaviour.h"
#include "engine/core/ObjectTemplate.h"
#include "engine/core/TypeRegistry.h"

namespace game {

/// Spawns a swarm once, on its first frame: `numberOfBats` members at random points
/// of a rectangle centred on itself, as its children (removing the controller
/// removes the swarm). Members may overlap.
class BatSwarmController : public engine::Behaviour {
public:
    /// The swarm member (an object with BatBehavior).
    engine::Prefab batPrefab;
    /// Members spawned; 0 or less spawns none.
    int numberOfBats = 5;
    /// Most members data may ask for (each is an object with a body).
    static constexpr int kMaxBats = 1000;
    /// Width and height of the spawn rectangle, units.
    glm::vec2 spawnArea{10.0f, 10.0f};

    static void Describe(engine::TypeBuilder& t);

    void OnFirstFrame() override;
};

}  // namespace game
