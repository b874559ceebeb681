#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

class GameObject;

/// Position, rotation and scale of a scene object, local to its parent, and the
/// parent / children links. Units: world units (1 unit = 1 tile), degrees for the
/// Euler helpers. Every object has exactly one Transform, owned by the object.
/// World values are cached between reads: one thread at a time.
class Transform {
public:
    explicit Transform(GameObject& owner) : owner_(owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject& Object() const { return owner_; }

    // Local values, relative to the parent.
    const glm::vec3& LocalPosition() const { return localPosition_; }
    void SetLocalPosition(const glm::vec3& p) { localPosition_ = p; Touch(); }
    const glm::quat& LocalRotation() const { return localRotation_; }
    void SetLocalRotation(const glm::quat& q) { localRotation_ = q; Touch(); }
    const glm::vec3& LocalScale() const { return localScale_; }
    void SetLocalScale(const glm::vec3& s) { localScale_ = s; Touch(); }

    // World values.
    glm::vec3 Position() const;
    void SetPosition(const glm::vec3& worldPosition);
    glm::quat Rotation() const;
    void SetRotation(const glm::quat& worldRotation);
    /// Product of the scales down the hierarchy (ignores rotation skew).
    glm::vec3 LossyScale() const;

    /// Rotation about the z axis in degrees (the 2D angle), world and local.
    float EulerZ() const;
    void SetEulerZ(float degrees);
    float LocalEulerZ() const;
    void SetLocalEulerZ(float degrees);
    /// Rotates by `degrees` about the object's own axis (x, y or z: 0, 1, 2).
    void RotateLocal(int axis, float degrees);

    /// The local-to-world matrix.
    glm::mat4 LocalToWorld() const;
    /// Local axis directions in world space.
    glm::vec3 Right() const;
    glm::vec3 Up() const;

    Transform* Parent() const { return parent_; }
    /// Reparents; with `keepWorld` the world position/rotation/scale stay as they are.
    void SetParent(Transform* parent, bool keepWorld = true);
    const std::vector<Transform*>& Children() const { return children_; }
    std::size_t ChildCount() const { return children_.size(); }
    Transform* Child(std::size_t i) const { return i < children_.size() ? children_[i] : nullptr; }
    /// The direct child with this name, or nullptr.
    Transform* Find(const std::string& name) const;
    Transform* Root();
    bool IsChildOf(const Transform& ancestor) const;

    /// Changes whenever this transform or an ancestor's local values change; used by
    /// physics to notice bodies moved by code.
    std::uint64_t Version() const;

    /// Moves to `worldPosition` as a jump (a respawn, a reset), not as a motion: the
    /// renderer draws this object and everything under it there at once instead of
    /// gliding from its place in the previous game frame.
    void Teleport(const glm::vec3& worldPosition);
    /// Marks a jump of this object and its descendants in the current game frame
    /// (whatever moved them): they are drawn where they are from now on, not
    /// interpolated from where they were.
    void SnapDrawing();
    /// Changes whenever this transform or an ancestor is snapped (SnapDrawing,
    /// Teleport; a snap changes Version too); the renderer compares it between game
    /// frames.
    std::uint64_t SnapVersion() const;

    /// Engine use, during destruction of a whole tree: drops the parent and child
    /// links without telling anyone (they are all going). The version still moves
    /// on, so no world value below here is read from before the cut.
    void ForgetLinks() {
        parent_ = nullptr;
        children_.clear();
        Touch();
    }

private:
    // World values as last computed, each valid while Version() still reads its
    // stamp: every change of a local value or of the parent link on the way to the
    // root takes a fresh, larger version, so an equal stamp means the same inputs
    // and therefore the same result, bit for bit.
    struct WorldCache {
        static constexpr std::uint64_t kNone = ~std::uint64_t(0);  // no version reads this
        glm::mat4 matrix{1.0f};
        glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
        glm::vec3 scale{1.0f};
        std::uint64_t matrixVersion = kNone;
        std::uint64_t rotationVersion = kNone;
        std::uint64_t scaleVersion = kNone;
    };

    void Touch();
    const glm::mat4& WorldMatrix() const;
    const glm::quat& WorldRotation() const;
    const glm::vec3& WorldScale() const;

    GameObject& owner_;
    glm::vec3 localPosition_{0.0f};
    glm::quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 localScale_{1.0f};
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    std::uint64_t version_ = 0;
    std::uint64_t snapVersion_ = 0;
    mutable WorldCache cache_;
};

}  // namespace engine
