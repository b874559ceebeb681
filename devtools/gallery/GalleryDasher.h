#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/ObjectTemplate.h"

namespace gallery {

/// A hero dashing across an effect stage and dropping the game's after-image prefab
/// behind it at the player's own spacing, so the trail can be judged as it is seen.
class GalleryDasher : public engine::Behaviour {
public:
    /// The after-image spawned along the way.
    engine::Prefab trail;
    /// Distance covered, world units, and the time it takes, s.
    float distance = 3.2f;
    float duration = 0.35f;
    /// Seconds between two after-images.
    float spacing = 0.03f;
    /// How long each after-image stays before it goes, s.
    float trailLife = 0.4f;
    /// Height of the after-image's origin over the feet, units (as the player spawns it).
    float trailHeight = 0.6f;

    void OnCreated() override;
    void OnFrame() override;

private:
    void Drop();

    glm::vec3 start_{0.0f};
    float elapsed_ = 0.0f;
    float untilDrop_ = 0.0f;
};

}  // namespace gallery
