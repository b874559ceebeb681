/*
 * Stores the pixels row by row in one vector and builds the drawing operations on a few
 * bounds-checked accessors. Get and Set handle the edges, Blend composites through Over, and the
 * wrapped forms fold x into the width first. FillRect and Draw composite, while Copy, Crop and
 * FlippedX move pixels unchanged.
 */
#include "Image.h"

#include <algorithm>

namespace artgen {

// Negative sizes become 0. The vector is sized from the members, which are declared before it and
// so are already clamped.
Image::Image(int width, int height, Rgba fill)
    : width_(std::max(width, 0)),
      height_(std::max(height, 0)),
      pixels_(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_), fill) {}

Rgba Image::Get(int x, int y) const {
    if (!Contains(x, y)) {
        return {};
    }
    return pixels_[static_cast<std::size_t>(y) * width_ + x];
}

Rgba Image::GetWrapped(int x, int y) const {
    if (width_ == 0) {
        return {};
    }
    // C++ remainders keep the sign, so the width is added back: at width 8, x = -1 gives -1, then
    // 7.
    return Get(((x % width_) + width_) % width_, y);
}

void Image::Set(int x, int y, Rgba c) {
    if (Contains(x, y)) {
        pixels_[static_cast<std::size_t>(y) * width_ + x] = c;
    }
}

Rgba Over(Rgba dst, Rgba src) {
    if (src.a == 255 || dst.a == 0) {
        return src.a == 0 ? dst : src;
    }
    if (src.a == 0) {
        return dst;
    }
    // Here src.a is 1 to 254, so `oa` can't be zero. Alpha 128 over an opaque pixel gives da = 127
    // and oa = 255; the colours are weighted by `sa` and `da`, and `oa / 2` rounds to nearest.
    const int sa = src.a;
    const int da = dst.a * (255 - sa) / 255;
    const int oa = sa + da;
    auto mix = [&](int s, int d) { return static_cast<std::uint8_t>((s * sa + d * da + oa / 2) / oa); };
    return {mix(src.r, dst.r), mix(src.g, dst.g), mix(src.b, dst.b), static_cast<std::uint8_t>(oa)};
}

void Image::Blend(int x, int y, Rgba c) {
    if (Contains(x, y)) {
        Rgba& d = pixels_[static_cast<std::size_t>(y) * width_ + x];
        d = Over(d, c);
    }
}

void Image::BlendWrapped(int x, int y, Rgba c) {
    if (width_ > 0) {
        Blend(((x % width_) + width_) % width_, y, c);
    }
}

void Image::Fill(Rgba c) { std::fill(pixels_.begin(), pixels_.end(), c); }

void Image::FillRect(int x, int y, int w, int h, Rgba c) {
    for (int j = y; j < y + h; ++j) {
        for (int i = x; i < x + w; ++i) {
            Blend(i, j, c);
        }
    }
}

void Image::Draw(const Image& src, int x, int y) {
    for (int j = 0; j < src.height_; ++j) {
        for (int i = 0; i < src.width_; ++i) {
            Blend(x + i, y + j, src.Get(i, j));
        }
    }
}

void Image::Copy(const Image& src, int x, int y) {
    for (int j = 0; j < src.height_; ++j) {
        for (int i = 0; i < src.width_; ++i) {
            Set(x + i, y + j, src.Get(i, j));
        }
    }
}

Image Image::Crop(int x, int y, int w, int h) const {
    Image out(w, h);
    for (int j = 0; j < h; ++j) {
        for (int i = 0; i < w; ++i) {
            out.Set(i, j, Get(x + i, y + j));
        }
    }
    return out;
}

Image Image::Scaled(int factor) const {
    // A factor of zero or less makes an empty picture, so the divisions below never run.
    Image out(width_ * factor, height_ * factor);
    for (int j = 0; j < out.height_; ++j) {
        for (int i = 0; i < out.width_; ++i) {
            out.pixels_[static_cast<std::size_t>(j) * out.width_ + i] = Get(i / factor, j / factor);
        }
    }
    return out;
}

Image Image::FlippedX() const {
    Image out(width_, height_);
    for (int j = 0; j < height_; ++j) {
        for (int i = 0; i < width_; ++i) {
            out.Set(width_ - 1 - i, j, Get(i, j));
        }
    }
    return out;
}

void Image::OpaqueBounds(int& x, int& y, int& w, int& h) const {
    // Starts with an inverted box, so the first non-empty pixel sets all four sides; x1 still at
    // -1 means none was found.
    int x0 = width_, y0 = height_, x1 = -1, y1 = -1;
    for (int j = 0; j < height_; ++j) {
        for (int i = 0; i < width_; ++i) {
            if (!Get(i, j).Empty()) {
                x0 = std::min(x0, i);
                y0 = std::min(y0, j);
                x1 = std::max(x1, i);
                y1 = std::max(y1, j);
            }
        }
    }
    if (x1 < 0) {
        x = y = w = h = 0;
        return;
    }
    x = x0;
    y = y0;
    w = x1 - x0 + 1;
    h = y1 - y0 + 1;
}

}  // namespace artgen
