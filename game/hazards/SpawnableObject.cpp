/*
 * Converts one spawn row to and from a JSON object, leaving each member to its own type's codec
 * and passing failures up as text.
 */
#include "game/hazards/SpawnableObject.h"

namespace engine {

std::string FieldCodec<game::SpawnableObject>::Read(const Json& j, game::SpawnableObject& out, FieldReader& r) {
    if (!j.is_object()) return detail::TypeError(name, j);
    // Unknown members are refused before the output is touched, so a misspelt key gives an error
    // rather than a silently empty row.
    for (auto it = j.begin(); it != j.end(); ++it)
        if (it.key() != "objectToSpawn" && it.key() != "spawnPoints") return "unknown member \"" + it.key() + "\"";
    // Both members are optional; clearing first keeps old values out of those left out.
    out = {};
    if (j.contains("objectToSpawn")) {
        std::string error = FieldCodec<Prefab>::Read(j["objectToSpawn"], out.objectToSpawn, r);
        if (!error.empty()) return "objectToSpawn: " + error;
    }
    if (j.contains("spawnPoints")) {
        std::string error =
            FieldCodec<std::vector<Ref<GameObject>>>::Read(j["spawnPoints"], out.spawnPoints, r);
        if (!error.empty()) return "spawnPoints: " + error;
    }
    return {};
}

Json FieldCodec<game::SpawnableObject>::Write(const game::SpawnableObject& v) {
    return Json{{"objectToSpawn", FieldCodec<Prefab>::Write(v.objectToSpawn)},
                {"spawnPoints", FieldCodec<std::vector<Ref<GameObject>>>::Write(v.spawnPoints)}};
}

}  // namespace engine
