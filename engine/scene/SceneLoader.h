#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/ObjectTemplate.h"
#include "engine/scene/AssetRoots.h"
#include "engine/scene/LayerLookup.h"
#include "engine/scene/LoadError.h"
#include "engine/scene/PrefabCache.h"

namespace engine {

class GameObject;
class PrefabTemplate;
class Scene;
class Transform;
class TypeRegistry;

/// Builds scene objects from the JSON scene and prefab files (docs/scene-format.md
/// has the same description with examples).
///
/// Scene file, assets/scenes/NAME.json:
///     {"format": 1, "name": "Level1", "objects": [OBJECT, ...]}
/// "name", when given, must be the file's name.
///
/// OBJECT:
///     {"name": "Player", "tag": "Player", "layer": "Ignore Raycast" or 2, "active": true,
///      "position": [x, y] or [x, y, z], "rotation": degrees about z or [x, y, z]
///      Euler degrees, "scale": [sx, sy] or [sx, sy, sz], "persistent": false,
///      "components": [{"type": "PlayerMovement", "<field>": value, ...}, ...],
///      "children": [OBJECT, ...]}
/// Every member is optional (name "GameObject", tag "Untagged", layer 0, active,
/// at the origin, unrotated, scale 1). Position, rotation and scale are local to the
/// parent, in world units and degrees. Only root objects may be persistent
/// (survive scene loads). Object names may not contain '/'. A component's type may be
/// given as "$type" instead, for behaviours that have a field called "type". Any
/// other member is an error.
///
/// Prefab instance (in place of an OBJECT):
///     {"prefab": "Coin", "name": new root name, the OBJECT members tag, layer,
///      active, position, rotation, scale, persistent (they override the prefab
///      root's), "components": [...] added to the instance root,
///      "overrides": {"<path>:<Type>": {"<field>": value, ...}, ...},
///      "children": [OBJECT, ...] added under the instance root}
/// An override path is the object path inside the prefab ("" or "." = its root,
/// "Sprite/Glow" = descendants); the first behaviour of that type on the object
/// takes the values.
///
/// Prefab file, assets/prefabs/NAME.json:  {"format": 1, "root": OBJECT}
/// Prefabs may hold prefab instances; a prefab that contains itself is an error.
///
/// References (object, behaviour and bound-call fields) are paths of object names
/// separated by '/'. In a scene file they start at a root object's name; in a prefab
/// file they are relative to the prefab's root ("." = the root). A value resolves in
/// the file it is written in: references inside a prefab find objects of that
/// instance, override values written in a scene find objects of the scene. Every
/// reference is resolved once all objects of the file exist. A spawn-template field
/// names a prefab; the template is shared and built when instantiated.
///
/// Errors: the first fault refuses the whole file; one line names it,
/// `<file>: <object path>: <Type>.<field>: <reason>`, and nothing is left in the scene.
/// Files over 16 MiB, nesting deeper than 200 JSON levels or 64 object levels, and
/// builds of more than 100000 objects are refused.
///
/// Shared by a scene manager and the templates it hands out. Main thread only.
class SceneLoader : public std::enable_shared_from_this<SceneLoader> {
public:
    SceneLoader(AssetRoots roots, LayerLookup layers);
    ~SceneLoader();

    const AssetRoots& Roots() const { return prefabs_.Roots(); }
    PrefabCache& Prefabs() { return prefabs_; }
    /// Layer number by name, or -1.
    int LayerByName(const std::string& name) const { return layers_ ? layers_(name) : -1; }
    void SetLayerLookup(LayerLookup layers);
    /// Forgets the prefab files and templates read so far; the next build reads them
    /// again. Templates already handed out keep what they were built from.
    void ForgetFiles() {
        prefabs_.Clear();
        templates_.clear();
    }

    /// The shared spawn template of a prefab; nullptr with `error` (the reason) when
    /// the prefab is missing or its file is unusable.
    Prefab LoadPrefab(const std::string& name, std::string& error);

    /// Builds every object of a parsed scene file into `scene`, still constructing
    /// (no hook has run): `roots` gets the root objects in file order. `expectedName`,
    /// if not empty, is the name the file must carry. On failure nothing is left in
    /// the scene and `error` says why.
    bool BuildScene(Scene& scene, const TypeRegistry& types, const nlohmann::json& doc, const std::string& file,
                    const std::string& expectedName, std::vector<GameObject*>& roots, std::string& sceneName,
                    LoadError& error);
    /// Builds one object tree (a prefab file or a bare OBJECT) under `parent`, still
    /// constructing; references are relative to its root. nullptr on failure.
    GameObject* BuildObject(Scene& scene, const TypeRegistry& types, const nlohmann::json& doc,
                            const std::string& file, Transform* parent, LoadError& error);

private:
    PrefabCache prefabs_;
    LayerLookup layers_;
    std::map<std::string, std::weak_ptr<const PrefabTemplate>> templates_;
};

}  // namespace engine
