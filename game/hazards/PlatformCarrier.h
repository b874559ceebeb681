#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"

namespace engine {
class RigidBody;
}

namespace game {

/// Carries riders on a moving platform. It sits on a trigger area along the top of
/// the platform (a child of the platform, so it moves with it); every dynamic body
/// inside that area is moved by however far the area moved this frame. Platforms
/// are moved by code (a path follower teleports their kinematic body), so contact
/// friction alone would leave a rider behind.
class PlatformCarrier : public engine::Behaviour {
public:
    static void Describe(engine::TypeBuilder& t);

    /// Bodies currently riding.
    std::size_t RiderCount() const;

    void OnEnabled() override;
    void OnFirstFrame() override;
    void OnLateFrame() override;
    void OnTriggerEntered(engine::Collider& other) override;
    void OnTriggerLeft(engine::Collider& other) override;

private:
    struct Rider {
        engine::Ref<engine::RigidBody> body;
        /// Colliders of that body inside the area.
        int contacts = 0;
    };

    std::vector<Rider> riders_;
    glm::vec3 lastPosition_{0.0f};
};

}  // namespace game
