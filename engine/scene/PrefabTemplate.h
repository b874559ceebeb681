#pragma once

#include <memory>
#include <string>

#include "engine/core/ObjectTemplate.h"
#include "engine/scene/PrefabCache.h"

namespace engine {

class SceneLoader;

/// A spawn template made from a prefab file. Building it creates the prefab's
/// object tree (constructing, fields set, references inside the prefab resolved);
/// Scene::Instantiate then places it and runs its hooks.
class PrefabTemplate final : public ObjectTemplate {
public:
    PrefabTemplate(std::shared_ptr<SceneLoader> loader, std::shared_ptr<const PrefabDocument> doc);

    const std::string& Name() const override { return doc_->name; }
    /// On a bad prefab nothing is left in the scene; `error` is the one line that
    /// names the file, object and field.
    GameObject* Build(Scene& scene, Transform* parent, std::string& error) const override;

private:
    std::shared_ptr<SceneLoader> loader_;
    std::shared_ptr<const PrefabDocument> doc_;
};

}  // namespace engine
