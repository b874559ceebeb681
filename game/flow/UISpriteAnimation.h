#pragma once

#include <vector>

#include "engine/assets/AssetRefs.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Sequence.h"
#include "engine/core/TypeRegistry.h"

namespace engine {
class UiImage;
}

namespace game {

/// Frame-by-frame animation of a user-interface image: shows the frames in order,
/// one every `m_Speed` scaled seconds, over and over until stopped.
class UISpriteAnimation : public engine::Behaviour {
public:
    engine::Ref<engine::UiImage> m_Image;
    std::vector<engine::SpriteRef> m_SpriteArray;
    /// Seconds per frame.
    float m_Speed = 0.02f;
    /// Index of the next frame to show.
    int m_IndexSprite = 0;
    /// When true, the animation stops after its current step.
    bool IsDone = false;

    static void Describe(engine::TypeBuilder& t);

    /// Starts a chain of steps (a second one if one is running already).
    void Func_PlayUIAnim();
    /// Lets the running chain end after the step it is waiting in.
    void Func_StopUIAnim();

    void OnEnabled() override;

private:
    engine::Sequence PlayAnimUI();
};

}  // namespace game
