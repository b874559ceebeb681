#pragma once

#include <set>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/TypeRegistry.h"

namespace engine {

class PrefabCache;

/// Finds the art a scene or prefab file will ask for while it is built, before it
/// is: walks its objects and the prefabs they instantiate (read through the
/// loader's cache, as the build reads them) and adds what each component field
/// names (FieldInfo::art), in build order. Anything malformed is passed over: the
/// build names the fault. Use once; main thread.
class SceneArt {
public:
    SceneArt(const TypeRegistry& types, PrefabCache& prefabs) : types_(types), prefabs_(prefabs) {}

    /// The art of a scene file ({"objects": [...]}) or a prefab file ({"root": ...}).
    ArtNames Collect(const nlohmann::json& doc);

private:
    void Object(const nlohmann::json& object, int depth, int nesting);
    void Components(const nlohmann::json& list);
    void Overrides(const nlohmann::json& overrides);
    void Fields(const std::string& typeName, const nlohmann::json& values, const char* skipKey);

    const TypeRegistry& types_;
    PrefabCache& prefabs_;
    /// Each prefab's art is gathered once, however often it is instantiated.
    std::set<std::string> prefabsSeen_;
    ArtNames art_;
};

}  // namespace engine
