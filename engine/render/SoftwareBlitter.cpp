/*
 * Draws part of a picture onto a target surface pixel by pixel. Copy turns away unusable input,
 * narrows the clip, converts the tint, and hands over to a straight or a turning routine. Both
 * work backwards from a target pixel's centre to the source pixel beneath it, and both mix colours
 * by Blend's rules. The straight routine works out its source columns once and then goes row by
 * row, with quicker rows for untinted pictures where SSE2 exists. The column table is a member
 * reused between calls, so one blitter cannot run two copies at once.
 */
#include "engine/render/SoftwareBlitter.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace engine {

namespace {

// x / 255 for x in 0..65025, exactly.
inline unsigned Div255(unsigned x) { return (x + 1 + (x >> 8)) >> 8; }

// Blends straight-alpha `s` over `d` (both ARGB), the picture tinted by `t`.
template <bool Plain>
inline void Blend(std::uint32_t& d, std::uint32_t s, unsigned tr, unsigned tg, unsigned tb, unsigned ta) {
    unsigned a = s >> 24;
    if (a == 0) return;
    unsigned r = (s >> 16) & 0xFF, g = (s >> 8) & 0xFF, b = s & 0xFF;
    if constexpr (!Plain) {
        // Division rounds down, so a faint pixel can vanish under the tint: alpha 1 times 254
        // gives 0, and the target is left alone.
        a = Div255(a * ta);
        if (a == 0) return;
        r = Div255(r * tr);
        g = Div255(g * tg);
        b = Div255(b * tb);
    }
    if (a == 255) {
        d = 0xFF000000u | (r << 16) | (g << 8) | b;
        return;
    }
    // The weights a and inv add up to 255, which keeps each sum within Div255's range of 65025.
    // Red 200 at alpha 128 over red 100 gives 200*128 + 100*127 = 38300, so 150. An opaque target
    // stays opaque: 128 + 127 = 255.
    const unsigned inv = 255 - a;
    const unsigned da = d >> 24, dr = (d >> 16) & 0xFF, dg = (d >> 8) & 0xFF, db = d & 0xFF;
    const unsigned oa = a + Div255(da * inv);
    const unsigned orr = Div255(r * a + dr * inv);
    const unsigned og = Div255(g * a + dg * inv);
    const unsigned ob = Div255(b * a + db * inv);
    d = (oa << 24) | (orr << 16) | (og << 8) | ob;
}

// Entries of columns are absolute x positions in srcRow, with scaling, flip and source offset
// already worked in, so a row needs no arithmetic of its own.
template <bool Plain>
void BlendRow(std::uint32_t* dst, const std::uint32_t* srcRow, const int* columns, int n, unsigned tr, unsigned tg,
              unsigned tb, unsigned ta) {
    for (int i = 0; i < n; ++i) Blend<Plain>(dst[i], srcRow[columns[i]], tr, tg, tb, ta);
}

#if defined(__SSE2__)
// Untinted rows four pixels at a time: groups that are wholly opaque are stored,
// wholly clear ones skipped, and only mixed groups are blended pixel by pixel.
template <>
void BlendRow<true>(std::uint32_t* dst, const std::uint32_t* srcRow, const int* columns, int n, unsigned, unsigned,
                    unsigned, unsigned) {
    const __m128i alphaMask = _mm_set1_epi32(static_cast<int>(0xFF000000u));
    const __m128i zero = _mm_setzero_si128();
    int i = 0;
    for (; i + 4 <= n; i += 4) {
        // _mm_set_epi32 takes the highest lane first; listing the columns backwards puts pixel i
        // in the lowest lane, which is stored at dst[i].
        const __m128i s = _mm_set_epi32(static_cast<int>(srcRow[columns[i + 3]]), static_cast<int>(srcRow[columns[i + 2]]),
                                        static_cast<int>(srcRow[columns[i + 1]]), static_cast<int>(srcRow[columns[i]]));
        const __m128i a = _mm_and_si128(s, alphaMask);
        const int opaque = _mm_movemask_epi8(_mm_cmpeq_epi32(a, alphaMask));
        // The mask has one bit per byte, so 0xFFFF means that all four pixels passed the
        // comparison.
        if (opaque == 0xFFFF) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), s);
            continue;
        }
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(a, zero)) == 0xFFFF) continue;
        for (int k = 0; k < 4; ++k) Blend<true>(dst[i + k], srcRow[columns[i + k]], 255, 255, 255, 255);
    }
    // The last one to three pixels do not fill a group.
    for (; i < n; ++i) Blend<true>(dst[i], srcRow[columns[i]], 255, 255, 255, 255);
}
// An untinted row at exactly twice the source size: dst pixel lead + 2j and the
// one after it show source pixel first ± j (minus when mirrored).
void BlendRowDoubled(std::uint32_t* dst, const std::uint32_t* srcRow, int first, int lead, int n, bool mirrored) {
    int i = 0;
    // The leading pixel is the second half of a pair whose first half was cut off, so it shows the
    // source pixel one step before first, or one after it when mirrored.
    for (; i < lead && i < n; ++i) Blend<true>(dst[i], srcRow[mirrored ? first + 1 : first - 1], 255, 255, 255, 255);
    int c = first;
    const __m128i alphaMask = _mm_set1_epi32(static_cast<int>(0xFF000000u));
    const __m128i zero = _mm_setzero_si128();
    for (; i + 4 <= n; i += 4, c += mirrored ? -2 : 2) {
        // Two source pixels fill four target pixels. Mirrored rows load from c - 1, so that c
        // lands in the second lane, and the shuffle then yields c, c, c - 1, c - 1.
        __m128i two = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(srcRow + (mirrored ? c - 1 : c)));
        const __m128i s = mirrored ? _mm_shuffle_epi32(two, _MM_SHUFFLE(0, 0, 1, 1)) : _mm_unpacklo_epi32(two, two);
        const __m128i a = _mm_and_si128(s, alphaMask);
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(a, alphaMask)) == 0xFFFF) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), s);
            continue;
        }
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(a, zero)) == 0xFFFF) continue;
        alignas(16) std::uint32_t px[4];
        _mm_store_si128(reinterpret_cast<__m128i*>(px), s);
        for (int k = 0; k < 4; ++k) Blend<true>(dst[i + k], px[k], 255, 255, 255, 255);
    }
    // The position is worked out afresh from i, so the tail is right whatever number of groups
    // came before. With lead 1 and i = 6, j is 2.
    for (; i < n; ++i) {
        const int j = (i - lead) / 2;
        Blend<true>(dst[i], srcRow[mirrored ? first - j : first + j], 255, 255, 255, 255);
    }
}
#endif

