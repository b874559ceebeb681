#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TweenHandle.h"

namespace engine {

class Time;

namespace detail {
struct TweenState {
    Ref<GameObject> object;
    glm::vec3 start{0.0f};
    glm::vec3 target{0.0f};
    double duration = 0.0;
    double elapsed = 0.0;
    float progress = 0.0f;
    Ease ease = Ease::Linear;
    std::function<void(float)> onUpdate;
    std::function<void()> onComplete;
    std::uint64_t startFrame = 0;
    std::uint64_t generation = 0;
    bool running = true;
};
}  // namespace detail

/// Moves objects' world positions towards targets over time (the world's tweens).
///
/// The world advances every tween once a frame by the scaled frame time, after the
/// timed sequences and before the animation controllers and OnLateFrame. A tween
/// started during a frame first moves in the next frame's update, so one of
/// duration d completes on the update in which its accumulated frame time reaches d:
/// 30 frames of 1/60 s for 0.5 s. Each update sets the object's world position
/// (world units) to start + (target − start) × ease(t), with t the normalised time;
/// the last update sets exactly the target. Callbacks run inside the update, on the
/// main thread; they may start, cancel or retarget tweens. A tween whose object was
/// destroyed, or is to be destroyed at the end of the frame, stops silently (no
/// callback). Several tweens may move one object at
/// once; each writes the position in start order.
class TweenRunner {
public:
    /// `time` (may be null) tells the runner which frame a tween was started in.
    explicit TweenRunner(const Time* time = nullptr) : time_(time) {}
    TweenRunner(const TweenRunner&) = delete;
    TweenRunner& operator=(const TweenRunner&) = delete;

    /// Moves `object`'s world position from where it is now to `worldTarget` (world
    /// units) over `durationSeconds` of scaled time (0 or less: lands on the next
    /// update). `onUpdate(t)` runs after each position change with the normalised
    /// time t (0..1]; `onComplete` runs once, after the update that lands.
    TweenHandle MoveTo(GameObject& object, const glm::vec3& worldTarget, float durationSeconds,
                       Ease ease = Ease::Linear, std::function<void(float t)> onUpdate = {},
                       std::function<void()> onComplete = {});

    /// Cancels every running tween of `object` (no callbacks).
    void CancelAll(const GameObject& object);
    /// Cancels every tween.
    void Clear();

    /// Advances every tween by `deltaSeconds` of scaled time. Nothing moves while it
    /// is 0 (time scale 0).
    void Update(float deltaSeconds);

    /// Tweens still running.
    std::size_t Count() const;

private:
    const Time* time_;
    std::vector<std::shared_ptr<detail::TweenState>> tweens_;
};

}  // namespace engine
