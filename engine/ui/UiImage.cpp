/*
 * Draws a plain block, a 9-slice or a simple sprite into the element's rect, in that order of
 * choice. The aspect fit comes before the fill, so a partial fill is a share of the fitted picture
 * and not of the whole rect.
 */
#include "engine/ui/UiImage.h"

#include <algorithm>
#include <cmath>

#include "engine/assets/Atlas.h"
#include "engine/render/Renderer.h"

namespace engine {

void UiImage::Describe(TypeBuilder& t) {
    t.Field("sprite", &UiImage::sprite)
        .Field("color", &UiImage::color)
        .Field("sliced", &UiImage::sliced)
        .Field("fillAmount", &UiImage::fillAmount)
        .Field("preserveAspect", &UiImage::preserveAspect)
        .Field("raycastTarget", &UiImage::raycastTarget)
        .Operation("SetFillAmount", &UiImage::SetFillAmount);
}

void UiImage::SetFillAmount(float amount) { fillAmount = std::clamp(amount, 0.0f, 1.0f); }

void UiImage::Draw(const UiDrawContext& context) {
    if (!context.target || !context.renderer) return;
    const Color c = DrawColor();
    // Clamped again because the field can be set without SetFillAmount.
    const float fill = std::clamp(fillAmount, 0.0f, 1.0f);
    if (c.a <= 0.0f || fill <= 0.0f) return;
    SDL_FRect dst = context.rect;
    const Sprite* s = sprite.sprite;
    if (!s) {
        dst.w *= fill;
        context.renderer->FillRect(context.target, dst, c);
        return;
    }
    if (preserveAspect && s->w > 0 && s->h > 0 && dst.w > 0.0f && dst.h > 0.0f) {
        // A 64×32 sprite in a 100×100 rect has aspect 2, so it takes the full width, gets height
        // 50 and moves down by 25.
        const float aspect = static_cast<float>(s->w) / static_cast<float>(s->h);
        if (dst.w / dst.h > aspect) {
            const float w = dst.h * aspect;
            dst.x += (dst.w - w) * 0.5f;
            dst.w = w;
        } else {
            const float h = dst.w / aspect;
            dst.y += (dst.h - h) * 0.5f;
            dst.h = h;
        }
    }
    if (sliced && s->HasBorder()) {
        // The box narrows but the whole sprite is passed on, so the right border is not cut off.
        dst.w *= fill;
        context.renderer->DrawNineSlice(context.target, *s, dst, c, context.scale.x);
        return;
    }
    if (fill < 1.0f) {
        Sprite part = *s;
        // Cuts a copy, leaving the shared sprite intact. Width 10 at fill 0.25 rounds to 3 source
        // pixels, and the box then shrinks by 3/10, not 0.25, so the pixels are not stretched.
        part.w = static_cast<int>(std::lround(s->w * fill));
        // Less than half a source pixel shows nothing; this also stops a zero-width sprite before
        // the division.
        if (part.w <= 0) return;
        dst.w *= static_cast<float>(part.w) / static_cast<float>(s->w);
        context.renderer->DrawSprite(context.target, part, dst, c);
        return;
    }
    context.renderer->DrawSprite(context.target, *s, dst, c);
}

}  // namespace engine
