/*
 * Paints landscape elements straight into the caller's Image, one function per element, so the
 * order of calls is the order of layers. Solid shapes take palette colours and soften their
 * transitions by dithering between whole pixels, while mist, rays and the crystals' glow are
 * blended with a varying alpha. Brushes with random parts build their own generator or noise from
 * the seed argument, so no state passes between calls. Within such a brush the order of the draws
 * matters: adding one shifts every later value for the same seed.
 */
#include "Scenery.h"

#include "Noise.h"
#include "Rng.h"
#include "Vec2.h"

#include <algorithm>
#include <cmath>

namespace artgen {
namespace scenery {

void Gradient(Image& img, const std::vector<Pal>& bands, int y0, int y1) {
    if (bands.empty() || y1 <= y0) return;
    const int n = static_cast<int>(bands.size());
    for (int y = y0; y < y1; ++y) {
        // t counts in bands. With three bands over rows 0 to 100, row 75 gives t = 1.5, so i = 1
        // and f = 0.5, and the row dithers between bands[1] and bands[2]. Capping i at n - 2 keeps
        // i + 1 inside the list; a single band has no partner and is handled apart.
        const double t = static_cast<double>(y - y0) / (y1 - y0) * (n - 1);
        const int i = std::min(n - 2 < 0 ? 0 : n - 2, static_cast<int>(t));
        const double f = n == 1 ? 0.0 : t - i;
        for (int x = 0; x < img.Width(); ++x) {
            const Pal p = n == 1 ? bands[0] : (DitherPick(f, x, y) ? bands[i + 1] : bands[i]);
            img.Set(x, y, Colour(p));
        }
    }
}

namespace {

// Returns the height above the base line at column x. Both sines complete a whole number of cycles
// over the width, so the left and right ends of the crest meet. The seed shifts their phases, and
// roughness raises the weight of the noise from 0.6 to 2.0 as it goes from 0 to 1.
double Crest(double x, int width, double amplitude, int periods, double roughness, std::uint32_t seed) {
    const double u = x / width;
    double h = 0.0;
    h += 0.55 * std::sin(2.0 * kPi * periods * u + seed * 0.7);
    h += 0.25 * std::sin(2.0 * kPi * periods * 2 * u + seed * 1.3);
    const double n = Fractal(u * periods * 4.0, seed * 0.37, periods * 4, 0, 3, seed) - 0.5;
    h += n * (0.6 + roughness * 1.4);
    // The fold sends h = 0 to 1, h = 1 to -0.3 and h = -1 to -0.9, so the zero crossings of the
    // wave become the summits.
    if (roughness > 0.5) {
        // Peaks: fold the wave into sharp tops.
        h = 1.0 - std::fabs(h) * 1.6 + 0.3 * h;
    }
    return amplitude * h;
}

}  // namespace

void Ridge(Image& img, Pal fill, Pal lit, double baseY, double amplitude, int periods, double roughness,
           std::uint32_t seed) {
    const int w = img.Width();
    std::vector<double> crest(w);
    // The whole crest is computed before painting because each column's slope needs the heights of
    // both its neighbours.
    for (int x = 0; x < w; ++x) crest[x] = baseY - Crest(x + 0.5, w, amplitude, periods, roughness, seed);
    for (int x = 0; x < w; ++x) {
        const double top = crest[x];
        // The neighbours wrap, so the first and last columns get a proper slope too. Rows count
        // downwards, so a negative slope is ground climbing to the right. At slope -1 the lit
        // colour is solid to a depth of 5 pixels and dithered on to 9.
        const double slope = crest[(x + 1) % w] - crest[(x + w - 1) % w];
        // A crest above the picture starts at row 0, while depth is still measured from the real
        // crest.
        for (int y = std::max(0, static_cast<int>(std::floor(top))); y < img.Height(); ++y) {
            Pal p = fill;
            const double depth = y - top;
            // Slopes rising to the right face the light from the left.
            if (slope < -0.15 && depth < 2.0 + std::min(6.0, -slope * 3.0)) p = lit;
            else if (slope < -0.15 && depth < 5.0 + -slope * 4.0 && DitherPick(0.5, x, y)) p = lit;
            img.Set(x, y, Colour(p));
        }
    }
}

// Stacks tiers that widen towards the ground over a two-pixel trunk. groundY itself is not painted
// by the trunk, whose last row is groundY - 1. A height of 36 gives 4 tiers and a trunk of 4 rows.
void Pine(Image& img, int x, int groundY, int height, Pal body, Pal lit, Pal trunk) {
    const int tiers = std::max(3, height / 9);
    const int trunkH = std::max(2, height / 8);
    for (int y = groundY - trunkH; y < groundY; ++y) {
        img.BlendWrapped(x, y, Colour(trunk));
        img.BlendWrapped(x - 1, y, Colour(trunk));
    }
    const double top = groundY - height;
    for (int t = 0; t < tiers; ++t) {
        // The factor 0.85 starts each later tier above the end of the one before, so no gap opens
        // between them. At height 36 the first tier ends 8 pixels below the top and the second
        // begins at 6.8.
        const double ty0 = top + (height - trunkH) * (t / static_cast<double>(tiers)) * 0.85;
        const double ty1 = top + (height - trunkH) * ((t + 1.0) / tiers);
        const double halfW = 2.0 + (height * 0.28) * ((t + 1.0) / tiers);
        for (int y = static_cast<int>(ty0); y <= static_cast<int>(ty1); ++y) {
            const double f = (y - ty0) / std::max(1.0, ty1 - ty0);
            // Each tier opens at 35 percent of its half width and reaches the full width at its
            // foot, which gives the stepped outline.
            const int hw = static_cast<int>(halfW * (0.35 + 0.65 * f));
            for (int dx = -hw; dx <= hw; ++dx) {
                const bool edgeLit = dx < 0 && dx > -hw + (hw > 3 ? 2 : 1) && f < 0.6;
                img.BlendWrapped(x + dx, y, Colour(dx <= -hw + 1 || edgeLit ? lit : body));
            }
        }
    }
}

// Builds the crown from five overlapping discs on a three-pixel trunk; the seed only jitters the
// discs sideways, by up to 1.5 pixels.
void Broadleaf(Image& img, int x, int groundY, int height, Pal body, Pal lit, Pal trunk, std::uint32_t seed) {
    const int trunkH = height / 3;
    for (int y = groundY - trunkH; y < groundY; ++y) {
        for (int dx = -1; dx <= 1; ++dx) img.BlendWrapped(x + dx, y, Colour(trunk));
    }
    Rng rng(seed);
    const double r = height * 0.36;
    const double cy = groundY - trunkH - r * 0.7;
    for (int k = 0; k < 5; ++k) {
        const double ox = (k - 2) * r * 0.42 + rng.Range(-1.5, 1.5);
        // The two minus signs cancel, so the outer discs sit lower. With r = 10 the five offsets
        // are 2.4, 1.2, -4, 1.2 and 2.4, the negative one lifting the larger middle disc.
        const double oy = -std::fabs(k - 2.0) * -r * 0.12 - (k == 2 ? r * 0.4 : 0.0);
        const double rr = r * (k == 2 ? 0.8 : 0.6);
        for (int y = static_cast<int>(cy + oy - rr); y <= static_cast<int>(cy + oy + rr); ++y) {
            for (int dx = static_cast<int>(-rr); dx <= static_cast<int>(rr); ++dx) {
                const double ddx = dx + 0.5, ddy = y + 0.5 - (cy + oy);
                if (ddx * ddx + ddy * ddy > rr * rr) continue;
                const bool light = (ddx + ddy) < -rr * 0.55;
                img.BlendWrapped(static_cast<int>(x + ox) + dx, y, Colour(light ? lit : body));
            }
        }
    }
}

// Takes three draws per star: column, row, brightness. About 15 percent come out White, 35 percent
// Mist and half Ash, and roughly one in twenty also gets the four arms of a cross.
void Stars(Image& img, int count, int maxY, std::uint32_t seed) {
    Rng rng(seed);
    for (int i = 0; i < count; ++i) {
        const int x = rng.Int(0, img.Width() - 1);
        const int y = rng.Int(0, maxY);
        const double b = rng.Unit();
        const Pal p = b > 0.85 ? Pal::White : (b > 0.5 ? Pal::Mist : Pal::Ash);
        img.Set(x, y, Colour(p));
        if (b > 0.95) {
            // The side arms go through the wrapped call because a star in the first or last column
            // has one arm beyond the edge.
            img.BlendWrapped(x - 1, y, Colour(Pal::Ash));
            img.BlendWrapped(x + 1, y, Colour(Pal::Ash));
            img.Set(x, y - 1, Colour(Pal::Ash));
            img.Set(x, y + 1, Colour(Pal::Ash));
        }
    }
}

void Disc(Image& img, double cx, double cy, double r, Pal fill, Pal halo, double haloRadius) {
    // The box is sized by haloRadius alone, so it should be no smaller than r or the disc is cut
    // off.
    const int x0 = static_cast<int>(cx - haloRadius - 1), x1 = static_cast<int>(cx + haloRadius + 1);
    const int y0 = static_cast<int>(cy - haloRadius - 1), y1 = static_cast<int>(cy + haloRadius + 1);
    for (int y = y0; y <= y1; ++y) {
        for (int x = x0; x <= x1; ++x) {
            const double d = std::hypot(x + 0.5 - cx, y + 0.5 - cy);
            if (d <= r) {
                // The double modulo also brings negative columns into range: at width 100, x = -3
                // gives -3, then 97. The remainder of a negative number is negative in C++.
                img.Set(((x % img.Width()) + img.Width()) % img.Width(), y, Colour(fill));
            } else if (d <= haloRadius) {
                // Falls from 1 at the disc's rim to 0 at haloRadius. This branch needs r < d <=
                // haloRadius, so the divisor is above zero.
                const double t = 1.0 - (d - r) / (haloRadius - r);
                if (DitherPick(t * 0.9, x, y)) img.Set(((x % img.Width()) + img.Width()) % img.Width(), y, Colour(halo));
            }
        }
    }
}

void Mist(Image& img, int y0, int y1, Rgba colour, std::uint32_t seed) {
    const int w = img.Width();
    for (int y = y0; y < y1; ++y) {
        // Rises from 0 at y0 to 1 halfway and falls back towards 0 at y1.
        const double v = 1.0 - std::fabs((y - y0) / static_cast<double>(y1 - y0) * 2.0 - 1.0);
        for (int x = 0; x < w; ++x) {
            const double n = Fractal(x / 40.0, y / 14.0, w / 40, 0, 3, seed);
            // Subtracting 0.25 opens gaps in the band: with noise 0.5 the middle row gets 0.6,
            // while a row where v is 0.25 falls below zero and stays clear.
            const double a = std::clamp(v * (0.4 + 0.9 * n) - 0.25, 0.0, 1.0);
            if (a > 0.0) img.Blend(x, y, colour.WithAlpha(static_cast<std::uint8_t>(colour.a * a)));
        }
    }
}

// Each spike grows from its edge, k = 0 being the root row, and tapers to a point. The length lies
// between a third of maxLength and maxLength.
void Spikes(Image& img, bool fromTop, int count, int maxLength, Pal fill, Pal lit, std::uint32_t seed) {
    Rng rng(seed);
    const int h = img.Height();
    for (int i = 0; i < count; ++i) {
        const int x = rng.Int(0, img.Width() - 1);
        const int len = rng.Int(maxLength / 3, maxLength);
        const int halfW = std::max(2, len / 5 + rng.Int(0, 3));
        for (int k = 0; k < len; ++k) {
            const double f = 1.0 - static_cast<double>(k) / len;
            // The power 0.8 keeps the spike a little fuller than a straight cone: a half width of
            // 6 is still 3.45, rounded to 3, at mid length, where a cone would have 3.0.
            const int hw = static_cast<int>(std::round(halfW * std::pow(f, 0.8)));
            const int y = fromTop ? k : h - 1 - k;
            for (int dx = -hw; dx <= hw; ++dx) {
                img.BlendWrapped(x + dx, y, Colour(dx == -hw || (dx == -hw + 1 && hw > 2) ? lit : fill));
            }
        }
    }
}

void Crystals(Image& img, int count, int groundY, Pal dark, Pal mid, Pal light, std::uint32_t seed) {
    Rng rng(seed);
    for (int i = 0; i < count; ++i) {
        const int x = rng.Int(0, img.Width() - 1);
        const int shards = rng.Int(2, 4);
        for (int s = 0; s < shards; ++s) {
            // With three shards the base angles are -33, -11 and 11, each shifted by up to 8.
            const double angle = (s - shards / 2.0) * 22.0 + rng.Range(-8.0, 8.0);
            const int len = rng.Int(6, 16);
            const Vec2 dir = Vec2{0.0, -1.0}.Rotated(angle);
            for (int k = 0; k < len; ++k) {
                const double f = 1.0 - static_cast<double>(k) / len;
                // Doubling f and capping it at 1 keeps the half width at 2 over the lower half of
                // the shard and narrows it only above that.
                const int hw = std::max(0, static_cast<int>(std::round(2.4 * std::min(1.0, f * 2.0))));
                const Vec2 c{x + dir.x * k, groundY + dir.y * k};
                for (int dx = -hw; dx <= hw; ++dx) {
                    const Pal p = dx < 0 ? light : (dx == 0 ? mid : dark);
                    img.BlendWrapped(static_cast<int>(c.x) + dx, static_cast<int>(c.y), Colour(p));
                }
            }
        }
        // Soft glow at the foot.
        for (int y = groundY - 10; y <= groundY + 2; ++y) {
            for (int dx = -12; dx <= 12; ++dx) {
                // The factor 1.6 flattens the glow: it reaches 12 columns sideways but only 7.5
                // rows up. Its alpha falls from 60 at the foot to 0 at the rim.
                const double d = std::hypot(dx, (y - groundY) * 1.6) / 12.0;
                if (d < 1.0) img.BlendWrapped(x + dx, y, Colour(mid).WithAlpha(static_cast<std::uint8_t>(60 * (1 - d))));
            }
        }
    }
}

void Foliage(Image& img, bool fromTop, int depth, Pal dark, Pal mid, Pal light, std::uint32_t seed) {
    const int w = img.Width();
    const int h = img.Height();
    Rng rng(seed);
    // Overlapping leaf blobs along the edge.
    const int blobs = w / 9;
    for (int i = 0; i < blobs; ++i) {
        const int x = (i * w) / blobs + rng.Int(-3, 3);
        const int reach = rng.Int(depth / 3, depth);
        const int r = rng.Int(7, 14);
        // Places the centre so that the blob's inner end lies exactly `reach` pixels from the edge
        // it grows from.
        const int cy = fromTop ? reach - r : h - reach + r;
        for (int dy = -r; dy <= r; ++dy) {
            for (int dx = -r; dx <= r; ++dx) {
                const double d = std::hypot(dx + 0.5, dy + 0.5);
                if (d > r) continue;
                // Runs from the top left of the blob to the bottom right. The light test comes
                // before the dark rim test, so the upper left rim stays light.
                const double shade = (dx + dy) / static_cast<double>(r);
                Pal p = mid;
                if (shade < -0.7) p = light;
                else if (shade > 0.5 || d > r - 1.2) p = dark;
                img.BlendWrapped(x + dx, cy + dy, Colour(p));
            }
        }
        // Join to the edge.
        for (int k = 0; k < reach; ++k) {
            const int y = fromTop ? k : h - 1 - k;
            for (int dx = -r + 2; dx <= r - 2; ++dx) {
                // Fills only empty pixels, so the join covers neither the blobs nor a backdrop
                // that is already painted.
                if (img.GetWrapped(x + dx, y).Empty()) img.BlendWrapped(x + dx, y, Colour(dark));
            }
        }
        // Leaves dangling from hanging clumps.
        if (fromTop && rng.Chance(0.5)) {
            const int vx = x + rng.Int(-r / 2, r / 2);
            const int len = rng.Int(8, depth + 10);
            // Starts where the clump ends. The sway rounds to at most one pixel either way, with a
            // pair of leaves at every fifth row.
            for (int k = reach; k < reach + len && k < h; ++k) {
                img.BlendWrapped(vx + static_cast<int>(std::round(std::sin(k * 0.3) * 0.8)), k, Colour(dark));
                if (k % 5 == 0) {
                    img.BlendWrapped(vx + 1, k, Colour(mid));
                    img.BlendWrapped(vx - 1, k + 1, Colour(mid));
                }
            }
        }
    }
}

void Rays(Image& img, double cx, double cy, int count, double length, Rgba colour, double phase) {
    for (int y = 0; y < img.Height(); ++y) {
        for (int x = 0; x < img.Width(); ++x) {
            const double dx = x + 0.5 - cx, dy = y + 0.5 - cy;
            const double d = std::hypot(dx, dy);
            if (d > length || d < 2.0) continue;
            const double a = std::atan2(dy, dx);
            // The sine peaks `count` times round the circle, giving that many rays. Because count
            // is a whole number, no break shows where atan2 jumps from pi to -pi.
            const double wedge = std::sin(a * count + phase);
            if (wedge < 0.55) continue;
            // Strongest along a ray's centre line and near the source. A wedge of 0.775 halfway
            // out gives 0.5 * 0.5, a quarter of the colour's own alpha.
            const double alpha = (wedge - 0.55) / 0.45 * (1.0 - d / length);
            img.Blend(x, y, colour.WithAlpha(static_cast<std::uint8_t>(colour.a * alpha)));
        }
    }
}

void Vignette(Image& img, double strength) {
    const double cx = img.Width() / 2.0, cy = img.Height() / 2.0;
    for (int y = 0; y < img.Height(); ++y) {
        for (int x = 0; x < img.Width(); ++x) {
            // Dividing by 1.414 makes the corners come to about 1 and the middle of each side to
            // 0.71. Darkening starts at 0.55, so at full strength a side's middle gets t = 0.35.
            const double d = std::hypot((x - cx) / cx, (y - cy) / cy) / 1.414;
            const double t = std::clamp((d - 0.55) / 0.45, 0.0, 1.0) * strength;
            if (DitherPick(t, x, y)) img.Set(x, y, Colour(Pal::Ink));
        }
    }
}

}  // namespace scenery
}  // namespace artgen
