#pragma once

#include "engine/assets/AssetRefs.h"
#include "engine/core/Behaviour.h"
#include "engine/core/TypeRegistry.h"

namespace engine {

/// Swaps a character's whole sprite set: SetSkin gives every SpriteRenderer and
/// Animator at or below its object the skin atlas instead of the one they used.
/// Skin atlases share sprite names ("hero_ember" → "hero_frost"); animators play
/// the skin's clip of the same name if it has one, else the old clip with each
/// frame taken from the skin.
class SkinLibrary : public Behaviour {
public:
    /// The skin applied when the object is created; none = keep the sprites as set.
    AtlasRef skin;

    static void Describe(TypeBuilder& t);

    void SetSkin(const AtlasRef& asset);
    void SetSkin(const Atlas* atlas);
    const Atlas* CurrentSkin() const { return skin.atlas; }

    void OnCreated() override;
};

}  // namespace engine
