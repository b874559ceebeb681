/*
 * Moves its object along x at constant speed from where it was created, leaving timed ghosts
 * behind, and stands still once the duration has passed.
 */
#include "devtools/gallery/GalleryDasher.h"

#include <algorithm>

#include "engine/core/Scene.h"
#include "engine/core/Time.h"

namespace gallery {

void GalleryDasher::OnCreated() { start_ = GetTransform().Position(); }

void GalleryDasher::OnFrame() {
    if (!Svc().time || elapsed_ >= duration) return;
    const float dt = Svc().time->DeltaTime();
    // Clamping makes the last step end exactly at the full distance, however long the frame was.
    elapsed_ = std::min(duration, elapsed_ + dt);
    const float k = duration > 0.0f ? elapsed_ / duration : 1.0f;
    GetTransform().SetPosition(start_ + glm::vec3{distance * k, 0.0f, 0.0f});
    untilDrop_ -= dt;
    // The countdown starts at zero, so the first moving frame drops a ghost.
    if (untilDrop_ <= 0.0f) {
        untilDrop_ = spacing;
        Drop();
    }
}

void GalleryDasher::Drop() {
    if (!trail) return;
    const glm::vec3 p = GetTransform().Position();
    // Under the dasher's parent, so the trail hides with its page.
    engine::Transform* parent = GetTransform().Parent();
    engine::GameObject* ghost =
        GetScene().Instantiate(trail, {p.x, p.y + trailHeight, p.z}, glm::quat(1, 0, 0, 0), parent);
    if (ghost) GetScene().Destroy(*ghost, trailLife);
}

}  // namespace gallery
