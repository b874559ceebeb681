/*
 * Moves the main camera after a target, with a dead zone, damping, level bounds and shake. The
 * first frame cuts straight to the target through Snap; each late frame then moves base_ part of
 * the way to the goal and clamps it. Apply writes base_ plus noise to the camera, so shake never
 * feeds back into the following, though it can carry the view slightly past the bounds.
 */
#include "engine/render/FollowCamera.h"

#include <cmath>

#include <glm/gtc/constants.hpp>

#include "engine/app/EngineConfig.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"

namespace engine {

void FollowCamera::Describe(TypeBuilder& t) {
    t.Field("target", &FollowCamera::target);
    t.Field("offset", &FollowCamera::offset);
    t.Field("damping", &FollowCamera::damping);
    t.Field("deadZone", &FollowCamera::deadZone);
    t.Field("useBounds", &FollowCamera::useBounds);
    t.Field("boundsMin", &FollowCamera::boundsMin);
    t.Field("boundsMax", &FollowCamera::boundsMax);
    t.Field("noiseAmplitude", &FollowCamera::noiseAmplitude);
    t.Field("noiseFrequency", &FollowCamera::noiseFrequency);
    t.Field("orthographicSize", &FollowCamera::orthographicSize);
    t.Operation("Snap", &FollowCamera::Snap);
}

// The weights add up to 1, so each axis stays within -1..1 and the amplitude is the largest offset
// in units. The uneven rates keep the pattern from repeating for 100 units of t.
glm::vec2 FollowCamera::Noise(double t) {
    constexpr double kTau = 2.0 * glm::pi<double>();
    double x = 0.5 * std::sin(kTau * t) + 0.3 * std::sin(kTau * 2.13 * t + 1.7) + 0.2 * std::sin(kTau * 3.71 * t + 4.1);
    double y = 0.5 * std::sin(kTau * 1.17 * t + 0.6) + 0.3 * std::sin(kTau * 2.61 * t + 2.9) +
               0.2 * std::sin(kTau * 4.03 * t + 5.3);
    return {static_cast<float>(x), static_cast<float>(y)};
}

Camera* FollowCamera::MainCamera() const { return Camera::Main(GetScene()); }

glm::vec3 FollowCamera::TargetPosition() const {
    // The game frame's own position: the renderer draws the view between game frames
    // as it draws the target, so both move as smoothly.
    return target->GetTransform().Position();
}

// Moves just far enough to bring the aim back to the edge of the dead zone. With a zone 2 wide and
// the view at 0, an aim of 3 gives 2, while 0.5 leaves it at 0.
glm::vec2 FollowCamera::Goal(const glm::vec2& from) const {
    glm::vec3 p = TargetPosition();
    glm::vec2 aim = glm::vec2(p.x, p.y) + offset;
    glm::vec2 half = glm::max(deadZone * 0.5f, glm::vec2(0.0f));
    glm::vec2 goal = from;
    for (int axis = 0; axis < 2; ++axis) {
        if (aim[axis] > from[axis] + half[axis])
            goal[axis] = aim[axis] - half[axis];
        else if (aim[axis] < from[axis] - half[axis])
            goal[axis] = aim[axis] + half[axis];
    }
    return goal;
}

// Keeps the view's edges, not just its centre, inside the bounds: with bounds 0..30 and a half
// width of 10, the centre stays within 10..20. With bounds 0..12 the limits cross (10 > 2), so it
// sits at 6.
glm::vec2 FollowCamera::Bounded(const glm::vec2& centre, const Camera& camera) const {
    if (!useBounds) return centre;
    const glm::vec2 half(camera.HalfWidth(), camera.orthographicSize);
    glm::vec2 out = centre;
    for (int axis = 0; axis < 2; ++axis) {
        float lo = std::min(boundsMin[axis], boundsMax[axis]) + half[axis];
        float hi = std::max(boundsMin[axis], boundsMax[axis]) - half[axis];
        // A level narrower than the view keeps the view centred on it.
        out[axis] = lo > hi ? 0.5f * (boundsMin[axis] + boundsMax[axis]) : std::clamp(out[axis], lo, hi);
    }
    return out;
}

void FollowCamera::Apply(Camera& camera) {
    Transform& t = camera.GetTransform();
    glm::vec3 p = t.Position();
    const float amplitude = EffectiveNoiseAmplitude();
    glm::vec2 shake = amplitude != 0.0f ? amplitude * Noise(noiseTime_) : glm::vec2(0.0f);
    t.SetPosition({base_.x + shake.x, base_.y + shake.y, p.z});
}

// Remembers the strongest amplitude set since the last late frame, so a shake set to 2 and back to
// 0 within one frame is still drawn once.
void FollowCamera::SetNoiseAmplitude(float amplitude) {
    noiseAmplitude = amplitude;
    if (std::abs(amplitude) > std::abs(jolt_)) jolt_ = amplitude;
}

float FollowCamera::EffectiveNoiseAmplitude() const {
    const float drawn = std::abs(jolt_) > std::abs(noiseAmplitude) ? jolt_ : noiseAmplitude;
    const EngineConfig* config = Svc().config;
    return config ? drawn * static_cast<float>(config->Get(Setting::ShakeStrength)) : drawn;
}

void FollowCamera::Snap() {
    Camera* camera = MainCamera();
    if (!camera) return;
    // Must come before Bounded, which reads the camera's size.
    if (orthographicSize > 0.0f) camera->orthographicSize = orthographicSize;
    if (target) {
        glm::vec3 p = TargetPosition();
        base_ = Bounded(glm::vec2(p.x, p.y) + offset, *camera);
    } else {
        glm::vec3 p = camera->GetTransform().Position();
        base_ = Bounded({p.x, p.y}, *camera);
    }
    placed_ = true;
    Apply(*camera);
    // A cut: the view is drawn at its new place at once, not swept across the level.
    camera->GetTransform().SnapDrawing();
}

void FollowCamera::OnFirstFrame() { Snap(); }

void FollowCamera::OnLateFrame() {
    Camera* camera = MainCamera();
    if (!camera) return;
    if (orthographicSize > 0.0f) camera->orthographicSize = orthographicSize;
    // Reached when Snap has not yet found a camera; following then starts from where the camera
    // stands.
    if (!placed_) {
        glm::vec3 p = camera->GetTransform().Position();
        base_ = {p.x, p.y};
        placed_ = true;
    }
    const Time* time = Svc().time;
    const float dt = time ? time->DeltaTime() : 0.0f;
    if (target) {
        glm::vec2 goal = Goal(base_);
        for (int axis = 0; axis < 2; ++axis) {
            // Exponential easing covers the same distance however the time is cut into frames, for
            // a goal at rest: after `damping` seconds about 63% of the gap is closed. Zero or less
            // jumps to the goal and avoids the division.
            if (damping[axis] <= 0.0f)
                base_[axis] = goal[axis];
            else
                base_[axis] += (goal[axis] - base_[axis]) * (1.0f - std::exp(-dt / damping[axis]));
        }
    }
    base_ = Bounded(base_, *camera);
    // Noise runs on real time so a hit-stop (time scale near 0) still shakes.
    if (time) noiseTime_ += static_cast<double>(time->UnscaledDeltaTime()) * noiseFrequency;
    Apply(*camera);
    // Cleared only after Apply has used it.
    jolt_ = 0.0f;
}

}  // namespace engine
