/*
 * Moves its object along x each frame to follow a camera, and does nothing while no camera is set.
 */
#include "game/player/FolowCam.h"

#include "engine/core/Log.h"

namespace game {

void FolowCam::Describe(engine::TypeBuilder& t) { t.Field("camera", &FolowCam::camera); }

void FolowCam::OnFirstFrame() {
    if (!camera && Svc().log) Svc().log->Warning("FolowCam on \"" + Object().Name() + "\" has no camera to follow");
}

void FolowCam::OnFrame() {
    engine::Camera* cam = camera.Get();
    if (!cam) return;
    engine::Transform& own = GetTransform();
    glm::vec3 position = own.Position();
    // A camera at x 10 with orthographic size 5 puts the object at x 15.
    position.x = cam->GetTransform().Position().x + cam->OrthographicSize();
    own.SetPosition(position);
}

}  // namespace game
