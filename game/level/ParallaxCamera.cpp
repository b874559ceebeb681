/*
 * Compares the camera's world x with the stored one each frame and reports old minus new, so
 * moving from 10 to 12 sends -2.
 */
#include "game/level/ParallaxCamera.h"

namespace game {

void ParallaxCamera::Describe(engine::TypeBuilder&) {}

void ParallaxCamera::OnFirstFrame() { oldPosition = GetTransform().Position().x; }

void ParallaxCamera::OnFrame() {
    const float x = GetTransform().Position().x;
    if (x == oldPosition) return;
    onCameraTranslate.Invoke(oldPosition - x);
    oldPosition = x;
}

}  // namespace game