// The pitch counts bytes and may include padding after the pixels, so the step is taken on a byte
// pointer before the cast.
inline const std::uint32_t* Row(const SDL_Surface& s, int y) {
    return reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(s.pixels) +
                                                  static_cast<std::ptrdiff_t>(y) * s.pitch);
}
inline std::uint32_t* Row(SDL_Surface& s, int y) {
    return reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(s.pixels) + static_cast<std::ptrdiff_t>(y) * s.pitch);
}

// Values outside 0..1 are clamped before scaling, and halves round up: 0.5 becomes 127.5 and then
// 128.
unsigned Channel(float v) { return static_cast<unsigned>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

}  // namespace

void SoftwareBlitter::Copy(const SDL_Surface& src, const SDL_Rect& srcRect, const SDL_FRect& dst, const SDL_Rect& clip,
                           const Color& tint, bool flipX, bool flipY, double angleDegrees, const SDL_FPoint* centre) {
    if (!target_ || srcRect.w <= 0 || srcRect.h <= 0 || dst.w <= 0.0f || dst.h <= 0.0f) return;
    // The source rect must lie inside the picture.
    if (srcRect.x < 0 || srcRect.y < 0 || srcRect.x + srcRect.w > src.w || srcRect.y + srcRect.h > src.h) return;
    // Cutting the clip to the surface here is what keeps both routines from writing outside the
    // target; they check against this rectangle alone.
    SDL_Rect bounds{0, 0, target_->w, target_->h};
    SDL_Rect c;
    if (!SDL_IntersectRect(&bounds, &clip, &c)) return;
    Tint t{Channel(tint.r), Channel(tint.g), Channel(tint.b), Channel(tint.a), false};
    if (t.a == 0) return;
    // The test uses the rounded bytes, so a tint within rounding of white also takes the quicker
    // untinted path.
    t.plain = t.r == 255 && t.g == 255 && t.b == 255 && t.a == 255;
    // Whole turns such as 360 or -720 leave no remainder and use the straight copy.
    const double turn = std::fmod(angleDegrees, 360.0);
    if (turn == 0.0) {
        CopyAxisAligned(src, srcRect, dst, c, t, flipX, flipY);
        return;
    }
    const SDL_FPoint pivot = centre ? *centre : SDL_FPoint{dst.w * 0.5f, dst.h * 0.5f};
    CopyRotated(src, srcRect, dst, c, t, flipX, flipY, turn, pivot);
}

