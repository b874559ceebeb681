#pragma once

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/ObjectTemplate.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"

namespace game {

/// One row of a spawner's table: what to make, and the points it may appear at.
struct SpawnableObject {
    engine::Prefab objectToSpawn;
    std::vector<engine::Ref<engine::GameObject>> spawnPoints;
};

}  // namespace game

namespace engine {

/// {"objectToSpawn": "Prefab", "spawnPoints": ["Path/To/Point", ...]}
template <>
struct FieldCodec<game::SpawnableObject> {
    static constexpr const char* name = "spawn entry {\"objectToSpawn\": prefab, \"spawnPoints\": [paths]}";
    static std::string Read(const Json& j, game::SpawnableObject& out, FieldReader& r);
    static Json Write(const game::SpawnableObject& v);
};

}  // namespace engine
