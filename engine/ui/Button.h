#pragma once

#include "engine/core/TypeRegistry.h"
#include "engine/ui/Selectable.h"

namespace engine {

/// A button whose pointer-down, pointer-up and click call operations bound in the
/// scene data, at once, in the frame's event step.
///
/// Each pointer (the mouse, each finger) acts on its own, so several buttons can be
/// held at once (run and jump together). Pointer-down fires when a pointer goes down
/// on it while it is interactable; pointer-up fires when that same pointer goes up,
/// wherever it is then, even if the button has meanwhile been switched off or hidden
/// (a held control never sticks); a click is a down and an up on the button while it
/// stays interactable. Enter, Space or the pad's A click the focused button.
class Button : public Selectable {
public:
    static void Describe(TypeBuilder& t);

    CallList onPointerDown;
    CallList onPointerUp;
    CallList onClick;

    /// Calls the click bindings, if the button is live and interactable.
    void Click();

    void PointerDown(std::int64_t pointer, glm::vec2 viewPosition) override;
    void PointerUp(std::int64_t pointer, glm::vec2 viewPosition, bool click) override;
    void Submit() override { Click(); }
};

}  // namespace engine
