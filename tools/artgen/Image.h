#pragma once

#include "Rgba.h"

#include <vector>

namespace artgen {

/// An RGBA picture in memory, row 0 at the top. Out-of-range reads give transparent
/// black and out-of-range writes are dropped, so drawing code can run past the edges.
class Image {
public:
    Image() = default;
    Image(int width, int height, Rgba fill = {});

    int Width() const { return width_; }
    int Height() const { return height_; }
    bool Contains(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }

    Rgba Get(int x, int y) const;
    /// Reads with the x coordinate wrapped around the width (for tiling pictures).
    Rgba GetWrapped(int x, int y) const;
    void Set(int x, int y, Rgba c);
    /// Source-over compositing of `c` onto the pixel.
    void Blend(int x, int y, Rgba c);
    /// Blend with x wrapped around the width.
    void BlendWrapped(int x, int y, Rgba c);

    void Fill(Rgba c);
    void FillRect(int x, int y, int w, int h, Rgba c);
    /// Source-over of `src` with its top-left corner at (x, y).
    void Draw(const Image& src, int x, int y);
    /// Copies `src` exactly (alpha included) with its top-left corner at (x, y).
    void Copy(const Image& src, int x, int y);

    Image Crop(int x, int y, int w, int h) const;
    /// Nearest-neighbour enlargement by a whole factor: keeps pixel art crisp.
    Image Scaled(int factor) const;
    Image FlippedX() const;

    /// Smallest rectangle holding every non-transparent pixel; (0,0,0,0) if none.
    void OpaqueBounds(int& x, int& y, int& w, int& h) const;

    const std::vector<Rgba>& Pixels() const { return pixels_; }

private:
    int width_ = 0;
    int height_ = 0;
    std::vector<Rgba> pixels_;
};

/// Source-over of one straight-alpha colour onto another.
Rgba Over(Rgba dst, Rgba src);

}  // namespace artgen
