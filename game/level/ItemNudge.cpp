#include "game/level/ItemNudge.h"

#include "engine/core/Scene.h"
#include "engine/physics/Collider.h"

namespace game {

namespace {
// How long the hit puff stays, scaled s.
constexpr double kPuffLife = 2.0;
// Steps of a wobble in units of `rotation`, for the anticlockwise one.
constexpr float kSteps[] = {1, 1, 1, 1, -1, -1, -1, -1, -1, 1};
}  // namespace

void ItemNudge::Describe(engine::TypeBuilder& t) {
    t.Field("time", &ItemNudge::time);
    t.Field("rotation", &ItemNudge::rotation);
    t.Field("daParticle", &ItemNudge::daParticle);
    t.Field("isAnimating", &ItemNudge::isAnimating);
    t.Operation("Damage", &ItemNudge::Damage);
}

void ItemNudge::OnCreated() { pause = engine::WaitSeconds{time}; }

void ItemNudge::OnDisabled() {
    // Switching the item off stops its wobble half-way; put the child back upright
    // so the next wobble starts from rest and is not blocked for good.
    if (!isAnimating) return;
    isAnimating = false;
    if (engine::Transform* child = GetTransform().Child(0)) child->SetLocalEulerZ(restAngle_);
}

void ItemNudge::OnTriggerEntered(engine::Collider& other) {
    if (isAnimating) return;
    const float x = GetTransform().Position().x;
    StartWobble(x < other.Object().GetTransform().Position().x ? 1.0f : -1.0f);
}

void ItemNudge::OnTriggerLeft(engine::Collider& other) {
    if (isAnimating) return;
    const float x = GetTransform().Position().x;
    StartWobble(x > other.Object().GetTransform().Position().x ? 1.0f : -1.0f);
}

void ItemNudge::StartWobble(float sign) {
    StartSequence(Wobble(sign), sign > 0.0f ? "AnticlockwiseWobble" : "ClockwiseWobble");
}

engine::Sequence ItemNudge::Wobble(float sign) {
    isAnimating = true;
    if (const engine::Transform* child = GetTransform().Child(0)) restAngle_ = child->LocalEulerZ();
    for (float step : kSteps) {
        Turn(sign * step * rotation);
        co_await pause;
    }
    isAnimating = false;
}

void ItemNudge::Turn(float degrees) {
    if (engine::Transform* child = GetTransform().Child(0)) child->RotateLocal(2, degrees);
}

void ItemNudge::Damage() {
    if (!daParticle) return;
    const glm::vec3 at = GetTransform().Position();
    if (engine::GameObject* puff = GetScene().Instantiate(daParticle, {at.x, at.y + 0.5f, 0.0f}))
        GetScene().Destroy(*puff, kPuffLife);
}

}  // namespace game
