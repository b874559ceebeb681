/*
 * Links one camera to the layers under this object: the first frame finds the camera, subscribes
 * Move to its movement callback and collects the layers. From then on each callback runs Move,
 * which hands the delta to every layer still alive. A layer child added later is not moved until
 * SetLayers runs again.
 */
#include "game/level/ParallaxBackground.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "game/level/ParallaxCamera.h"
#include "game/level/ParallaxLayer.h"

namespace game {

void ParallaxBackground::Describe(engine::TypeBuilder& t) {
    t.Field("parallaxCamera", &ParallaxBackground::parallaxCamera);
    t.Operation("SetLayers", &ParallaxBackground::SetLayers);
    t.Operation("Move", &ParallaxBackground::Move);
}

void ParallaxBackground::OnFirstFrame() {
    if (!parallaxCamera)
        if (engine::Camera* main = engine::Camera::Main(GetScene()))
            parallaxCamera.Reset(main->Object().Get<ParallaxCamera>());
    if (ParallaxCamera* camera = parallaxCamera.Get())
        camera->onCameraTranslate.Subscribe(*this, [this](float delta) { Move(delta); });
    SetLayers();
}

void ParallaxBackground::OnDestroyed() {
    if (ParallaxCamera* camera = parallaxCamera.Get()) camera->onCameraTranslate.Unsubscribe(*this);
}

void ParallaxBackground::SetLayers() {
    parallaxLayers.clear();
    const engine::Transform& self = GetTransform();
    for (std::size_t i = 0; i < self.ChildCount(); ++i) {
        engine::GameObject& child = self.Child(i)->Object();
        ParallaxLayer* layer = child.Get<ParallaxLayer>();
        if (!layer) continue;
        // The index counts all children, so layer, other, layer gives "Layer-0" and "Layer-2".
        child.SetName("Layer-" + std::to_string(i));
        parallaxLayers.emplace_back(layer);
    }
}

void ParallaxBackground::Move(float delta) {
    // Iterates over a copy, so a SetLayers call during the loop cannot invalidate it.
    const std::vector<engine::Ref<ParallaxLayer>> layers = parallaxLayers;
    for (const auto& layer : layers)
        if (ParallaxLayer* l = layer.Get()) l->Move(delta);
}

}  // namespace game
