#pragma once

#include <vector>

#include <SDL.h>

#include "engine/core/Color.h"

namespace engine {

/// Copies pictures straight into an ARGB8888 surface: nearest-neighbour scaling,
/// flips, rotation about a point, tint and alpha blending, with SDL's conventions
/// (angles clockwise in degrees, flips before the turn). The renderer uses it for
/// its offscreen target, where SDL's own software copies of scaled, blended pictures
/// cost several times more per pixel. Sizes and positions in surface pixels.
class SoftwareBlitter {
public:
    /// `target` must be ARGB8888 and outlive the blitter.
    explicit SoftwareBlitter(SDL_Surface* target) : target_(target) {}

    /// Copies `srcRect` of `src` (ARGB8888) over `dst`, clipped to `clip`.
    /// `centre` is the turning point relative to `dst` (null = the rect's centre).
    void Copy(const SDL_Surface& src, const SDL_Rect& srcRect, const SDL_FRect& dst, const SDL_Rect& clip,
              const Color& tint, bool flipX, bool flipY, double angleDegrees = 0.0, const SDL_FPoint* centre = nullptr);

private:
    struct Tint {
        unsigned r, g, b, a;
        bool plain;
    };
    void CopyAxisAligned(const SDL_Surface& src, const SDL_Rect& s, const SDL_FRect& d, const SDL_Rect& clip,
                         const Tint& tint, bool flipX, bool flipY);
    void CopyRotated(const SDL_Surface& src, const SDL_Rect& s, const SDL_FRect& d, const SDL_Rect& clip,
                     const Tint& tint, bool flipX, bool flipY, double angleDegrees, SDL_FPoint centre);

    SDL_Surface* target_;
    std::vector<int> columns_;
};

}  // namespace engine
