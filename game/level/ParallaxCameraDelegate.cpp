/*
 * Keeps handlers in subscription order and calls those whose subscriber is still alive; entries of
 * dead subscribers stay stored but are passed over.
 */
#include "game/level/ParallaxCameraDelegate.h"

#include <algorithm>

namespace game {

void ParallaxCameraDelegate::Subscribe(const engine::Tracked& subscriber, Handler handler) {
    entries_.push_back({&subscriber, subscriber.LifeToken(), std::move(handler)});
}

void ParallaxCameraDelegate::Unsubscribe(const engine::Tracked& subscriber) {
    auto it = std::find_if(entries_.rbegin(), entries_.rend(),
                           [&](const Entry& e) { return e.subscriber == &subscriber; });
    // Stepping once before base() turns the reverse iterator into a forward one to the same entry.
    if (it != entries_.rend()) entries_.erase(std::next(it).base());
}

void ParallaxCameraDelegate::Invoke(float deltaMovement) const {
    // The copy lets a handler subscribe or unsubscribe without invalidating this loop.
    const std::vector<Entry> snapshot = entries_;
    for (const Entry& e : snapshot)
        if (e.life && e.life->alive && e.handler) e.handler(deltaMovement);
}

bool ParallaxCameraDelegate::Empty() const {
    return std::none_of(entries_.begin(), entries_.end(), [](const Entry& e) { return e.life && e.life->alive; });
}

}  // namespace game
