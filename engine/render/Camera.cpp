#include "engine/render/Camera.h"

#include "engine/core/Scene.h"
#include "engine/render/Renderer.h"

namespace engine {

float Camera::HalfWidth() const {
    return orthographicSize * static_cast<float>(Renderer::kViewWidth) / static_cast<float>(Renderer::kViewHeight);
}

Camera* Camera::Main(Scene& scene) {
    // Asked for several times a frame: the first tagged object nearly always carries
    // the camera, and then the rest of the scene need not be listed.
    if (GameObject* first = scene.FindWithTag("MainCamera"))
        if (Camera* c = first->Get<Camera>(); c && c->IsLive()) return c;
    for (GameObject* o : scene.FindAllWithTag("MainCamera"))
        if (Camera* c = o->Get<Camera>(); c && c->IsLive()) return c;
    for (Camera* c : scene.FindBehaviours<Camera>())
        if (c->IsLive()) return c;
    return nullptr;
}

}  // namespace engine
