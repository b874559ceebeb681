#pragma once

#include <cstdint>

#include <glm/glm.hpp>

#include "engine/core/Behaviour.h"
#include "engine/core/Color.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/UiGraphic.h"

namespace engine {

/// A direction of keyboard or gamepad focus movement.
enum class NavDirection { None, Up, Down, Left, Right };

/// A UI element that pointers and the focus act on (buttons, sliders). Its target
/// graphic (by default the graphic on its own object) is tinted by its state:
/// disabled when not interactable, pressed while a pointer holds it, highlighted
/// while the mouse is over it or it has the focus, normal otherwise.
class Selectable : public Behaviour {
public:
    enum class State { Normal, Highlighted, Pressed, Disabled };

    /// Off: pointers and the focus pass it by and it draws disabled.
    bool interactable = true;
    /// Reachable by keyboard and gamepad focus (on-screen game controls turn it off).
    bool navigable = true;
    /// Only fingers press it; a mouse click there presses nothing (on-screen game
    /// controls, which are hidden for mouse players).
    bool touchOnly = false;
    Ref<UiGraphic> targetGraphic;
    Color normalColor = Color::White();
    Color highlightedColor{0.96f, 0.96f, 0.96f, 1.0f};
    Color pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

    void SetInteractable(bool on) { interactable = on; }
    /// Held by at least one pointer now.
    bool IsHeld() const { return holds_ > 0; }
    int HoldCount() const { return holds_; }
    /// Live and interactable: pointers and focus may act on it.
    bool Usable() const { return interactable && IsLive(); }
    /// The graphic its state tints (its target graphic, else the one on its object).
    UiGraphic* Graphic() const;
    State StateFor(bool highlighted) const;

    // ---- engine use (UiSystem) ----
    /// A pointer went down on it (it was usable).
    virtual void PointerDown(std::int64_t pointer, glm::vec2 viewPosition) { (void)pointer, (void)viewPosition; }
    /// The pointer that went down on it went up; `click` when that happened over it
    /// and it is still usable.
    virtual void PointerUp(std::int64_t pointer, glm::vec2 viewPosition, bool click) {
        (void)pointer, (void)viewPosition, (void)click;
    }
    /// The pointer holding it moved.
    virtual void PointerDrag(std::int64_t pointer, glm::vec2 viewPosition) { (void)pointer, (void)viewPosition; }
    /// Enter, Space or the pad's A while it has the focus.
    virtual void Submit() {}
    /// A focus move while it has the focus; true when it used the move itself.
    virtual bool Navigate(NavDirection direction) {
        (void)direction;
        return false;
    }
    /// Called once per layout (keeps derived visuals in step with fields).
    virtual void Refresh() {}
    void AddHold(int delta) { holds_ += delta; }
    void ApplyTint(bool highlighted);

protected:
    /// The fields every selectable shares.
    static void DescribeCommon(TypeBuilder& t);

private:
    int holds_ = 0;
};

}  // namespace engine
