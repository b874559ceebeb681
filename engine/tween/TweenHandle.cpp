/*
 * Reaches the runner's tween state through a weak pointer locked for the length of each call, so a
 * handle never keeps a finished tween alive.
 */
#include "engine/tween/TweenHandle.h"

#include "engine/tween/TweenRunner.h"

namespace engine {

bool TweenHandle::IsRunning() const {
    auto s = state_.lock();
    return s && s->running && s->object;
}

void TweenHandle::Cancel() {
    if (auto s = state_.lock()) s->running = false;
}

void TweenHandle::Retarget(const glm::vec3& worldTarget) {
    auto s = state_.lock();
    if (!s || !s->running) return;
    GameObject* o = s->object.Get();
    if (!o) return;
    s->start = o->GetTransform().Position();
    s->target = worldTarget;
    s->elapsed = 0.0;
    s->progress = 0.0f;
    // Lets an Update that is inside this tween's callback see that a new flight began.
    ++s->generation;
}

glm::vec3 TweenHandle::Target() const {
    auto s = state_.lock();
    return s ? s->target : glm::vec3(0.0f);
}

float TweenHandle::Progress() const {
    auto s = state_.lock();
    return s ? s->progress : 0.0f;
}

}  // namespace engine
