/*
 * Turns parsed scene and prefab JSON into objects by giving each build its own SceneBuilder, which
 * works with this loader. Spawn templates are remembered through weak pointers, so one template is
 * shared for as long as somebody holds it and made anew after that. Prefab documents come from the
 * prefab cache.
 */
#include "engine/scene/SceneLoader.h"

#include "engine/scene/PrefabTemplate.h"
#include "engine/scene/SceneBuilder.h"

namespace engine {

// An empty lookup is swapped for the default one, here and in SetLayerLookup.
SceneLoader::SceneLoader(AssetRoots roots, LayerLookup layers)
    : prefabs_(std::move(roots)), layers_(layers ? std::move(layers) : DefaultLayerLookup()) {}

SceneLoader::~SceneLoader() = default;

void SceneLoader::SetLayerLookup(LayerLookup layers) { layers_ = layers ? std::move(layers) : DefaultLayerLookup(); }

Prefab SceneLoader::LoadPrefab(const std::string& name, std::string& error) {
    auto known = templates_.find(name);
    // An expired entry falls through and is overwritten below with the new template.
    if (known != templates_.end())
        if (auto alive = known->second.lock()) return alive;
    PrefabCache::Lookup found = prefabs_.Find(name);
    if (!found.doc) {
        error = found.error;
        return nullptr;
    }
    // shared_from_this requires that a shared_ptr already owns the loader, as in SceneManager;
    // otherwise it throws std::bad_weak_ptr.
    auto made = std::make_shared<const PrefabTemplate>(shared_from_this(), found.doc);
    templates_[name] = made;
    return made;
}

bool SceneLoader::BuildScene(Scene& scene, const TypeRegistry& types, const nlohmann::json& doc,
                             const std::string& file, const std::string& expectedName, std::vector<GameObject*>& roots,
                             std::string& sceneName, LoadError& error) {
    SceneBuilder builder(scene, types, *this);
    return builder.BuildScene(doc, file, expectedName, roots, sceneName, error);
}

GameObject* SceneLoader::BuildObject(Scene& scene, const TypeRegistry& types, const nlohmann::json& doc,
                                     const std::string& file, Transform* parent, LoadError& error) {
    SceneBuilder builder(scene, types, *this);
    // A whole prefab file, or just the object it would hold.
    if (doc.is_object() && doc.contains("root")) {
        if (std::string bad = PrefabCache::CheckTopLevel(doc, file); !bad.empty()) {
            error = LoadError{"", "", "", "", bad, ""};
            return nullptr;
        }
        PrefabDocument prefab;
        // The stem drops folder and extension, so "prefabs/Coin.json" gives "Coin".
        prefab.name = std::filesystem::path(file).stem().string();
        prefab.file = file;
        prefab.json = std::make_shared<const nlohmann::json>(doc);
        return builder.BuildPrefab(prefab, parent, error);
    }
    return builder.BuildObject(doc, file, parent, error);
}

}  // namespace engine
