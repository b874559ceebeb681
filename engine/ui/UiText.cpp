/*
 * Exposes a label's fields to data and leaves its rendering to the text cache that the UI system
 * owns, which draws the label and is told when it is destroyed.
 */
#include "engine/ui/UiText.h"

#include "engine/ui/TextCache.h"
#include "engine/ui/UiSystem.h"

namespace engine {

// A font size of 0 is within the declared range; 1025 is outside it.
void UiText::Describe(TypeBuilder& t) {
    t.Field("text", &UiText::text)
        .Field("color", &UiText::color)
        .Field("font", &UiText::font)
        .Field("fontSize", &UiText::fontSize, FieldRange<int>{0, kMaxFontSize})
        .Field("horizontalAlign", &UiText::horizontalAlign)
        .Field("verticalAlign", &UiText::verticalAlign)
        .Field("wrap", &UiText::wrap)
        .Field("outlineWidth", &UiText::outlineWidth)
        .Field("outlineColor", &UiText::outlineColor)
        .Field("shadow", &UiText::shadow)
        .Field("shadowColor", &UiText::shadowColor)
        .Field("shadowOffset", &UiText::shadowOffset)
        .Field("raycastTarget", &UiText::raycastTarget)
        .Operation("SetText", &UiText::SetText);
}

// With no UI system in the context, nothing is drawn.
void UiText::Draw(const UiDrawContext& context) {
    if (context.ui) context.ui->Texts().Draw(context, *this);
}

// The UI service can be null here, and then there is no cache to tell.
void UiText::OnDestroyed() {
    if (UiSystem* ui = Svc().ui) ui->Texts().Forget(*this);
}

}  // namespace engine
