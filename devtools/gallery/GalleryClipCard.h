#pragma once

#include <SDL.h>

#include "engine/core/TypeRegistry.h"
#include "engine/render/Drawable.h"

namespace engine {
struct Clip;
}

namespace gallery {

/// The frame strip under an animation on a gallery page: one cell per frame, the
/// frame on screen lit, frames that carry clip events marked. The animator on the same
/// object calls FlashEvent when it fires an event, so the mark flashes as the game
/// would receive it.
class GalleryClipCard : public engine::Drawable {
public:
    static void Describe(engine::TypeBuilder& t);

    GalleryClipCard();

    /// The clip shown and the strip's place in view pixels.
    void Show(const engine::Clip& clip, const SDL_FRect& strip);
    const engine::Clip* ShownClip() const { return clip_; }

    /// Frame index on screen now (0 before the animator has run).
    int CurrentFrame() const;
    /// How many event calls the animator made so far.
    int EventsFired() const { return fired_; }

    void FlashEvent();

    void Draw(engine::Renderer& renderer, SDL_Renderer* target) override;

private:
    const engine::Clip* clip_ = nullptr;
    SDL_FRect strip_{0.0f, 0.0f, 0.0f, 0.0f};
    /// Game time of the last event call, s.
    double flashedAt_ = -1.0;
    int flashedFrame_ = -1;
    int fired_ = 0;
};

}  // namespace gallery
