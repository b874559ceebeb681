#pragma once

#include <glm/glm.hpp>

#include "engine/core/Behaviour.h"
#include "engine/core/Sequence.h"
#include "engine/core/TypeRegistry.h"

namespace game {

/// A pulsing spike: it grows, holds at full size, shrinks and holds small, over
/// and over. The player who touches it is hurt and frozen for a hit-stop; anything
/// else that touches it is switched off, at any size.
///
/// With the defaults one cycle lasts 1.3 s: grow 0.2 s, hold 0.5 s, shrink 0.1 s,
/// hold 0.5 s.
class ScaleObject : public engine::Behaviour {
public:
    /// Length of the growing phase, scaled s.
    float scaleUpDuration = 0.2f;
    /// Length of the shrinking phase, scaled s.
    float scaleDownDuration = 0.1f;
    /// Pause after each phase, scaled s.
    float waitTime = 0.5f;
    /// Small and full local scale; both are reset on the first frame.
    glm::vec3 initialScale{0.1f, 0.1f, 0.1f};
    glm::vec3 targetScale{1.0f, 1.0f, 1.0f};
    /// Time spent in the current phase, scaled s.
    float timer = 0.0f;
    /// True from the start of a growing phase until the next shrinking phase starts.
    bool scalingUp = true;
    /// True during the pause between phases.
    bool waiting = false;

    static void Describe(engine::TypeBuilder& t);

    /// "WaitBeforeNextPhase": holds the pulse for waitTime scaled s.
    engine::Sequence WaitBeforeNextPhase();

    void OnEnabled() override;
    void OnFirstFrame() override;
    void OnFrame() override;
    void OnTriggerEntered(engine::Collider& other) override;
};

}  // namespace game
