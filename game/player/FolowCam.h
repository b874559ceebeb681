#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/Camera.h"

namespace game {

/// Keeps its object beside the camera horizontally: at the view centre's x plus
/// the camera's orthographic size (world units), its own height and depth untouched.
class FolowCam : public engine::Behaviour {
public:
    engine::Ref<engine::Camera> camera;

    static void Describe(engine::TypeBuilder& t);

    void OnFirstFrame() override;
    void OnFrame() override;
};

}  // namespace game
