/*
 * Passes a platform's movement on to the dynamic bodies standing in its trigger area. Trigger
 * events keep the list of riders, and the late frame measures how far the area has moved since the
 * last one and shifts each rider by that much. The stored position must be renewed whenever
 * carrying starts, or the first shift would include travel that was no ride.
 */
#include "game/hazards/PlatformCarrier.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"

namespace game {

namespace {

engine::RigidBody* DynamicBodyOf(engine::Collider& collider) {
    engine::RigidBody* body = collider.AttachedBody();
    return body && body->Type() == engine::BodyType::Dynamic ? body : nullptr;
}

}  // namespace

void PlatformCarrier::Describe(engine::TypeBuilder&) {}

std::size_t PlatformCarrier::RiderCount() const {
    return static_cast<std::size_t>(
        std::count_if(riders_.begin(), riders_.end(), [](const Rider& r) { return r.body && r.contacts > 0; }));
}

void PlatformCarrier::OnEnabled() {
    // Riders from before a switch-off are forgotten, and travel made meanwhile is not applied to
    // anyone.
    riders_.clear();
    lastPosition_ = GetTransform().Position();
}

void PlatformCarrier::OnFirstFrame() {
    // The platform may have been put on its path's first point just now; that
    // placement is not a ride.
    lastPosition_ = GetTransform().Position();
}

void PlatformCarrier::OnLateFrame() {
    const glm::vec3 now = GetTransform().Position();
    const glm::vec3 moved = now - lastPosition_;
    lastPosition_ = now;
    // Riders whose body is gone are dropped first, since the loop below uses each body without a
    // check.
    riders_.erase(std::remove_if(riders_.begin(), riders_.end(), [](const Rider& r) { return !r.body; }),
                  riders_.end());
    if (moved == glm::vec3(0.0f)) return;
    for (const Rider& rider : riders_) {
        engine::Transform& t = rider.body->GetTransform();
        // Only x and y are carried; a rider keeps its own depth.
        t.SetPosition(t.Position() + glm::vec3(moved.x, moved.y, 0.0f));
    }
}

void PlatformCarrier::OnTriggerEntered(engine::Collider& other) {
    engine::RigidBody* body = DynamicBodyOf(other);
    if (!body) return;
    for (Rider& rider : riders_)
        if (rider.body == body) {
            // A body with two colliders counts 2 and is still moved only once per frame.
            ++rider.contacts;
            return;
        }
    riders_.push_back({engine::Ref<engine::RigidBody>(body), 1});
}

void PlatformCarrier::OnTriggerLeft(engine::Collider& other) {
    // The body type is not tested here, so a rider that stopped being dynamic while inside is
    // still counted out.
    engine::RigidBody* body = other.AttachedBody();
    for (auto it = riders_.begin(); it != riders_.end(); ++it)
        if (it->body == body) {
            // With two colliders inside, the first to leave lowers the count to 1 and the body
            // keeps riding; the second removes it. Erasing invalidates the iterator, hence the
            // return right after.
            if (--it->contacts <= 0) riders_.erase(it);
            return;
        }
}

}  // namespace game
