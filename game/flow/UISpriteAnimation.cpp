#include "game/flow/UISpriteAnimation.h"

#include "engine/ui/UiImage.h"

namespace game {

void UISpriteAnimation::Describe(engine::TypeBuilder& t) {
    t.Field("m_Image", &UISpriteAnimation::m_Image)
        .Field("m_SpriteArray", &UISpriteAnimation::m_SpriteArray)
        .Field("m_Speed", &UISpriteAnimation::m_Speed)
        .Field("m_IndexSprite", &UISpriteAnimation::m_IndexSprite)
        .Field("IsDone", &UISpriteAnimation::IsDone)
        .Operation("Func_PlayUIAnim", &UISpriteAnimation::Func_PlayUIAnim)
        .Operation("Func_StopUIAnim", &UISpriteAnimation::Func_StopUIAnim);
}

void UISpriteAnimation::OnEnabled() { Func_PlayUIAnim(); }

void UISpriteAnimation::Func_PlayUIAnim() {
    IsDone = false;
    StartSequence(PlayAnimUI(), "PlayAnimUI");
}

void UISpriteAnimation::Func_StopUIAnim() { IsDone = true; }

engine::Sequence UISpriteAnimation::PlayAnimUI() {
    // Each pass is one animation step; the step that sees IsDone still shows its frame.
    do {
        co_await engine::WaitSeconds{m_Speed};
        if (m_IndexSprite < 0 || m_IndexSprite >= static_cast<int>(m_SpriteArray.size())) m_IndexSprite = 0;
        // Without frames there is nothing to show and the chain ends.
        if (m_SpriteArray.empty()) co_return;
        if (engine::UiImage* image = m_Image.Get()) image->sprite = m_SpriteArray[m_IndexSprite];
        ++m_IndexSprite;
    } while (!IsDone);
}

}  // namespace game
