/*
 * Paints terrain tiles, one-way planks and decorations in code and packs them into one atlas.
 * Terrain is built pixel by pixel: a mask becomes open sides, corners are cut, a material function
 * colours what remains, and later passes shade the edges and add grass, moss or roots before the
 * outline replaces the outermost pixels. The material functions work from pixel position and do
 * not see the mask, so tiles with different masks share one texture. Decorations are shapes laid
 * on a ShapeCanvas back to front and resolved once. Order matters in both, because each step
 * paints over the one before.
 */
#include "TileArt.h"

#include "Noise.h"
#include "PaintKit.h"
#include "Palette.h"
#include "Rng.h"
#include "ShapeCanvas.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace artgen {

namespace {

// This size is also built into the 4 x 4 grid of 8-px cells, the `& 31` wraps and the 32-entry
// grass profile, so those have to change together with it.
constexpr int kTile = 32;
// The values reach the sprite names through the mask: "ground_5" is solid above and below (1 + 4).
// Renumbering them changes which piece a name stands for.
constexpr int kUp = 1, kRight = 2, kDown = 4, kLeft = 8;

// The sides that have no solid neighbour and therefore show an edge.
struct Open {
    bool up, right, down, left;
};

// Inverts the solid bits: mask 0 opens all four sides, 15 opens none, and 9 (up and left solid)
// opens right and down. The braces fill the members by position, so their order must match the
// struct.
Open OpenSides(int mask) { return {!(mask & kUp), !(mask & kRight), !(mask & kDown), !(mask & kLeft)}; }

// Height of the grass top at column x (0..3): periodic over the tile so neighbours
// line up.
int GrassTop(int x) {
    static constexpr int kProfile[kTile] = {1, 0, 1, 2, 2, 1, 0, 0, 1, 2, 3, 2, 1, 1, 0, 1,
                                            2, 2, 1, 0, 1, 1, 2, 3, 2, 1, 0, 0, 1, 2, 1, 1};
    // The second modulo brings negative columns into range: -1 stays -1 after the first and
    // becomes 31 after the second.
    return kProfile[((x % kTile) + kTile) % kTile];
}

// Depth of the grass band's lower, scalloped edge at column x.
int GrassDepth(int x) { return 7 + static_cast<int>(std::lround(1.6 * std::sin(x * 2.0 * kPi / 16.0 + 0.7))); }

// Corner rounding: is (x, y) cut away because both sides meeting there are open?
bool CornerCut(const Open& o, int x, int y, int r) {
    // Compares squared distances from the pixel centre to the arc's centre. With r = 6 at the top
    // left, pixel (1, 1) is 4.5 away on each axis, 40.5 > 36, and is cut; (2, 2) gives 24.5 and
    // stays.
    auto out = [&](int cx, int cy) {
        const double dx = x + 0.5 - cx, dy = y + 0.5 - cy;
        return dx * dx + dy * dy > r * r;
    };
    if (o.up && o.left && x < r && y < r && out(r, r)) return true;
    if (o.up && o.right && x >= kTile - r && y < r && out(kTile - r, r)) return true;
    if (o.down && o.left && x < r && y >= kTile - r && out(r, kTile - r)) return true;
    if (o.down && o.right && x >= kTile - r && y >= kTile - r && out(kTile - r, kTile - r)) return true;
    return false;
}

// Nearest and second-nearest feature points of a cell pattern that repeats every
// tile (4 x 4 cells of 8 px), for pebbles and rock faces.
struct Cells {
    // Distances to the nearest and second-nearest points, starting huge so that the first
    // candidates replace them. Their difference shrinks towards the border between two cells.
    double f1 = 1e9, f2 = 1e9;
    double dx = 0.0, dy = 0.0;  ///< from the nearest point to the pixel
    // Wrapped cell index, 0 to 15. A stone that crosses the tile edge has the same id on both
    // sides, so hashes taken from it agree there.
    int id = 0;
};

Cells CellsAt(int x, int y, std::uint32_t seed) {
    Cells r;
    const int cx = x / 8, cy = y / 8;
    for (int j = -1; j <= 1; ++j) {
        for (int i = -1; i <= 1; ++i) {
            const int gx = cx + i, gy = cy + j;
            // The hash takes the wrapped cell but the position takes the unwrapped one. At the
            // left edge gx = -1 borrows the point of column 3 and places it 8 px further left,
            // just where the neighbouring tile has it.
            const int wx = (gx + 4) % 4, wy = (gy + 4) % 4;
            const double px = gx * 8 + 1.5 + Hash2(wx, wy, seed) * 5.0;
            const double py = gy * 8 + 1.5 + Hash2(wx, wy, seed + 1) * 5.0;
            const double dx = x + 0.5 - px, dy = y + 0.5 - py;
            const double d = std::sqrt(dx * dx + dy * dy);
            // The old nearest distance moves down to second place before it is replaced; otherwise
            // f2 would lose it and the crack width would be wrong.
            if (d < r.f1) {
                r.f2 = r.f1;
                r.f1 = d;
                r.dx = dx;
                r.dy = dy;
                r.id = wx + wy * 4;
            } else if (d < r.f2) {
                r.f2 = d;
            }
        }
    }
    return r;
}

// Later rules override earlier ones: soil patches, single grains, pebbles, then the shadow under
// the grass. `depthFromGrass` is 0 on the first row below the grass band, and a negative value
// turns the shadow off.
Rgba EarthAt(int x, int y, int depthFromGrass) {
    const double n = Fractal(x / 8.0, y / 8.0, 4, 4, 2, 17);
    const double fine = Hash2(x & 31, y & 31, 23);
    Pal base = Pal::Soil;
    // The dither amount grows with the distance past the threshold, so patches have ragged
    // borders: n = 0.76 passes 0.3.
    if (n > 0.66 && DitherPick((n - 0.66) * 3.0, x, y)) base = Pal::Clay;
    if (n < 0.3 && DitherPick((0.3 - n) * 2.0, x, y)) base = Pal::Bark;
    if (fine > 0.975) base = Pal::Clay;
    // Buried pebbles: small lumps lit from the top left.
    const Cells c = CellsAt(x, y, 71);
    // Hashing the cell id makes a pebble appear or vanish as a whole. The sum of the offsets then
    // tells its lit side from its dark one: dx = -1, dy = -0.5 gives -1.5 and Sand.
    if (Hash2(c.id, 0, 73) > 0.7 && c.f1 < 1.9) {
        base = (c.dx + c.dy < -0.6) ? Pal::Sand : (c.dx + c.dy > 0.9 ? Pal::Bark : Pal::Clay);
    }
    if (depthFromGrass >= 0 && depthFromGrass < 3) {
        base = depthFromGrass == 0 ? Pal::Bark : (DitherPick(0.5, x, y) ? Pal::Bark : Pal::Soil);
    }
    return Colour(base);
}

// Returns the tile without its outline, which the caller adds afterwards.
Image GroundTile(int mask) {
    const Open o = OpenSides(mask);
    Image img(kTile, kTile);
    for (int y = 0; y < kTile; ++y) {
        for (int x = 0; x < kTile; ++x) {
            if (CornerCut(o, x, y, 6)) continue;
            // Under a solid neighbour -100 lies above every row, so no pixel is skipped and the
            // earth runs up to the tile border.
            const int top = o.up ? GrassTop(x) : -100;
            if (y < top) continue;
            img.Set(x, y, EarthAt(x, y, o.up ? y - GrassDepth(x) : -1));
        }
    }
    // Side shading: lit from the left, shaded on the right and underneath.
    for (int y = 0; y < kTile; ++y) {
        for (int x = 0; x < kTile; ++x) {
            if (img.Get(x, y).Empty()) continue;
            // Past a solid side counts as filled, which keeps shading away from the joint between
            // two tiles. Past an open side the image itself is asked.
            auto emptyAt = [&](int i, int j) {
                if (i < 0 && !o.left) return false;
                if (i >= kTile && !o.right) return false;
                if (j < 0 && !o.up) return false;
                if (j >= kTile && !o.down) return false;
                return img.Get(i, j).Empty();
            };
            // Later tests win, so the underside overrides the right side and the right side
            // overrides the left. The tests look only at emptiness and the pass only recolours
            // painted pixels, so it can work in place.
            if (emptyAt(x - 1, y) && !o.up) img.Set(x, y, Colour(Pal::Sand));
            else if (emptyAt(x - 2, y) && DitherPick(0.5, x, y)) img.Set(x, y, Colour(Pal::Clay));
            if (emptyAt(x + 1, y) || emptyAt(x + 2, y)) img.Set(x, y, Colour(Pal::Bark));
            if (emptyAt(x, y + 1) || emptyAt(x, y + 2)) img.Set(x, y, Colour(Pal::Bark));
            else if (emptyAt(x, y + 3) && DitherPick(0.5, x, y)) img.Set(x, y, Colour(Pal::Bark));
        }
    }
    // Grass cap with a lit top, scalloped shadowed bottom, and blades.
    if (o.up) {
        for (int x = 0; x < kTile; ++x) {
            const int top = GrassTop(x);
            // The wave stays between rows 5 and 9 and repeats twice per tile. GrassTop is at most
            // 3, so the band is at least two rows thick in every column.
            const int depth = GrassDepth(x);
            for (int y = top; y < depth; ++y) {
                if (img.Get(x, y).Empty()) continue;
                Pal c = Pal::Leaf;
                // With top 1 and depth 8, row 1 is Sprout, 2 is Lime, 3 and 4 are Leaf, 5 mixes
                // Leaf and Moss, and 6 and 7 are Moss.
                if (y == top) c = Pal::Sprout;
                else if (y == top + 1) c = Pal::Lime;
                else if (y >= depth - 2) c = Pal::Moss;
                else if (y == depth - 3 && DitherPick(0.5, x, y)) c = Pal::Moss;
                // Speckles keep clear of the two lit rows and the two shadow rows, so both edges
                // of the band stay readable.
                if (Hash2(x, y, 7) > 0.9 && y > top + 1 && y < depth - 2) c = Pal::Lime;
                img.Set(x, y, Colour(c));
            }
            // A few strands hang below the grass line.
            if (Hash2(x, 3, 91) > 0.78) {
                // No empty test is needed here: depth is at least 5, while the rounding of the top
                // corners cuts nothing below row 3.
                img.Set(x, depth, Colour(Pal::Moss));
                if (Hash2(x, 4, 91) > 0.5) img.Set(x, depth + 1, Colour(Pal::Moss));
            }
        }
        // Grass wraps over open sides.
        for (int y = 0; y < 12; ++y) {
            for (int side = 0; side < 2; ++side) {
                if ((side == 0 && !o.left) || (side == 1 && !o.right)) continue;
                // Every third row shifts the limit by one, up on the left and down on the right.
                // Row 9 passes on the left (9 < 11) but not on the right (9 >= 9), and row 10
                // fails on both, so the left fringe is one row longer.
                const int len = 10 + (side == 0 ? 1 : -1) * (y % 3 == 0 ? 1 : 0);
                if (y >= len) continue;
                for (int k = 0; k < 2; ++k) {
                    const int x = side == 0 ? k : kTile - 1 - k;
                    if (img.Get(x, y).Empty()) continue;
                    img.Set(x, y, Colour(k == 0 && side == 0 ? Pal::Lime : (side == 1 ? Pal::Moss : Pal::Leaf)));
                }
            }
        }
    }
    // Roots dangling from an open underside.
    if (o.down) {
        for (int x = 3; x < kTile - 3; ++x) {
            if (Hash2(x, 99, 5) > 0.86) {
                const int len = 2 + static_cast<int>(Hash2(x, 98, 5) * 3);
                for (int k = 0; k < len; ++k) {
                    // Roots are recoloured from row 30 upwards, within the tile, leaving row 31
                    // for the outline. A length of 3 paints rows 30, 29 and 28.
                    const int y = kTile - 3 - k;
                    if (!img.Get(x, y + 1).Empty() || k == 0) img.Set(x, kTile - 2 + (k > 0 ? -k : 0), Colour(Pal::Clay));
                }
            }
        }
    }
    return img;
}

Rgba StoneAt(int x, int y) {
    // Rock faces: cells separated by dark cracks, each face lit on its top-left part.
    const Cells c = CellsAt(x, y, 57);
    // Along a cell border the two nearest points are almost equally far away, so a small
    // difference marks the crack.
    if (c.f2 - c.f1 < 1.1) return Colour(Pal::Night);
    // Positive towards the upper left of a face: dx = -2, dy = -1 has f1 of about 2.24 and gives
    // about 0.8.
    const double lit = -(c.dx + c.dy) / std::max(1.0, c.f1 + 1.5);
    // One value per cell id, so a whole face shares its base shade.
    const double tone = Hash2(c.id, 1, 59);
    Pal base = tone > 0.6 ? Pal::Stone : Pal::Slate;
    // The strip beside the crack is tested first and forms a bevel, light on one side and dark on
    // the other. Pixels further in reach the dithered highlight instead.
    if (c.f2 - c.f1 < 2.2 && lit > 0.1) base = Pal::Ash;
    else if (c.f2 - c.f1 < 2.2 && lit < -0.2) base = Pal::Slate;
    else if (lit > 0.45 && DitherPick(0.5, x, y)) base = tone > 0.6 ? Pal::Ash : Pal::Stone;
    const double grain = Hash2(x & 31, y & 31, 61);
    if (grain > 0.96) base = Pal::Ash;
    return Colour(base);
}

Image StoneTile(int mask) {
    const Open o = OpenSides(mask);
    Image img(kTile, kTile);
    for (int y = 0; y < kTile; ++y) {
        for (int x = 0; x < kTile; ++x) {
            if (CornerCut(o, x, y, 5)) continue;
            img.Set(x, y, StoneAt(x, y));
        }
    }
    // Shading needs a second pass because it looks at pixels to the right and below, which would
    // still be empty while the tile was being filled.
    for (int y = 0; y < kTile; ++y) {
        for (int x = 0; x < kTile; ++x) {
            if (img.Get(x, y).Empty()) continue;
            auto emptyAt = [&](int i, int j) {
                if (i < 0 && !o.left) return false;
                if (i >= kTile && !o.right) return false;
                if (j < 0 && !o.up) return false;
                if (j >= kTile && !o.down) return false;
                return img.Get(i, j).Empty();
            };
            if (emptyAt(x, y - 1)) img.Set(x, y, Colour(Pal::Mist));
            else if (emptyAt(x, y - 2)) img.Set(x, y, Colour(Pal::Ash));
            else if (emptyAt(x, y - 3) && DitherPick(0.5, x, y)) img.Set(x, y, Colour(Pal::Ash));
            // The left rim gives way to the top rim where both meet. The right side and then the
            // underside are painted after it, so shadow wins in shared corners.
            if (emptyAt(x - 1, y) && !emptyAt(x, y - 1)) img.Set(x, y, Colour(Pal::Ash));
            if (emptyAt(x + 1, y) || emptyAt(x + 2, y)) img.Set(x, y, Colour(Pal::Slate));
            if (emptyAt(x, y + 1) || emptyAt(x, y + 2)) img.Set(x, y, Colour(Pal::Night));
            else if (emptyAt(x, y + 3)) img.Set(x, y, Colour(Pal::Slate));
        }
    }
    // Moss patches on open tops.
    if (o.up) {
        for (int x = 0; x < kTile; ++x) {
            const double m = ValueNoise(x / 5.0, 0.0, 0, 0, 31);
            // Testing row 0 is enough: where the corner rounding spares the top pixel of a column,
            // it spares the two below it as well.
            if (m > 0.55 && !img.Get(x, 0).Empty()) {
                img.Set(x, 0, Colour(Pal::Lime));
                img.Set(x, 1, Colour(Pal::Leaf));
                if (m > 0.65) img.Set(x, 2, Colour(Pal::Moss));
            }
        }
    }
    return img;
}

// Adds the 1-px outline on the open sides, inside the tile.
void OutlineOpenSides(Image& img, int mask) {
    const Open o = OpenSides(mask);
    Image src = img;
    const Rgba ink = Colour(Pal::Ink);
    for (int y = 0; y < kTile; ++y) {
        for (int x = 0; x < kTile; ++x) {
            if (src.Get(x, y).Empty()) continue;
            auto emptyAt = [&](int i, int j) {
                // Outside the tile the open flag alone decides. Only direct neighbours are asked
                // about, so at most one coordinate is out of range at a time.
                if (i < 0) return o.left;
                if (i >= kTile) return o.right;
                if (j < 0) return o.up;
                if (j >= kTile) return o.down;
                return src.Get(i, j).Empty();
            };
            if (emptyAt(x - 1, y) || emptyAt(x + 1, y) || emptyAt(x, y - 1) || emptyAt(x, y + 1)) {
                // Ink replaces the pixel's colour and adds none outside the shape, so this has to
                // run after all painting of the tile.
                img.Set(x, y, ink);
            }
        }
    }
}

// Returns a tile that is empty except for one corner, to be laid over a full one. The steps sx and
// sy point inwards, so the same offsets serve all four corners: north-east starts at (31, 0) and
// goes left and down.
Image InnerCorner(bool ground, bool north, bool east) {
    // The diagonal neighbour is open: a notch of outline and rim in that corner.
    Image img(kTile, kTile);
    const int cx = east ? kTile - 1 : 0;
    const int cy = north ? 0 : kTile - 1;
    const int sx = east ? -1 : 1;
    const int sy = north ? 1 : -1;
    const Rgba ink = Colour(Pal::Ink);
    img.Set(cx, cy, ink);
    if (ground && north) {
        // Grass from the open side curls into the corner.
        for (int k = 0; k < 4; ++k) {
            // Columns shrink from five pixels to two going inwards, which makes a small triangle
            // of grass below the inked row.
            for (int j = 0; j < 5 - k; ++j) {
                img.Set(cx + sx * k, cy + sy * (j + 1), Colour(j == 0 ? Pal::Lime : (j > 2 ? Pal::Moss : Pal::Leaf)));
            }
        }
        // The ink comes after the grass because the first column has already put Lime at (cx, cy +
        // sy).
        img.Set(cx + sx, cy, ink);
        img.Set(cx, cy + sy, ink);
    } else {
        // Ground gets here only for southern corners, so its rim is the dark Bark of an underside.
        // Stone comes for all four and is lighter on the northern ones.
        const Pal rim = ground ? Pal::Bark : (north ? Pal::Ash : Pal::Slate);
        img.Set(cx + sx, cy, ink);
        img.Set(cx, cy + sy, ink);
        img.Set(cx + sx, cy + sy, Colour(rim));
        img.Set(cx + 2 * sx, cy, Colour(rim));
        img.Set(cx, cy + 2 * sy, Colour(rim));
    }
    return img;
}

Image Platform(bool leftEnd, bool rightEnd) {
    ShapeCanvas c(kTile, kTile);
    const int wood = c.AddMaterial(Ramp{Pal::Bark, Pal::Soil, Pal::Clay, Pal::Sand});
    // A free end is inset by 2 px, which leaves column 1 or 30 for the outline. A joining end runs
    // to the tile border so that planks meet.
    const double x0 = leftEnd ? 2.0 : 0.0;
    const double x1 = rightEnd ? kTile - 2.0 : kTile;
    c.Rect(x0, 1.0, x1 - x0, 9.0, wood, {Shade::Vertical, 0.65, false});
    // The canvas outline stays off because the struts are still to be added; the outline is made
    // below from the complete silhouette.
    Image img = c.Resolve(false);
    // Plank seams, grain and nails.
    for (int x = static_cast<int>(x0); x < static_cast<int>(x1); ++x) {
        if (x % 16 == 15) {
            for (int y = 1; y < 10; ++y) img.Set(x, y, Colour(Pal::Bark));
        }
        if (Hash2(x, 5, 3) > 0.7) img.Set(x, 5, Colour(Pal::Soil));
        if (Hash2(x, 7, 3) > 0.75) img.Set(x, 7, Colour(Pal::Soil));
    }
    // Done after the seams, so the lit top row and the dark bottom row run across them unbroken.
    for (int x = static_cast<int>(x0); x < static_cast<int>(x1); ++x) {
        img.Set(x, 1, Colour(Pal::Sand));
        img.Set(x, 9, Colour(Pal::Bark));
    }
    for (int nx : {4, 20}) {
        if (nx >= x0 + 1 && nx < x1 - 1) {
            img.Set(nx, 3, Colour(Pal::Mist));
            img.Set(nx, 4, Colour(Pal::Stone));
        }
    }
    // Struts under the plank.
    for (int x = 6; x < kTile; x += 16) {
        for (int y = 10; y < 14; ++y) {
            img.Set(x, y, Colour(Pal::Soil));
            img.Set(x + 1, y, Colour(Pal::Bark));
        }
    }
    // The ink goes into a second image. Written into `img`, it would count as paint for the next
    // pixel and spread.
    Image lined(kTile, kTile);
    for (int y = 0; y < kTile; ++y) {
        for (int x = 0; x < kTile; ++x) {
            if (!img.Get(x, y).Empty()) {
                lined.Set(x, y, img.Get(x, y));
                continue;
            }
            if (!img.Get(x - 1, y).Empty() || !img.Get(x + 1, y).Empty() || !img.Get(x, y - 1).Empty() ||
                !img.Get(x, y + 1).Empty()) {
                lined.Set(x, y, Colour(Pal::Ink));
            }
        }
    }
    // Inner ends join the next piece without an outline.
    for (int y = 0; y < kTile; ++y) {
        if (!leftEnd && !img.Get(0, y).Empty()) lined.Set(0, y, img.Get(0, y));
        if (!rightEnd && !img.Get(kTile - 1, y).Empty()) lined.Set(kTile - 1, y, img.Get(kTile - 1, y));
    }
    if (leftEnd || rightEnd) {
        // A rope lashing at each free end.
        for (int side = 0; side < 2; ++side) {
            if ((side == 0 && !leftEnd) || (side == 1 && !rightEnd)) continue;
            // The rope covers rows 0 to 10 and is drawn last, so it wraps over the outline above
            // and below the plank.
            const int x = side == 0 ? 4 : kTile - 6;
            for (int y = 0; y < 11; ++y) {
                // The two columns change colour one row apart, which makes the rope look twisted.
                lined.Set(x, y, Colour(y % 3 == 0 ? Pal::Sand : Pal::Gold));
                lined.Set(x + 1, y, Colour(y % 3 == 1 ? Pal::Clay : Pal::Sand));
            }
        }
    }
    return lined;
}

// Variant 0 has four blades at x = 2.5, 6.17, 9.83 and 13.5, and each further variant adds one.
// The spacing divides by blades - 1, so `variant` must not be -3.
Image GrassTuft(int variant) {
    ShapeCanvas c(16, 12);
    const int g = c.AddMaterial(Ramp{Pal::Moss, Pal::Leaf, Pal::Lime, Pal::Sprout}, false, Pal::Pine);
    const int blades = 4 + variant;
    for (int b = 0; b < blades; ++b) {
        const double x = 2.5 + b * (11.0 / (blades - 1));
        const double h = 5.0 + 5.0 * Hash2(b, variant, 3);
        const double lean = (b - blades / 2.0) * 0.8;
        // The control point takes 30% of the lean at 60% of the height, so a blade rises almost
        // straight and bends near its tip.
        c.Stroke({x, 11.5}, {x + lean * 0.3, 11.5 - h * 0.6}, {x + lean, 11.5 - h}, 1.2, 0.3, g, Lit(0.1 * (b % 3)));
    }
    return c.Resolve(true);
}

Image Mushroom(int variant) {
    ShapeCanvas c(16, 16);
    const Ramp capRamp = variant == 0 ? Ramp{Pal::Wine, Pal::Crimson, Pal::Scarlet} : Ramp{Pal::Violet, Pal::Purple, Pal::Orchid};
    const int cap = c.AddMaterial(capRamp);
    const int stem = c.AddMaterial(Ramp{Pal::Sand, Pal::Cream, Pal::White});
    const int spot = c.AddMaterial(Ramp{Pal::Cream, Pal::White}, false);
    // The stem goes first so that the cap hides its upper end. The darker strip across the cap
    // then reads as its underside.
    c.Rect(6.5, 8.0, 3.0, 7.5, stem, Lit(0.0));
    c.Ellipse({8.0, 8.0}, 6.5, 4.2, 0, cap, Lit(0.0));
    c.Rect(1.5, 8.0, 13.0, 1.5, cap, Lit(-0.3));
    c.Dot(6, 6, spot, 1);
    c.Dot(10, 5, spot, 1);
    c.Dot(11, 7, spot, 0);
    return c.Resolve(true);
}

Image Rock(int variant) {
    ShapeCanvas c(20, 14);
    const int r = c.AddMaterial(Ramp{Pal::Slate, Pal::Stone, Pal::Ash, Pal::Mist});
    const int moss = c.AddMaterial(Ramp{Pal::Moss, Pal::Leaf, Pal::Lime});
    if (variant == 0) {
        c.Ellipse({10.0, 9.0}, 8.5, 5.0, 0, r, Lit(0.0));
        c.Ellipse({9.0, 5.0}, 4.0, 1.5, 0, moss, Lit(0.1));
    } else {
        c.Ellipse({7.0, 9.5}, 5.5, 4.0, 0, r, Lit(0.0));
        c.Ellipse({14.0, 10.5}, 4.0, 3.0, 0, r, Lit(-0.05));
    }
    return c.Resolve(true);
}

Image Crystal(int variant) {
    ShapeCanvas c(16, 24);
    const Ramp ramp = variant == 0 ? Ramp{Pal::Deep, Pal::Sea, Pal::Sky, Pal::Ice, Pal::White}
                                   : Ramp{Pal::Violet, Pal::Purple, Pal::Orchid, Pal::Cream};
    const int m = c.AddMaterial(ramp, true, variant == 0 ? Pal::Abyss : Pal::Night);
    c.Polygon({{6, 23}, {5, 8}, {8, 2}, {11, 8}, {10, 23}}, m, Lit(0.1));
    c.Polygon({{2, 23}, {1, 15}, {3, 11}, {6, 16}, {6, 23}}, m, Lit(-0.05));
    c.Polygon({{10, 23}, {11, 14}, {14, 12}, {15, 18}, {14, 23}}, m, Lit(-0.1));
    Image img = c.Resolve(true);
    // The glint is set after Resolve, which keeps it pure white whatever shade the facet received.
    img.Set(7, 6, Colour(Pal::White));
    img.Set(7, 7, Colour(Pal::White));
    return img;
}

Image Stalactite(int variant) {
    ShapeCanvas c(16, 32);
    const int m = c.AddMaterial(Ramp{Pal::Night, Pal::Slate, Pal::Stone, Pal::Ash});
    const double len = variant == 0 ? 30.0 : 18.0;
    c.Polygon({{1, 0}, {15, 0}, {10, len * 0.5}, {8, len}, {6, len * 0.55}}, m, Lit(0.0));
    return c.Resolve(true);
}

Image Torch(int frame) {
    ShapeCanvas c(16, 32);
    const int wood = c.AddMaterial(Ramp{Pal::Bark, Pal::Soil, Pal::Clay});
    const int iron = c.AddMaterial(Ramp{Pal::Slate, Pal::Stone, Pal::Ash});
    const int fire = c.AddMaterial(Ramp{Pal::Crimson, Pal::Scarlet, Pal::Orange, Pal::Amber, Pal::Gold, Pal::Cream}, false,
                                   Pal::Wine);
    // Each frame is a quarter turn, so four frames close the loop and frame 4 would equal frame 0.
    const double ph = frame * kPi / 2.0;
    for (int layer = 0; layer < 3; ++layer) {
        // Flames are stacked from long and wide to short and narrow. Adding the layer to the phase
        // makes them stretch at different moments: frame 0 has lengths of 12 and about 10.1 for
        // the first two.
        const double len = (12.0 - layer * 3.0) * (1.0 + 0.15 * std::sin(ph + layer));
        c.Stroke({8.0, 13.0}, {8.0 + 1.5 * std::sin(ph), 13.0 - len * 0.5}, {8.0 - std::sin(ph + 1.0), 13.0 - len},
                 4.0 - layer, 0.3, fire, Step(1 + layer * 2, 6));
    }
    // The iron cup is drawn after the fire and hides the round lower ends of the flames.
    c.Rect(5.0, 12.0, 6.0, 3.0, iron, Lit(0.1));
    c.Rect(6.5, 15.0, 3.0, 16.0, wood, Lit(0.0));
    return c.Resolve(true);
}

Image Sign() {
    ShapeCanvas c(24, 24);
    const int wood = c.AddMaterial(Ramp{Pal::Bark, Pal::Soil, Pal::Clay, Pal::Sand});
    c.Rect(10.5, 10.0, 3.0, 13.5, wood, Lit(-0.1));
    c.Polygon({{2, 3}, {18, 3}, {22, 7.5}, {18, 12}, {2, 12}}, wood, Lit(0.05));
    Image img = c.Resolve(true);
    for (int x = 5; x < 17; x += 2) img.Set(x, 7, Colour(Pal::Bark));
    return img;
}

Image Fence() {
    ShapeCanvas c(32, 20);
    const int wood = c.AddMaterial(Ramp{Pal::Bark, Pal::Soil, Pal::Clay, Pal::Sand});
    for (int p = 0; p < 2; ++p) {
        c.Rect(4.0 + p * 20.0, 3.0, 4.0, 16.5, wood, Lit(0.0));
        c.Polygon({{4.0 + p * 20.0, 3.0}, {6.0 + p * 20.0, 0.5}, {8.0 + p * 20.0, 3.0}}, wood, Lit(0.1));
    }
    // The rails come after the posts and so pass in front of them.
    c.Rect(0.5, 6.0, 31.0, 3.0, wood, Lit(0.1));
    c.Rect(0.5, 12.0, 31.0, 3.0, wood, Lit(-0.05));
    return c.Resolve(true);
}

Image Vine() {
    ShapeCanvas c(12, 32);
    const int stem = c.AddMaterial(Ramp{Pal::Pine, Pal::Moss});
    const int leaf = c.AddMaterial(Ramp{Pal::Moss, Pal::Leaf, Pal::Lime});
    c.Stroke({6, 0}, {3, 16}, {6, 30}, 0.8, 0.6, stem, Lit(0.0));
    for (int k = 0; k < 5; ++k) {
        const double y = 4.0 + k * 5.5;
        // A sine bows left much as the stem does, which saves evaluating the curve. Odd leaves sit
        // right of it and even ones left: k = 1 lands near x = 6, y = 9.5.
        const double x = 6.0 - 3.0 * std::sin(y / 30.0 * kPi) + (k % 2 ? 2.5 : -2.5);
        c.Ellipse({x, y}, 2.4, 1.4, k % 2 ? -30.0 : 30.0, leaf, Lit(0.1));
    }
    return c.Resolve(true);
}

Image Skull() {
    ShapeCanvas c(14, 12);
    const int bone = c.AddMaterial(Ramp{Pal::Ash, Pal::Mist, Pal::Cream, Pal::White});
    const int dark = c.AddMaterial(Ramp{Pal::Ink}, false);
    c.Ellipse({7.0, 5.5}, 5.0, 4.5, 0, bone, Lit(0.0));
    c.Rect(4.5, 8.0, 5.0, 3.0, bone, Lit(-0.1));
    c.Dot(5, 5, dark, 0);
    c.Dot(5, 6, dark, 0);
    c.Dot(8, 5, dark, 0);
    c.Dot(8, 6, dark, 0);
    c.Dot(6, 10, dark, 0);
    return c.Resolve(true);
}

}  // namespace

