#pragma once

#include <string>

#include <glm/glm.hpp>

#include "engine/core/TypeRegistry.h"
#include "engine/ui/FontRef.h"
#include "engine/ui/TextAlign.h"
#include "engine/ui/UiGraphic.h"

namespace engine {

/// A text label (the data type "Text"): UTF-8 text in a font at a size, aligned and
/// optionally wrapped inside its UiRect, with an optional outline and drop shadow for
/// legibility over busy backgrounds. Sizes in reference pixels. The rendered text is
/// kept and made again only when the text, font, size or wrap width changes (colour
/// changes are free). Text that does not fit spills over the rect's bottom edge. A
/// missing font is reported once and the label draws nothing.
class UiText : public UiGraphic {
public:
    static void Describe(TypeBuilder& t);
    UiText() { raycastTarget = false; }

    std::string text;
    FontRef font;
    /// Glyph size in reference pixels.
    int fontSize = 32;
    /// Largest glyph size data may ask for (the font renderer allocates by size).
    static constexpr int kMaxFontSize = 1024;
    HorizontalAlign horizontalAlign = HorizontalAlign::Left;
    VerticalAlign verticalAlign = VerticalAlign::Top;
    /// Break lines at the rect's width (lines also break at '\n').
    bool wrap = true;
    /// Outline thickness in reference pixels; 0 = none.
    float outlineWidth = 0.0f;
    Color outlineColor = Color::Black();
    bool shadow = false;
    Color shadowColor{0.0f, 0.0f, 0.0f, 0.5f};
    /// Shadow offset in reference pixels (y up: (2, -2) is down and right).
    glm::vec2 shadowOffset{2.0f, -2.0f};

    void SetText(std::string value) { text = std::move(value); }

    void Draw(const UiDrawContext& context) override;
    void OnDestroyed() override;
};

}  // namespace engine
