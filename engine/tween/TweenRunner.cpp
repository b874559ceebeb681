/*
 * Keeps the tweens as shared states in start order and moves their objects on each Update.
 * Cancelling or finishing a tween only clears its running flag, and the next cleanup at the end of
 * Update erases the entry; Clear alone empties the list at once. Handles change the same states,
 * so each step reads the flag again after a callback.
 */
#include "engine/tween/TweenRunner.h"

#include <algorithm>

#include "engine/core/Time.h"

namespace engine {

namespace {
// Frame times are floats: 30 × (1/60 s) may sum to a hair under 0.5 s.
constexpr double kLandingSlack = 1e-6;
}  // namespace

TweenHandle TweenRunner::MoveTo(GameObject& object, const glm::vec3& worldTarget, float durationSeconds, Ease ease,
                                std::function<void(float)> onUpdate, std::function<void()> onComplete) {
    auto s = std::make_shared<detail::TweenState>();
    s->object.Reset(&object);
    s->start = object.GetTransform().Position();
    s->target = worldTarget;
    // A negative or NaN duration becomes 0, which always lands and so never reaches the division
    // by the duration.
    s->duration = durationSeconds > 0.0f ? durationSeconds : 0.0;
    s->ease = ease;
    s->onUpdate = std::move(onUpdate);
    s->onComplete = std::move(onComplete);
    s->startFrame = time_ ? time_->FrameCount() : 0;
    tweens_.push_back(s);
    return TweenHandle(s);
}

void TweenRunner::CancelAll(const GameObject& object) {
    for (auto& s : tweens_)
        if (s->object.Get() == &object) s->running = false;
}

void TweenRunner::Clear() {
    for (auto& s : tweens_) s->running = false;
    tweens_.clear();
}

void TweenRunner::Update(float deltaSeconds) {
    if (deltaSeconds > 0.0f) {
        const std::uint64_t frame = time_ ? time_->FrameCount() : 0;
        // Callbacks may start tweens (appended, first moved next frame), end others or
        // clear the list.
        const std::size_t count = tweens_.size();
        for (std::size_t i = 0; i < count && i < tweens_.size(); ++i) {
            // Holds its own reference, since a callback may clear the list or make it reallocate.
            std::shared_ptr<detail::TweenState> s = tweens_[i];
            if (!s->running || (time_ && s->startFrame == frame)) continue;
            GameObject* object = s->object.Get();
            if (!object || object->IsDestroyPending()) {
                s->running = false;
                continue;
            }
            s->elapsed += deltaSeconds;
            const bool lands = s->elapsed + kLandingSlack >= s->duration;
            const float t = lands ? 1.0f : static_cast<float>(s->elapsed / s->duration);
            s->progress = t;
            // Halfway through a linear move from 0 to 10 this gives 5. Landing takes the target
            // itself, free of rounding.
            const glm::vec3 position = lands ? s->target : s->start + (s->target - s->start) * EaseValue(s->ease, t);
            object->GetTransform().SetPosition(position);
            const std::uint64_t generation = s->generation;
            if (s->onUpdate) s->onUpdate(t);
            // A retarget from the update callback starts a new flight instead of landing.
            if (!lands || !s->running || s->generation != generation) continue;
            // Cleared before the callback, so IsRunning() is already false there and a Retarget
            // from it does nothing.
            s->running = false;
            if (s->onComplete) s->onComplete();
        }
    }
    // Runs at zero delta too, so cancelled tweens are dropped while time is stopped.
    tweens_.erase(std::remove_if(tweens_.begin(), tweens_.end(), [](const auto& s) { return !s->running; }),
                  tweens_.end());
}

std::size_t TweenRunner::Count() const {
    return static_cast<std::size_t>(
        std::count_if(tweens_.begin(), tweens_.end(), [](const auto& s) { return s->running && s->object; }));
}

}  // namespace engine
