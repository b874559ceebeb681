#include "game/hazards/ScaleObject.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "game/player/PlayerMovement.h"

namespace game {

void ScaleObject::Describe(engine::TypeBuilder& t) {
    t.Field("scaleUpDuration", &ScaleObject::scaleUpDuration);
    t.Field("scaleDownDuration", &ScaleObject::scaleDownDuration);
    t.Field("waitTime", &ScaleObject::waitTime);
    t.Field("initialScale", &ScaleObject::initialScale);
    t.Field("targetScale", &ScaleObject::targetScale);
    t.Field("timer", &ScaleObject::timer);
    t.Field("scalingUp", &ScaleObject::scalingUp);
    t.Field("waiting", &ScaleObject::waiting);
}

void ScaleObject::OnEnabled() {
    // Switching the object off during a hold dropped the pending wait; pick the
    // pulse up again where it stopped rather than freezing it for good.
    if (waiting) StartSequence(WaitBeforeNextPhase(), "WaitBeforeNextPhase");
}

void ScaleObject::OnFirstFrame() {
    initialScale = glm::vec3(0.1f);
    targetScale = glm::vec3(1.0f);
    timer = 0.0f;
    GetTransform().SetLocalScale(initialScale);
}

void ScaleObject::OnFrame() {
    if (waiting) return;
    timer += Svc().time ? Svc().time->DeltaTime() : 0.0f;
    const float duration = scalingUp ? scaleUpDuration : scaleDownDuration;
    // A zero-length phase jumps straight to its end size instead of dividing by 0.
    const float t = duration > 0.0f ? std::clamp(timer / duration, 0.0f, 1.0f) : 1.0f;
    if (scalingUp)
        GetTransform().SetLocalScale(initialScale + (targetScale - initialScale) * t);
    else
        GetTransform().SetLocalScale(targetScale + (initialScale - targetScale) * t);
    if (timer >= duration) {
        timer = 0.0f;
        scalingUp = !scalingUp;
        waiting = true;
        StartSequence(WaitBeforeNextPhase(), "WaitBeforeNextPhase");
    }
}

engine::Sequence ScaleObject::WaitBeforeNextPhase() {
    co_await engine::WaitSeconds{waitTime};
    waiting = false;
}

void ScaleObject::OnTriggerEntered(engine::Collider& other) {
    if (PlayerMovement* player = other.Object().Get<PlayerMovement>()) {
        player->Damage();
        player->StopTime();
        return;
    }
    other.Object().SetActive(false);
}

}  // namespace game
