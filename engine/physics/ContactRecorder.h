#pragma once

#include <cstdint>
#include <vector>

#include <box2d/box2d.h>
#include <glm/glm.hpp>

#include "engine/core/Ref.h"

namespace engine {

class Collider;

/// One fixture contact that began or ended during a Box2D step.
struct ContactEvent {
    Ref<Collider> a;
    Ref<Collider> b;
    /// The colliders' fixture generations when it was recorded (see Collider).
    std::uint32_t generationA = 0;
    std::uint32_t generationB = 0;
    bool begin = true;
    /// One of the fixtures is a trigger.
    bool sensor = false;
    /// For a solid begin: a touch point (world units), the normal from a to b, and
    /// each body's velocity at that point (units/s).
    glm::vec2 point{0.0f};
    glm::vec2 normal{0.0f};
    glm::vec2 velocityA{0.0f};
    glm::vec2 velocityB{0.0f};
};

/// Box2D's contact listener: while a step runs it only writes down which fixture
/// pairs began and stopped touching; the world acts on the list after the step.
/// Outside a step (fixtures and bodies being removed) it records nothing: the world
/// settles those pairs itself.
class ContactRecorder final : public b2ContactListener {
public:
    void BeginContact(b2Contact* contact) override;
    void EndContact(b2Contact* contact) override;

    void SetRecording(bool on) { recording_ = on; }
    std::vector<ContactEvent>& Events() { return events_; }

private:
    void Record(b2Contact& contact, bool begin);

    bool recording_ = false;
    std::vector<ContactEvent> events_;
};

}  // namespace engine
