/*
 * Stores only local values and works out world values when they are read. Each change of a local
 * value or of the parent stamps the transform from one growing counter, and Version() takes the
 * largest stamp on the way to the root. The cached world matrix, rotation and scale are recomputed
 * when that number differs from the one they were stored with. Children are never told that an
 * ancestor moved; they find out at their next read.
 */
#include "engine/core/Transform.h"

#include <algorithm>
#include <atomic>
#include <string>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/GameObject.h"

namespace engine {

namespace {
// Versions only need to be unique and increasing; one counter for every world.
std::atomic<std::uint64_t> gTransformEpoch{1};
}  // namespace

// fetch_add returns the value before the addition, so the first stamp is 1, already above the 0 of
// an untouched transform.
void Transform::Touch() { version_ = gTransformEpoch.fetch_add(1, std::memory_order_relaxed); }

// With stamps 5 here and 7 on the parent this reads 7; moving the parent stamps it 8, so this
// reads 8 and the old cache no longer matches.
std::uint64_t Transform::Version() const {
    std::uint64_t v = version_;
    for (const Transform* p = parent_; p; p = p->parent_) v = std::max(v, p->version_);
    return v;
}

void Transform::Teleport(const glm::vec3& worldPosition) {
    SetPosition(worldPosition);
    SnapDrawing();
}

void Transform::SnapDrawing() {
    // A new version too: whoever skips unchanged transforms looks again.
    Touch();
    snapVersion_ = version_;
}

std::uint64_t Transform::SnapVersion() const {
    std::uint64_t v = snapVersion_;
    for (const Transform* p = parent_; p; p = p->parent_) v = std::max(v, p->snapVersion_);
    return v;
}

const glm::mat4& Transform::WorldMatrix() const {
    const std::uint64_t v = Version();
    if (cache_.matrixVersion != v) {
        // Applied right to left: a point is scaled, then rotated, then moved, and only then taken
        // through the parent's matrix.
        glm::mat4 local = glm::translate(glm::mat4(1.0f), localPosition_) * glm::mat4_cast(localRotation_) *
                          glm::scale(glm::mat4(1.0f), localScale_);
        cache_.matrix = parent_ ? parent_->WorldMatrix() * local : local;
        cache_.matrixVersion = v;
    }
    return cache_.matrix;
}

const glm::quat& Transform::WorldRotation() const {
    if (!parent_) return localRotation_;
    const std::uint64_t v = Version();
    if (cache_.rotationVersion != v) {
        cache_.rotation = parent_->WorldRotation() * localRotation_;
        cache_.rotationVersion = v;
    }
    return cache_.rotation;
}

const glm::vec3& Transform::WorldScale() const {
    if (!parent_) return localScale_;
    const std::uint64_t v = Version();
    if (cache_.scaleVersion != v) {
        cache_.scale = parent_->WorldScale() * localScale_;
        cache_.scaleVersion = v;
    }
    return cache_.scale;
}

glm::mat4 Transform::LocalToWorld() const { return WorldMatrix(); }

// An object's own rotation and scale do not move its origin, so the parent's matrix is enough.
glm::vec3 Transform::Position() const {
    if (!parent_) return localPosition_;
    return glm::vec3(parent_->WorldMatrix() * glm::vec4(localPosition_, 1.0f));
}

void Transform::SetPosition(const glm::vec3& worldPosition) {
    if (!parent_) {
        SetLocalPosition(worldPosition);
        return;
    }
    // Needs a parent matrix that can be inverted, so no zero scale on an axis above this object.
    SetLocalPosition(glm::vec3(glm::inverse(parent_->WorldMatrix()) * glm::vec4(worldPosition, 1.0f)));
}

glm::quat Transform::Rotation() const { return WorldRotation(); }

void Transform::SetRotation(const glm::quat& worldRotation) {
    // World rotation is parent * local, so local is inverse(parent) * world; quaternion order
    // matters.
    SetLocalRotation(parent_ ? glm::inverse(parent_->WorldRotation()) * worldRotation : worldRotation);
}

glm::vec3 Transform::LossyScale() const { return WorldScale(); }

namespace {
float ZDegrees(const glm::quat& q) {
    // Angle of the rotated x axis in the xy plane; a 180 degree turn about y
    // (a mirrored character) reads as 180 here, as the eye sees it.
    glm::vec3 x = q * glm::vec3(1.0f, 0.0f, 0.0f);
    return glm::degrees(std::atan2(x.y, x.x));
}
}  // namespace

float Transform::EulerZ() const { return ZDegrees(Rotation()); }
// Replaces the whole rotation, so any turn about x or y, such as a mirroring one, is lost.
void Transform::SetEulerZ(float degrees) {
    SetRotation(glm::angleAxis(glm::radians(degrees), glm::vec3(0.0f, 0.0f, 1.0f)));
}
float Transform::LocalEulerZ() const { return ZDegrees(localRotation_); }
void Transform::SetLocalEulerZ(float degrees) {
    SetLocalRotation(glm::angleAxis(glm::radians(degrees), glm::vec3(0.0f, 0.0f, 1.0f)));
}

void Transform::RotateLocal(int axis, float degrees) {
    glm::vec3 a(0.0f);
    a[std::clamp(axis, 0, 2)] = 1.0f;
    // Multiplying on the right turns about the object's own, already rotated axis. Normalizing
    // keeps rounding errors from building up over many small turns.
    SetLocalRotation(glm::normalize(localRotation_ * glm::angleAxis(glm::radians(degrees), a)));
}

glm::vec3 Transform::Right() const { return Rotation() * glm::vec3(1.0f, 0.0f, 0.0f); }
glm::vec3 Transform::Up() const { return Rotation() * glm::vec3(0.0f, 1.0f, 0.0f); }

void Transform::SetParent(Transform* parent, bool keepWorld) {
    // A descendant as parent would close a loop, and every walk up the parent links would then run
    // forever.
    if (parent == parent_ || parent == this || (parent && parent->IsChildOf(*this))) return;
    // Read before the links change, since afterwards these would be computed through the new
    // parent.
    glm::vec3 worldPos = Position();
    glm::quat worldRot = Rotation();
    glm::vec3 worldScale = LossyScale();
    if (parent_) {
        auto& siblings = parent_->children_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    }
    parent_ = parent;
    if (parent_) parent_->children_.push_back(this);
    if (keepWorld) {
        SetPosition(worldPos);
        SetRotation(worldRot);
        glm::vec3 ps = parent_ ? parent_->LossyScale() : glm::vec3(1.0f);
        // World scale 6 under a parent of scale 2 becomes local 3. On an axis where the parent's
        // scale is 0 the world value is kept, which avoids a division by zero.
        SetLocalScale(glm::vec3(ps.x != 0 ? worldScale.x / ps.x : worldScale.x,
                                ps.y != 0 ? worldScale.y / ps.y : worldScale.y,
                                ps.z != 0 ? worldScale.z / ps.z : worldScale.z));
    } else {
        // The local values stay the same but their world results do not, so a new stamp is needed
        // to drop the cached ones.
        Touch();
    }
    owner_.OnParentChanged();
}

Transform* Transform::Find(const std::string& name) const {
    // Looks in the order the children were attached, so the first of several with the same name
    // wins.
    for (Transform* c : children_)
        if (c->Object().Name() == name) return c;
    return nullptr;
}

Transform* Transform::Root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return t;
}

bool Transform::IsChildOf(const Transform& ancestor) const {
    for (const Transform* p = parent_; p; p = p->parent_)
        if (p == &ancestor) return true;
    return false;
}

}  // namespace engine
