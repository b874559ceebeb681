#pragma once

#include "engine/assets/AssetRefs.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/UiGraphic.h"

namespace engine {

/// A picture filling its UiRect (the data type "Image"): a sprite, tinted by its
/// colour, or a plain colour block without one. A sprite with borders is drawn as a
/// 9-slice (corners keep their size, one sprite pixel per reference pixel) unless
/// `sliced` is off. `fillAmount` below 1 shows only that share of it from the left
/// (bars); `preserveAspect` fits the sprite's proportions inside the rect, centred.
class UiImage : public UiGraphic {
public:
    static void Describe(TypeBuilder& t);

    SpriteRef sprite;
    bool sliced = true;
    /// Share shown from the left edge, 0..1.
    float fillAmount = 1.0f;
    bool preserveAspect = false;

    void SetFillAmount(float amount);
    void Draw(const UiDrawContext& context) override;
};

}  // namespace engine
