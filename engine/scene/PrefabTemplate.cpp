/*
 * Builds one copy of a prefab document in a scene by running a SceneBuilder over it.
 */
#include "engine/scene/PrefabTemplate.h"

#include "engine/core/Scene.h"
#include "engine/scene/SceneBuilder.h"
#include "engine/scene/SceneLoader.h"

namespace engine {

PrefabTemplate::PrefabTemplate(std::shared_ptr<SceneLoader> loader, std::shared_ptr<const PrefabDocument> doc)
    : loader_(std::move(loader)), doc_(std::move(doc)) {}

GameObject* PrefabTemplate::Build(Scene& scene, Transform* parent, std::string& error) const {
    if (!scene.Svc().types) {
        error = doc_->file + ": the world has no type registry";
        return nullptr;
    }
    // A fresh builder for each call keeps the object count, deferred references and rollback list
    // of one build apart from the next.
    SceneBuilder builder(scene, *scene.Svc().types, *loader_);
    LoadError failure;
    GameObject* root = builder.BuildPrefab(*doc_, parent, failure);
    if (!root) error = failure.Text();
    return root;
}

}  // namespace engine
