#pragma once

#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiImage.h"

namespace engine {

/// A horizontal bar showing a value from 0 to 1 (a loading bar, a volume control).
/// Its `fill` image shows the value as its fill amount. While interactable a
/// pointer sets the value where it presses and drags across the slider's rect, and
/// with the focus Left and Right step it by `keyStep`. Every change of the value
/// calls `onValueChanged`; a bound operation that takes a number and has no
/// argument in the data receives the new value.
class Slider : public Selectable {
public:
    static void Describe(TypeBuilder& t);

    Ref<UiImage> fill;
    float keyStep = 0.1f;
    CallList onValueChanged;

    float Value() const { return value_; }
    /// Clamps to 0..1; a change updates the fill and calls onValueChanged.
    void SetValue(float value);

    void OnCreated() override { Refresh(); }
    void Refresh() override;
    void PointerDown(std::int64_t pointer, glm::vec2 viewPosition) override;
    void PointerDrag(std::int64_t pointer, glm::vec2 viewPosition) override;
    bool Navigate(NavDirection direction) override;

private:
    void SetFromView(glm::vec2 viewPosition);
    void NotifyChanged();

    float value_ = 0.0f;
};

}  // namespace engine
