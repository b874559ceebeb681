#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Ref.h"

namespace game {

/// The camera's "moved horizontally" callback list. Each handler is held with its
/// subscriber's liveness, so a subscriber destroyed without unsubscribing is
/// skipped instead of called.
class ParallaxCameraDelegate {
public:
    /// `deltaMovement`: old x minus new x, world units (negative when the camera
    /// moved right).
    using Handler = std::function<void(float deltaMovement)>;

    void Subscribe(const engine::Tracked& subscriber, Handler handler);
    /// Removes the subscriber's last handler; nothing if it has none.
    void Unsubscribe(const engine::Tracked& subscriber);
    /// Calls every live handler in subscription order, on the list as it stood.
    void Invoke(float deltaMovement) const;
    bool Empty() const;

private:
    struct Entry {
        const engine::Tracked* subscriber;
        std::shared_ptr<engine::Liveness> life;
        Handler handler;
    };
    std::vector<Entry> entries_;
};

}  // namespace game
