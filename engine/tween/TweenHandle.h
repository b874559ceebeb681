#pragma once

#include <memory>

#include <glm/glm.hpp>

namespace engine {

namespace detail {
struct TweenState;
}

/// The starter's view of one running tween. Copyable and cheap; every call is
/// harmless once the tween has ended, was cancelled, or its runner is gone.
class TweenHandle {
public:
    TweenHandle() = default;

    /// True until the tween completes, is cancelled, or its object is destroyed.
    bool IsRunning() const;
    /// Stops the tween where it is; no further update or completion callback.
    void Cancel();
    /// Aims the tween at a new world target (world units): it starts again from the
    /// object's current position and runs its full duration again.
    void Retarget(const glm::vec3& worldTarget);
    /// The current world target (world units); zero for an empty handle.
    glm::vec3 Target() const;
    /// Normalised time of the last update, 0..1.
    float Progress() const;

private:
    friend class TweenRunner;
    explicit TweenHandle(const std::shared_ptr<detail::TweenState>& state) : state_(state) {}
    std::weak_ptr<detail::TweenState> state_;
};

}  // namespace engine