void SoftwareBlitter::CopyAxisAligned(const SDL_Surface& src, const SDL_Rect& s, const SDL_FRect& d,
                                      const SDL_Rect& clip, const Tint& t, bool flipX, bool flipY) {
    // Pixels whose centres fall inside the destination rect.
    const int x0 = std::max(clip.x, static_cast<int>(std::ceil(d.x - 0.5f)));
    // Both ends round the same way and the end is exclusive, so rects sharing an edge neither
    // overlap nor leave a gap. With d.x = 10 and d.w = 5.3 the pixels are 10 to 14, and a
    // neighbour starting at 15.3 begins at pixel 15.
    const int x1 = std::min(clip.x + clip.w, static_cast<int>(std::ceil(d.x + d.w - 0.5f)));
    const int y0 = std::max(clip.y, static_cast<int>(std::ceil(d.y - 0.5f)));
    const int y1 = std::min(clip.y + clip.h, static_cast<int>(std::ceil(d.y + d.h - 0.5f)));
    if (x0 >= x1 || y0 >= y1) return;
    const int n = x1 - x0;
    columns_.resize(static_cast<std::size_t>(n));
    const float kx = static_cast<float>(s.w) / d.w, ky = static_cast<float>(s.h) / d.h;
    for (int i = 0; i < n; ++i) {
        // Samples at the pixel centre. Two source pixels over four target pixels at d.x = 0 give
        // 0.25, 0.75, 1.25 and 1.75, hence columns 0, 0, 1, 1, or 1, 1, 0, 0 when flipped. The
        // clamp catches float rounding at the edges.
        int sx = std::clamp(static_cast<int>((static_cast<float>(x0 + i) + 0.5f - d.x) * kx), 0, s.w - 1);
        columns_[static_cast<std::size_t>(i)] = s.x + (flipX ? s.w - 1 - sx : sx);
    }
    // Twice the source size (the default zoom) has a faster row of its own: columns
    // come in pairs, after at most one leading pixel.
    bool doubled = false;
    int lead = 0;
#if defined(__SSE2__)
    // Two equal first columns mean the row starts on a whole pair; otherwise the first pixel
    // stands alone. Columns 4, 5, 5, 6, 6 give lead 1 and first 5. An unscaled 4, 5, 6 fails at
    // its third entry, where 5 is expected.
    if (t.plain && n >= 2) {
        lead = columns_[0] == columns_[1] ? 0 : 1;
        const int first = columns_[static_cast<std::size_t>(lead)];
        // BlendRowDoubled derives the leading pixel from first and never sees the table, so that
        // pixel must be the direct neighbour.
        doubled = lead == 0 || columns_[0] == (flipX ? first + 1 : first - 1);
        for (int i = lead; i < n && doubled; ++i)
            doubled = columns_[static_cast<std::size_t>(i)] == (flipX ? first - (i - lead) / 2 : first + (i - lead) / 2);
    }
#endif
    for (int y = y0; y < y1; ++y) {
        // Source rows are picked one at a time, so the doubled path needs only the width to be
        // doubled, not the height.
        int sy = std::clamp(static_cast<int>((static_cast<float>(y) + 0.5f - d.y) * ky), 0, s.h - 1);
        const std::uint32_t* srcRow = Row(src, s.y + (flipY ? s.h - 1 - sy : sy));
        std::uint32_t* dstRow = Row(*target_, y) + x0;
#if defined(__SSE2__)
        if (doubled) {
            BlendRowDoubled(dstRow, srcRow, columns_[static_cast<std::size_t>(lead)], lead, n, flipX);
            continue;
        }
#endif
        if (t.plain)
            BlendRow<true>(dstRow, srcRow, columns_.data(), n, 255, 255, 255, 255);
        else
            BlendRow<false>(dstRow, srcRow, columns_.data(), n, t.r, t.g, t.b, t.a);
    }
}

