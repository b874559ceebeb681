/*
 * Shakes a camera by writing its noise amplitude. Shake sets the full value at once and starts a
 * timed sequence that later raises `restorehit`; OnFrame turns that flag into one weaker frame and
 * otherwise writes zero.
 */
#include "game/player/CameraShake.h"

#include "engine/core/Log.h"

namespace game {

namespace {
constexpr const char* kShakeSequence = "Shake";
// The after-jolt is this fraction of a full shake.
constexpr float kAfterJoltFactor = 0.2f;
}  // namespace

void CameraShake::Describe(engine::TypeBuilder& t) {
    t.Field("shakeDelay", &CameraShake::shakeDelay);
    t.Field("hitamplytude", &CameraShake::hitamplytude);
    t.Field("virtualCamera", &CameraShake::virtualCamera);
    t.Operation("Shake", &CameraShake::Shake);
}

void CameraShake::OnFirstFrame() {
    restorehit = false;
    // A camera already set is kept; the lookup on this object is only a fallback.
    if (!virtualCamera) virtualCamera.Reset(Object().Get<engine::FollowCamera>());
    noise = virtualCamera;
    if (!noise && Svc().log)
        Svc().log->Warning("CameraShake on \"" + Object().Name() + "\" has no virtual camera to shake");
}

void CameraShake::Shake() {
    // A new shake during the delay cancels the pending after-jolt and restarts the wait.
    StopSequences(kShakeSequence);
    StartSequence(ShakeSequence(), kShakeSequence);
}

engine::Sequence CameraShake::ShakeSequence() {
    SetAmplitude(hitamplytude);
    co_await engine::WaitRealSeconds{shakeDelay};
    restorehit = true;
}

void CameraShake::OnFrame() {
    // With the default amplitude of 2 the after-jolt is 0.4; clearing the flag next makes the
    // following frame write 0.
    SetAmplitude(restorehit ? 0.0f + hitamplytude * kAfterJoltFactor : 0.0f);
    restorehit = false;
}

void CameraShake::SetAmplitude(float amplitude) {
    if (engine::FollowCamera* camera = noise.Get()) camera->SetNoiseAmplitude(amplitude);
}

}  // namespace game
