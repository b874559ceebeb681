#pragma once

#include "Image.h"
#include "Palette.h"

#include <cstdint>
#include <vector>

namespace artgen {

/// Landscape brushes shared by the parallax backgrounds and the story pictures.
/// Every brush wraps around the picture's width, so a picture made only of them
/// tiles horizontally without a seam.
namespace scenery {

/// Vertical bands of colour from `y0` to `y1`, blended with ordered dithering.
void Gradient(Image& img, const std::vector<Pal>& bands, int y0, int y1);

/// A mountain or hill range: filled below a wavy crest around `baseY` of height
/// `amplitude`; slopes facing the top-left light get `lit` along the crest.
/// `roughness` 0 gives soft hills, 1 jagged peaks. `periods` = waves per width.
void Ridge(Image& img, Pal fill, Pal lit, double baseY, double amplitude, int periods, double roughness,
           std::uint32_t seed);

/// A fir tree standing at (x, groundY), `height` tall.
void Pine(Image& img, int x, int groundY, int height, Pal body, Pal lit, Pal trunk);
/// A round broadleaf tree.
void Broadleaf(Image& img, int x, int groundY, int height, Pal body, Pal lit, Pal trunk, std::uint32_t seed);

/// Single-pixel stars with a few brighter crosses above `maxY`.
void Stars(Image& img, int count, int maxY, std::uint32_t seed);

/// A filled disc with a soft dithered halo in `halo` out to `haloRadius`.
void Disc(Image& img, double cx, double cy, double r, Pal fill, Pal halo, double haloRadius);

/// A translucent band of mist between y0 and y1, thickest in the middle.
void Mist(Image& img, int y0, int y1, Rgba colour, std::uint32_t seed);

/// Stalactites hanging from the top (`fromTop`) or stalagmites from the bottom.
void Spikes(Image& img, bool fromTop, int count, int maxLength, Pal fill, Pal lit, std::uint32_t seed);

/// Glowing crystal clusters on the ground line `groundY`.
void Crystals(Image& img, int count, int groundY, Pal dark, Pal mid, Pal light, std::uint32_t seed);

/// Leafy clumps: hanging from the top edge or growing from the bottom edge.
void Foliage(Image& img, bool fromTop, int depth, Pal dark, Pal mid, Pal light, std::uint32_t seed);

/// Rays of light fanning from (cx, cy), as translucent wedges.
void Rays(Image& img, double cx, double cy, int count, double length, Rgba colour, double phase);

/// Darkens towards the corners.
void Vignette(Image& img, double strength);

}  // namespace scenery

}  // namespace artgen
