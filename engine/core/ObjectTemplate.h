#pragma once

#include <memory>
#include <string>

namespace engine {

class GameObject;
class Scene;
class Transform;

/// A spawn template (prefab): something that can build a tree of objects. The
/// scene loader makes them from prefab files; tests may write their own.
class ObjectTemplate {
public:
    virtual ~ObjectTemplate() = default;
    virtual const std::string& Name() const = 0;
    /// Builds the tree under `parent` with every field set but no hook run yet (the
    /// objects are marked as constructing). Returns nullptr and fills `error` when
    /// the template cannot be built.
    virtual GameObject* Build(Scene& scene, Transform* parent, std::string& error) const = 0;
};

/// A reference to a spawn template, as level data holds it.
using Prefab = std::shared_ptr<const ObjectTemplate>;

}  // namespace engine
