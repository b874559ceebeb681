#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Sequence.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/FollowCamera.h"

namespace game {

/// Jolts the level's virtual camera through its noise amplitude: the full
/// amplitude until the next frame, then one frame at a fifth of it `shakeDelay`
/// real seconds later. It writes the amplitude every frame, so it owns it.
class CameraShake : public engine::Behaviour {
public:
    /// Real seconds from a shake to its after-jolt (hit-stop does not stretch it).
    float shakeDelay = 0.3f;
    /// An after-jolt is due on the next frame.
    bool restorehit = false;
    /// Noise amplitude of a shake, world units.
    float hitamplytude = 2.0f;
    /// The camera driven; when unset, the one on this object.
    engine::Ref<engine::FollowCamera> virtualCamera;
    /// Where the amplitude goes (the virtual camera's noise).
    engine::Ref<engine::FollowCamera> noise;

    static void Describe(engine::TypeBuilder& t);

    void Shake();

    void OnFirstFrame() override;
    void OnFrame() override;

private:
    engine::Sequence ShakeSequence();
    void SetAmplitude(float amplitude);
};

}  // namespace game
