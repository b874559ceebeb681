#pragma once

#include <glm/glm.hpp>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"

namespace engine {

class Camera;

/// A virtual camera: every late frame it moves the main camera after `target`'s
/// game-frame position (the renderer draws the view between game frames),
/// with damping, a dead zone and level bounds, and adds a smooth noise shake whose
/// size is `noiseAmplitude` (0 = still) times the player's screen-shake strength
/// (the "shakeStrength" engine setting, 0..1, applied to every follow camera).
/// Distances in world units.
class FollowCamera : public Behaviour {
public:
    Ref<GameObject> target;
    /// Where the view centre sits relative to the target.
    glm::vec2 offset{0.0f, 0.0f};
    /// Time constant of the follow in scaled seconds per axis; 0 = stick to the goal.
    glm::vec2 damping{0.3f, 0.3f};
    /// Full width and height of the box around the view centre inside which the
    /// target may move without the camera following.
    glm::vec2 deadZone{0.0f, 0.0f};
    /// Keep the whole view inside [boundsMin, boundsMax] when `useBounds`.
    bool useBounds = false;
    glm::vec2 boundsMin{0.0f, 0.0f};
    glm::vec2 boundsMax{0.0f, 0.0f};
    /// Shake size in world units (0 = still) and speed in cycles per real second.
    float noiseAmplitude = 0.0f;
    float noiseFrequency = 1.0f;
    /// Orthographic size given to the main camera; 0 = leave the camera's own.
    float orthographicSize = 0.0f;

    static void Describe(TypeBuilder& t);

    /// Sets the amplitude from now on. The strongest amplitude set since the last late
    /// frame is the one that frame draws, so a jolt set and taken back within one game
    /// frame still reaches the view, whatever order the scene runs its hooks in.
    void SetNoiseAmplitude(float amplitude);
    /// The amplitude as set (before the player's shake strength).
    float NoiseAmplitude() const { return noiseAmplitude; }
    /// The shake size the next late frame gives the view: the amplitude it draws (see
    /// SetNoiseAmplitude) times the engine's shake gain.
    float EffectiveNoiseAmplitude() const;
    /// The damped, bounded view centre before noise.
    glm::vec2 BasePosition() const { return base_; }
    /// Jumps to the goal at once (no damping), e.g. after a respawn; the view is drawn
    /// there at once too (a cut, not interpolated).
    void Snap();

    void OnFirstFrame() override;
    void OnLateFrame() override;

    /// Smooth noise in -1..1 per axis at time `t` seconds (summed sines of unrelated
    /// frequencies, so the shake never visibly repeats).
    static glm::vec2 Noise(double t);

private:
    Camera* MainCamera() const;
    glm::vec3 TargetPosition() const;
    glm::vec2 Goal(const glm::vec2& from) const;
    glm::vec2 Bounded(const glm::vec2& centre, const Camera& camera) const;
    void Apply(Camera& camera);

    glm::vec2 base_{0.0f, 0.0f};
    // The strongest amplitude set since the last late frame (0 once drawn).
    float jolt_ = 0.0f;
    double noiseTime_ = 0.0;
    bool placed_ = false;
};

}  // namespace engine