// Names are built from the loop values, so the ranges here and the variants the painters handle
// must agree.
Atlas BuildTilesAtlas() {
    Atlas atlas("tiles");
    for (int mask = 0; mask < 16; ++mask) {
        Image g = GroundTile(mask);
        OutlineOpenSides(g, mask);
        atlas.AddSprite("ground_" + std::to_string(mask), g, {0.0, 0.0});
        Image s = StoneTile(mask);
        OutlineOpenSides(s, mask);
        atlas.AddSprite("stone_" + std::to_string(mask), s, {0.0, 0.0});
    }
    const struct {
        const char* name;
        bool north, east;
    } corners[4] = {{"ne", true, true}, {"nw", true, false}, {"se", false, true}, {"sw", false, false}};
    for (const auto& cn : corners) {
        atlas.AddSprite(std::string("ground_inner_") + cn.name, InnerCorner(true, cn.north, cn.east), {0.0, 0.0});
        atlas.AddSprite(std::string("stone_inner_") + cn.name, InnerCorner(false, cn.north, cn.east), {0.0, 0.0});
    }
    atlas.AddSprite("platform_left", Platform(true, false), {0.0, 0.0});
    atlas.AddSprite("platform_mid", Platform(false, false), {0.0, 0.0});
    atlas.AddSprite("platform_right", Platform(false, true), {0.0, 0.0});
    atlas.AddSprite("platform_single", Platform(true, true), {0.0, 0.0});
    // Pivots are fractions with y pointing up, while image rows count down: 0 is the sprite's
    // bottom edge and 1 its top.
    const Vec2 foot{0.5, 0.0};
    const Vec2 hang{0.5, 1.0};
    for (int i = 0; i < 3; ++i) atlas.AddSprite("deco_grass_" + std::to_string(i), GrassTuft(i), foot);
    for (int i = 0; i < 2; ++i) {
        atlas.AddSprite("deco_mushroom_" + std::to_string(i), Mushroom(i), foot);
        atlas.AddSprite("deco_rock_" + std::to_string(i), Rock(i), foot);
        atlas.AddSprite("deco_crystal_" + std::to_string(i), Crystal(i), foot);
        atlas.AddSprite("deco_stalactite_" + std::to_string(i), Stalactite(i), hang);
    }
    std::vector<Image> torch;
    for (int i = 0; i < 4; ++i) torch.push_back(Torch(i));
    atlas.AddAnimation("deco_torch", torch, 10.0, true, foot);
    atlas.AddSprite("deco_sign", Sign(), foot);
    atlas.AddSprite("deco_fence", Fence(), foot);
    atlas.AddSprite("deco_vine", Vine(), hang);
    atlas.AddSprite("deco_skull", Skull(), foot);
    return atlas;
}

}  // namespace artgen
