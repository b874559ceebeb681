#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Selectable.h"

namespace engine {
class Input;
}

namespace game {

/// A panel over a menu or the game that keyboard and gamepad players can use and
/// leave: opening it gives the focus to `firstSelected` when the player last used
/// keys or a pad, and Esc, the pad's B or its Back close it; closing it gives the
/// focus back to the control that had it when the panel opened (the button that
/// opened it), so the player carries on where they were. Its object is the panel
/// (shown and hidden with it); give it a Canvas of its own with a high sort order so
/// the focus stays inside while it is open.
class ModalPanel : public engine::Behaviour {
public:
    /// Where the focus starts when the panel opens.
    engine::Ref<engine::Selectable> firstSelected;
    /// Called after the panel has closed (to show the menu it was opened from again).
    engine::CallList onClosed;

    static void Describe(engine::TypeBuilder& t);

    void Open();
    void Close();
    bool IsOpen() const { return Object().ActiveInHierarchy(); }

    /// True while any modal panel of `scene` is open.
    static bool AnyOpen(const engine::Scene& scene);
    /// Esc, the pad's B or Back went down this frame.
    static bool BackPressed(const engine::Input& in);

    void OnEnabled() override;
    void OnDisabled() override;
    void OnDestroyed() override;
    void OnFrame() override;

protected:
    static void DescribeCommon(engine::TypeBuilder& t);
    /// True while the panel uses the back keys itself (a rebinding in progress).
    virtual bool HoldsBack() const { return false; }
    /// Runs when the panel is shown and when it is hidden.
    virtual void Shown() {}
    virtual void Hidden() {}

private:
    void Forget();

    std::uint64_t openedFrame_ = 0;
    // The control that had the focus when the panel opened.
    engine::Ref<engine::Selectable> openedFrom_;
    // The panels open right now, of every scene: the pause control asks each frame,
    // and a search through all of a level's behaviours cost a quarter of its frame.
    static std::vector<const ModalPanel*> open_;
};

}  // namespace game