// Visits the target pixels in the turned rect's bounding box and turns each back into the source.
// Going this way round leaves no holes, which mapping source pixels forward could do.
void SoftwareBlitter::CopyRotated(const SDL_Surface& src, const SDL_Rect& s, const SDL_FRect& d, const SDL_Rect& clip,
                                  const Tint& t, bool flipX, bool flipY, double angleDegrees, SDL_FPoint centre) {
    const double rad = angleDegrees * 3.14159265358979323846 / 180.0;
    const double cs = std::cos(rad), sn = std::sin(rad);
    // Turning point on the surface.
    const double px = d.x + centre.x, py = d.y + centre.y;
    // Bounding box of the turned rect.
    double minX = 1e30, maxX = -1e30, minY = 1e30, maxY = -1e30;
    for (auto [qx, qy] : {std::pair{0.0, 0.0}, {static_cast<double>(d.w), 0.0}, {0.0, static_cast<double>(d.h)},
                          {static_cast<double>(d.w), static_cast<double>(d.h)}}) {
        const double rx = qx - centre.x, ry = qy - centre.y;
        // With y pointing down this turns clockwise: at 90 degrees a point to the right of the
        // pivot moves below it.
        const double x = px + rx * cs - ry * sn, y = py + rx * sn + ry * cs;
        minX = std::min(minX, x);
        maxX = std::max(maxX, x);
        minY = std::min(minY, y);
        maxY = std::max(maxY, y);
    }
    const int x0 = std::max(clip.x, static_cast<int>(std::floor(minX)));
    const int x1 = std::min(clip.x + clip.w, static_cast<int>(std::ceil(maxX)));
    const int y0 = std::max(clip.y, static_cast<int>(std::floor(minY)));
    const int y1 = std::min(clip.y + clip.h, static_cast<int>(std::ceil(maxY)));
    if (x0 >= x1 || y0 >= y1) return;
    const double kx = s.w / static_cast<double>(d.w), ky = s.h / static_cast<double>(d.h);
    // Along a row, the point in the unturned rect moves by (cs, -sn) per pixel; the
    // row's span inside the rect is where both coordinates stay in range.
    const double w = d.w, h = d.h;
    for (int y = y0; y < y1; ++y) {
        std::uint32_t* dstRow = Row(*target_, y);
        const double ry = y + 0.5 - py;
        const double rx0 = x0 + 0.5 - px;
        // The opposite turn, giving the place in the unturned rect of the row's first pixel
        // centre.
        const double qx0 = centre.x + rx0 * cs + ry * sn;
        const double qy0 = centre.y - rx0 * sn + ry * cs;
        double lo = 0.0, hi = static_cast<double>(x1 - x0);
        // Narrows lo..hi to the steps at which q0 + i * dq lies between 0 and size. For q0 = -3,
        // dq = 0.5 and size = 10 that is steps 6 to 26.
        auto limit = [&](double q0, double dq, double size) {
            // The coordinate hardly changes along this row, so dividing by dq would be
            // meaningless: the row is either left as it is or emptied by putting hi below lo.
            if (std::abs(dq) < 1e-12) {
                if (q0 < 0.0 || q0 >= size) hi = lo - 1.0;
                return;
            }
            double a = (0.0 - q0) / dq, b = (size - q0) / dq;
            if (a > b) std::swap(a, b);
            lo = std::max(lo, a);
            hi = std::min(hi, b);
        };
        limit(qx0, cs, w);
        limit(qy0, -sn, h);
        // The span is rounded outwards so that no edge pixel is lost; the tests in the loop drop
        // the surplus ones.
        const int i0 = std::max(0, static_cast<int>(std::floor(lo)));
        const int i1 = std::min(x1 - x0, static_cast<int>(std::ceil(hi)) + 1);
        // Source pixel coordinates along the span.
        const double du = cs * kx, dv = -sn * ky;
        double u = (qx0 + i0 * cs) * kx, v = (qy0 - i0 * sn) * ky;
        for (int i = i0; i < i1; ++i, u += du, v += dv) {
            // Negative values must be dropped before the cast, which cuts towards zero and would
            // turn -0.4 into column 0.
            if (u < 0.0 || v < 0.0) continue;
            int sx = static_cast<int>(u), sy = static_cast<int>(v);
            if (sx >= s.w || sy >= s.h) continue;
            // Flipping after the turn has been undone means the picture is flipped first and
            // turned second.
            if (flipX) sx = s.w - 1 - sx;
            if (flipY) sy = s.h - 1 - sy;
            const std::uint32_t p = Row(src, s.y + sy)[s.x + sx];
            if (t.plain)
                Blend<true>(dstRow[x0 + i], p, 255, 255, 255, 255);
            else
                Blend<false>(dstRow[x0 + i], p, t.r, t.g, t.b, t.a);
        }
    }
}

}  // namespace engine
