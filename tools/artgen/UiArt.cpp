/*
 * Paints the interface sprites in code and collects them in an atlas named "ui". BuildUiAtlas, the
 * one function visible outside, calls the painters above it, each of which returns an Image
 * measured in art pixels, and enlarges the results as it stores them. Boxy pieces are coloured
 * pixel by pixel, with InRounded deciding the silhouette, while curved ones are built as shapes on
 * a ShapeCanvas and turned into an Image by Resolve. Glyph functions draw on a canvas their caller
 * owns, so one drawing can serve both a small icon and a round control button.
 */
#include "UiArt.h"

#include "Noise.h"
#include "PaintKit.h"
#include "Palette.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace artgen {

namespace {

// Applied in BuildUiAtlas to pictures and slice borders alike, so the painters and the border
// widths given there stay in art pixels.
constexpr int kScale = 2;

// Tells whether the centre of pixel (x, y) lies in a w x h box with corners of radius r. Only
// pixels in the four r x r corner squares are measured against a circle. With r = 5, pixel (0, 0)
// is 4.5 from the circle's centre on both axes, 40.5 > 25, so it is out; (1, 1) gives 24.5 and is
// in.
bool InRounded(int x, int y, int w, int h, int r) {
    auto out = [&](int cx, int cy) {
        const double dx = x + 0.5 - cx, dy = y + 0.5 - cy;
        return dx * dx + dy * dy > r * r;
    };
    // Rows and columns between the corner squares skip every circle test, so without this line
    // they would count as inside at any distance from the box.
    if (x < 0 || y < 0 || x >= w || y >= h) return false;
    if (x < r && y < r && out(r, r)) return false;
    if (x >= w - r && y < r && out(w - r, r)) return false;
    if (x < r && y >= h - r && out(r, h - r)) return false;
    if (x >= w - r && y >= h - r && out(w - r, h - r)) return false;
    return true;
}

// One button's shades from top to bottom: `top` for the upper band, `face` for the middle, `low`
// for the last quarter and `lip` for the edge below the face. `shine` is the highlight line; the
// outline is Ink for every button.
struct ButtonColours {
    Pal top, face, low, lip, shine;
};

// A 32 x 32 art-pixel button, pressed ones sunk by 2 px into their lip.
Image Button(const ButtonColours& c, bool pressed) {
    constexpr int kS = 32;
    Image img(kS, kS);
    // Both states leave a face of 29 rows (32 - 3 - 0 and 32 - 1 - 2), so pressing moves the face
    // down by 2 without resizing it, and one set of slice borders fits both pictures.
    const int lip = pressed ? 1 : 3;
    const int top = pressed ? 2 : 0;
    for (int y = 0; y < kS; ++y) {
        for (int x = 0; x < kS; ++x) {
            if (!InRounded(x, y, kS, kS, 5)) continue;
            // A pressed button leaves its top two rows transparent, which is what makes it look
            // sunk.
            if (y < top) continue;
            // The face is a smaller rounded box tested in its own coordinates. Whatever is inside
            // the full silhouette but outside the face, such as the bottom rows, becomes lip.
            const bool inFace = InRounded(x, y - top, kS, kS - lip - top, 5);
            if (!inFace) {
                img.Set(x, y, Colour(c.lip));
                continue;
            }
            const int fy = y - top;
            const int fh = kS - lip - top;
            Pal p = c.face;
            // With 29 face rows, rows 0 to 7 are solid `top`, rows 8 to 10 mix `top` and `face` by
            // dithering, and rows 22 to 28 turn `low` on the next line.
            if (fy < fh * 0.35) p = (fy < fh * 0.25 || DitherPick(0.5, x, y)) ? c.top : c.face;
            if (fy > fh * 0.75) p = c.low;
            img.Set(x, y, Colour(p));
        }
    }
    // Inner highlight line and outline.
    for (int x = 5; x < kS - 5; ++x) img.Set(x, top + 2, Colour(c.shine));
    img.Set(3, top + 4, Colour(c.shine));
    img.Set(3, top + 5, Colour(c.shine));
    // The outline recolours the shape's own edge pixels instead of growing outwards, because the
    // button already fills the whole 32 px square. The comparisons with 0 and kS - 1 ink pixels on
    // the image border whatever Get returns beyond it.
    Image out = img;
    for (int y = 0; y < kS; ++y) {
        for (int x = 0; x < kS; ++x) {
            if (img.Get(x, y).Empty()) continue;
            if (img.Get(x - 1, y).Empty() || img.Get(x + 1, y).Empty() || img.Get(x, y - 1).Empty() ||
                img.Get(x, y + 1).Empty() || x == 0 || y == 0 || x == kS - 1 || y == kS - 1) {
                out.Set(x, y, Colour(Pal::Ink));
            }
        }
    }
    return out;
}

// Paints a square frame as nested one-pixel rings around a plain middle, either as parchment or as
// wood with a dark inside. Everything that must not stretch has to stay within the slice border
// BuildUiAtlas gives: 8 px for parchment, 10 px for wood.
Image Panel(bool parchment) {
    constexpr int kS = 32;
    Image img(kS, kS);
    for (int y = 0; y < kS; ++y) {
        for (int x = 0; x < kS; ++x) {
            if (!InRounded(x, y, kS, kS, 4)) continue;
            // Distance to the nearest side, 0 on the border itself: pixel (3, 20) gives min(3, 20,
            // 28, 11) = 3 and so belongs to the fourth ring.
            const int edge = std::min({x, y, kS - 1 - x, kS - 1 - y});
            Pal p;
            if (edge == 0) p = Pal::Ink;
            else if (parchment) {
                if (edge == 1) p = Pal::Clay;
                else if (edge == 2) p = Pal::Sand;
                else if (edge == 3) p = (y < kS / 2 || x < kS / 2) ? Pal::Cream : Pal::Sand;
                else p = Pal::Cream;
            } else {
                // The wooden frame takes rings 0 to 5, ending in a second ink line that parts it
                // from the dark middle. Ring 1 is lighter in the upper half, as if lit from above.
                if (edge == 1) p = (y < kS / 2) ? Pal::Sand : Pal::Clay;
                else if (edge <= 3) p = edge == 2 ? Pal::Clay : Pal::Soil;
                else if (edge == 4) p = Pal::Bark;
                else if (edge == 5) p = Pal::Ink;
                else p = Pal::Night;
            }
            img.Set(x, y, Colour(p));
        }
    }
    // Studs in the corners of the wooden frame.
    if (!parchment) {
        // Each stud is a plus of five pixels, brighter above and to the left, darker below and to
        // the right. The centres 3 and 28 mirror each other (31 - 3 = 28), and the arms reach no
        // further than pixel 4 from a side, well inside the 10 px slice border.
        for (Vec2 s : {Vec2{3, 3}, Vec2{28, 3}, Vec2{3, 28}, Vec2{28, 28}}) {
            const int sx = static_cast<int>(s.x), sy = static_cast<int>(s.y);
            img.Set(sx, sy, Colour(Pal::Gold));
            img.Set(sx - 1, sy, Colour(Pal::Amber));
            img.Set(sx, sy - 1, Colour(Pal::Cream));
            img.Set(sx + 1, sy, Colour(Pal::Clay));
            img.Set(sx, sy + 1, Colour(Pal::Clay));
        }
    }
    return img;
}

// Draws the 13 x 11 heart one pixel from the left and two from the top of a 16 x 16 image, so that
// the ink outline added at the end has room on every side.
Image Heart(int fill) {
    // 0 empty, 1 half, 2 full.
    static const char* kShape[] = {"..###...###..", ".#####.#####.", "#############", "#############",
                                   "#############", ".###########.", "..#########..", "...#######...",
                                   "....#####....", ".....###.....", "......#......"};
    // The bounds are tested before the table is read, since the rim test below asks about
    // neighbours at -1, 13 and 11.
    const auto inShape = [](int x, int y) { return x >= 0 && x < 13 && y >= 0 && y < 11 && kShape[y][x] == '#'; };
    Image img(16, 16);
    for (int y = 0; y < 11; ++y) {
        for (int x = 0; x < 13; ++x) {
            if (kShape[y][x] != '#') continue;
            // A half heart fills columns 0 to 6, which includes the middle column of the 13.
            const bool filled = fill == 2 || (fill == 1 && x < 7);
            Pal p = filled ? Pal::Crimson : Pal::Plum;
            // Later assignments win: light upper rows reaching lower on the left, then dark lower
            // rows, and last the pale rim over the empty part.
            if (filled && (y < 3 || (y < 5 && x < 6))) p = Pal::Scarlet;
            if (filled && y > 6) p = Pal::Wine;
            if (!filled && y > 6) p = Pal::Night;
            // An empty heart keeps a pale rim inside its ink outline, so a lost life
            // still reads as a heart over dark rock as well as over bright sky.
            const bool rim = !inShape(x - 1, y) || !inShape(x + 1, y) || !inShape(x, y - 1) || !inShape(x, y + 1);
            // The rim follows the edge of the whole heart, not of the empty part, so a half heart
            // gets it on the right side only and has no pale seam down the middle.
            if (!filled && rim) p = Pal::Ash;
            img.Set(x + 1, y + 2, Colour(p));
        }
    }
    // The glint uses image coordinates, so (3, 4) is column 2, row 2 of the shape. It lies in the
    // left half and therefore suits half and full hearts alike.
    if (fill > 0) {
        img.Set(3, 4, Colour(Pal::White));
        img.Set(4, 4, Colour(Pal::Cream));
        img.Set(3, 5, Colour(Pal::Cream));
    }
    // This outline grows outwards: an empty pixel with a painted neighbour turns to ink. It must
    // read `img` and write `out`, because ink written into the picture being read would count as
    // paint for the next pixel and spread across the row.
    Image out = img;
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            if (img.Get(x, y).Empty() && (!img.Get(x - 1, y).Empty() || !img.Get(x + 1, y).Empty() ||
                                          !img.Get(x, y - 1).Empty() || !img.Get(x, y + 1).Empty())) {
                out.Set(x, y, Colour(Pal::Ink));
            }
        }
    }
    return out;
}

Image CoinIcon() {
    ShapeCanvas c(16, 16);
    const int gold = c.AddMaterial(Ramp{Pal::Clay, Pal::Orange, Pal::Amber, Pal::Gold, Pal::Cream}, true, Pal::Ink);
    c.Circle({8.0, 8.0}, 6.8, gold, Lit(0.0));
    c.Circle({8.0, 8.0}, 4.6, gold, Lit(-0.2));
    c.Polygon({{6.2, 10.5}, {8.0, 4.5}, {9.8, 10.5}, {8.0, 11.8}}, gold, Step(4, 5));
    return c.Resolve(true);
}

// A five-pointed star from ten corners, 36 degrees apart, alternating between radius 10.5 for the
// tips and 4.6 for the notches.
Image Star(bool filled) {
    ShapeCanvas c(24, 24);
    const int m = c.AddMaterial(filled ? Ramp{Pal::Orange, Pal::Amber, Pal::Gold, Pal::Cream}
                                       : Ramp{Pal::Night, Pal::Plum, Pal::Stone},
                                true, Pal::Ink);
    std::vector<Vec2> pts;
    for (int k = 0; k < 10; ++k) {
        const double r = k % 2 == 0 ? 10.5 : 4.6;
        const Vec2 q = Polar(90.0 + k * 36.0, r);
        // Subtracting q.y turns an upward y into the picture's downward one, so the first tip
        // points up, at about (12, 2.1). The centre is 0.6 below the middle of the canvas because
        // the lower tips reach only about 8.5 px down against 10.5 up.
        pts.push_back({12.0 + q.x, 12.6 - q.y});
    }
    c.Polygon(pts, m, Lit(0.05));
    Image img = c.Resolve(true);
    if (filled) {
        img.Set(9, 8, Colour(Pal::White));
        img.Set(9, 9, Colour(Pal::White));
        img.Set(10, 8, Colour(Pal::Cream));
    }
    return img;
}

// Icons are white glyphs with a dark outline, drawn on a 16 x 16 grid.
using Glyph = void (*)(ShapeCanvas&, int);

// Gives the glyph a canvas with one material and returns the finished picture. The glyphs use
// fixed coordinates on a 16 x 16 grid and don't scale with `size`; a larger canvas would only
// leave space to the right and below.
Image Icon(int size, Glyph glyph, Ramp ramp = Ramp{Pal::Ash, Pal::White}) {
    ShapeCanvas c(size, size);
    const int m = c.AddMaterial(ramp, false, Pal::Ink);
    glyph(c, m);
    return c.Resolve(true);
}

void GPause(ShapeCanvas& c, int m) {
    c.Rect(4, 3, 3, 10, m, Step(1, 2));
    c.Rect(9, 3, 3, 10, m, Step(1, 2));
}
void GPlay(ShapeCanvas& c, int m) { c.Polygon({{5, 2.5}, {13, 8}, {5, 13.5}}, m, Step(1, 2)); }
void GClose(ShapeCanvas& c, int m) {
    c.Capsule({4, 4}, {12, 12}, 1.6, 1.6, m, Step(1, 2));
    c.Capsule({12, 4}, {4, 12}, 1.6, 1.6, m, Step(1, 2));
}
void GSkip(ShapeCanvas& c, int m) {
    c.Polygon({{2, 3}, {8, 8}, {2, 13}}, m, Step(1, 2));
    c.Polygon({{8, 3}, {14, 8}, {8, 13}}, m, Step(1, 2));
}
void GLeft(ShapeCanvas& c, int m) { c.Polygon({{11, 2}, {11, 14}, {3.5, 8}}, m, Step(1, 2)); }
void GRight(ShapeCanvas& c, int m) { c.Polygon({{5, 2}, {5, 14}, {12.5, 8}}, m, Step(1, 2)); }
void GHome(ShapeCanvas& c, int m) {
    c.Polygon({{8, 2}, {14.5, 8}, {1.5, 8}}, m, Step(1, 2));
    c.Rect(3.5, 8, 9, 6, m, Step(1, 2));
    // The door, two columns by three rows, is cut out after the walls are drawn, since erasing
    // first would leave nothing to remove.
    c.Erase(7, 11);
    c.Erase(8, 11);
    c.Erase(7, 12);
    c.Erase(8, 12);
    c.Erase(7, 13);
    c.Erase(8, 13);
}
void GRestart(ShapeCanvas& c, int m) {
    // Twenty discs from 40 to 306 degrees form an open ring. Neighbours are about 1.2 px apart
    // with a radius of 1.3, so they merge into one stroke; the arrowhead below sits at the 40
    // degree end of the gap.
    for (int k = 0; k < 20; ++k) {
        const double a = 40.0 + k * 14.0;
        const Vec2 p = Polar(a, 5.0);
        c.Circle({8 + p.x, 8.5 - p.y}, 1.3, m, Step(1, 2));
    }
    c.Polygon({{10.5, 1.5}, {14.5, 5.5}, {9.5, 7.0}}, m, Step(1, 2));
}
void GSound(ShapeCanvas& c, int m) {
    c.Rect(2, 6, 3, 4, m, Step(1, 2));
    c.Polygon({{4, 6}, {9, 2.5}, {9, 13.5}, {4, 10}}, m, Step(1, 2));
    c.Capsule({11.5, 6}, {11.5, 10}, 0.8, 0.8, m, Step(1, 2));
    c.Capsule({13.8, 4.5}, {13.8, 11.5}, 0.8, 0.8, m, Step(1, 2));
}
// The speaker is the same as in GSound, so that switching between the two icons changes only the
// marks beside it; alter both together.
void GMute(ShapeCanvas& c, int m) {
    c.Rect(2, 6, 3, 4, m, Step(1, 2));
    c.Polygon({{4, 6}, {9, 2.5}, {9, 13.5}, {4, 10}}, m, Step(1, 2));
    c.Capsule({10.5, 5.5}, {14.5, 10.5}, 0.9, 0.9, m, Step(1, 2));
    c.Capsule({14.5, 5.5}, {10.5, 10.5}, 0.9, 0.9, m, Step(1, 2));
}
void GMusic(ShapeCanvas& c, int m) {
    c.Capsule({6, 3}, {6, 11}, 0.9, 0.9, m, Step(1, 2));
    c.Capsule({12, 2}, {12, 10}, 0.9, 0.9, m, Step(1, 2));
    c.Capsule({6, 3}, {12, 2}, 1.2, 1.2, m, Step(1, 2));
    c.Ellipse({4.5, 11.5}, 2.4, 1.9, 0, m, Step(1, 2));
    c.Ellipse({10.5, 10.5}, 2.4, 1.9, 0, m, Step(1, 2));
}
// Eight discs centred 5.5 px out make the teeth, and the larger middle disc covers their inner
// parts and joins them. The four erased pixels around (8, 8) are the axle hole.
void GSettings(ShapeCanvas& c, int m) {
    for (int t = 0; t < 8; ++t) {
        const Vec2 p = Polar(t * 45.0, 5.5);
        c.Circle({8 + p.x, 8 - p.y}, 1.6, m, Step(1, 2));
    }
    c.Circle({8, 8}, 4.8, m, Step(1, 2));
    c.Erase(7, 7);
    c.Erase(8, 7);
    c.Erase(7, 8);
    c.Erase(8, 8);
}
void GAd(ShapeCanvas& c, int m) {
    // A film frame with a play mark: "watch a video".
    c.Rect(1.5, 3.5, 13, 9, m, Step(0, 2));
    c.Polygon({{6, 5.5}, {11, 8}, {6, 10.5}}, m, Step(1, 2));
    // Marks at x = 3, 6, 9 and 12 along the upper and lower edges stand for the perforation of the
    // film.
    for (int x = 3; x <= 13; x += 3) {
        c.Dot(x, 4, m, -1);
        c.Dot(x, 11, m, -1);
    }
}
void GLock(ShapeCanvas& c, int m) {
    // Thirteen discs over a half circle form the shackle. They are about 0.9 px apart with a
    // radius of 1, so no gaps show, and both ends meet the body at y = 7.
    for (int k = 0; k <= 12; ++k) {
        const Vec2 p = Polar(k * 15.0, 3.6);
        c.Circle({8 + p.x, 7 - p.y}, 1.0, m, Step(0, 3));
    }
    c.Rect(4.5, 7.0, 4.6, 1.0, m, Step(0, 3));
    c.Rect(3, 7, 10, 7.5, m, Lit(0.0));
    c.Dot(8, 10, m, -1);
    c.Dot(8, 11, m, -1);
    c.Dot(7, 10, m, -1);
}
void GNext(ShapeCanvas& c, int m) { c.Polygon({{3, 5}, {13, 5}, {8, 11}}, m, Step(1, 2)); }

// Paints a round on-screen button with partly transparent colours, so the game stays visible
// through it. Pressing changes the ring and disc colours and lowers the glyph by one pixel.
Image ControlButton(Glyph glyph, bool pressed) {
    constexpr int kS = 60;
    Image img(kS, kS);
    const double c = kS / 2.0;
    for (int y = 0; y < kS; ++y) {
        for (int x = 0; x < kS; ++x) {
            const double d = std::hypot(x + 0.5 - c, y + 0.5 - c);
            // The radius of 29 in a 60 px image leaves a clear margin of one pixel.
            if (d > 29.0) continue;
            Rgba p;
            // The tests run from the outside in and each relies on the ones before it: a dark rim,
            // the coloured ring, a thin dark line, then the disc. Pixel (30, 5), for example, is
            // about 24.51 from the centre and falls on the thin line.
            if (d > 28.0) p = Colour(Pal::Ink).WithAlpha(200);
            else if (d > 25.5) p = pressed ? Colour(Pal::Gold) : Colour(y < c ? Pal::Mist : Pal::Ash).WithAlpha(220);
            else if (d > 24.5) p = Colour(Pal::Ink).WithAlpha(170);
            else p = pressed ? Colour(Pal::Orange).WithAlpha(190) : Colour(Pal::Night).WithAlpha(150);
            img.Set(x, y, p);
        }
    }
    // The glyph, three times the icon size.
    ShapeCanvas g(16, 16);
    const int m = g.AddMaterial(Ramp{Pal::Mist, Pal::White}, false, Pal::Ink);
    glyph(g, m);
    const Image icon = g.Resolve(true).Scaled(2);
    // Centred by the icon's real size, so a change of the scale above needs no change here.
    img.Draw(icon, (kS - icon.Width()) / 2, (kS - icon.Height()) / 2 + (pressed ? 1 : 0));
    return img;
}

void GJump(ShapeCanvas& c, int m) {
    c.Polygon({{8, 1.5}, {14.5, 8.5}, {10.5, 8.5}, {10.5, 14}, {5.5, 14}, {5.5, 8.5}, {1.5, 8.5}}, m, Step(1, 2));
}
void GDash(ShapeCanvas& c, int m) {
    c.Polygon({{1, 3}, {7.5, 8}, {1, 13}, {1, 10}, {4, 8}, {1, 6}}, m, Step(1, 2));
    c.Polygon({{7, 3}, {14.5, 8}, {7, 13}, {7, 10}, {10, 8}, {7, 6}}, m, Step(1, 2));
}
void GAttack(ShapeCanvas& c, int m) {
    c.Capsule({4.5, 11.5}, {13, 3}, 1.6, 0.8, m, Step(1, 2));
    c.Capsule({2, 10}, {6, 14}, 1.1, 1.1, m, Step(1, 2));
    c.Capsule({3.2, 12.8}, {1.5, 14.5}, 1.1, 1.1, m, Step(1, 2));
}

// Draws a filled bar or an empty trough. Filled, `c2` colours the top, `b` the middle and `a` the
// bottom two rows inside the outline; an 8 px bar has `c2` on row 1, `b` on rows 2 to 4 and `a` on
// rows 5 and 6. The trough ignores all three colours and uses a dark top row and a lighter bottom
// row to look hollow.
Image Bar(int w, int h, bool fill, Pal a, Pal b, Pal c2) {
    Image img(w, h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            if (!InRounded(x, y, w, h, 3)) continue;
            const int edge = std::min({x, y, w - 1 - x, h - 1 - y});
            Pal p;
            if (edge == 0) p = Pal::Ink;
            else if (fill) p = y <= 1 ? c2 : (y >= h - 3 ? a : b);
            else p = y <= 1 ? Pal::Ink : (y >= h - 2 ? Pal::Plum : Pal::Night);
            img.Set(x, y, Colour(p));
        }
    }
    // The cream glint replaces row 2 except near the rounded ends.
    if (fill) {
        for (int x = 3; x < w - 3; ++x) img.Set(x, 2, Colour(Pal::Cream));
    }
    return img;
}

// A light ring between two ink rings around a dark inside. The frame is 3 px wide, so it fits
// within the 5 px slice border and keeps its thickness when stretched.
Image HealthFrame() {
    constexpr int kW = 24, kH = 12;
    Image img(kW, kH);
    for (int y = 0; y < kH; ++y) {
        for (int x = 0; x < kW; ++x) {
            if (!InRounded(x, y, kW, kH, 3)) continue;
            const int edge = std::min({x, y, kW - 1 - x, kH - 1 - y});
            Pal p = Pal::Night;
            if (edge == 0) p = Pal::Ink;
            else if (edge == 1) p = y < kH / 2 ? Pal::Sand : Pal::Clay;
            else if (edge == 2) p = Pal::Ink;
            img.Set(x, y, Colour(p));
        }
    }
    return img;
}

Image Handle() {
    ShapeCanvas c(12, 14);
    const int m = c.AddMaterial(Ramp{Pal::Clay, Pal::Amber, Pal::Gold, Pal::Cream}, true, Pal::Ink);
    c.Ellipse({6.0, 7.0}, 4.8, 5.8, 0, m, Lit(0.05));
    c.Rect(5.0, 4.0, 2.0, 6.0, m, Step(0, 4));
    return c.Resolve(true);
}

Image LifeIcon() {
    ShapeCanvas c(16, 16);
    const int face = c.AddMaterial(Ramp{Pal::Orange, Pal::Amber, Pal::Gold, Pal::Cream});
    const int flame = c.AddMaterial(Ramp{Pal::Crimson, Pal::Scarlet, Pal::Orange, Pal::Amber, Pal::Gold}, false, Pal::Wine);
    const int eye = c.AddMaterial(Ramp{Pal::Ink}, false);
    // The three flames start inside the ellipse of the face, which spans y 5 to 15, so no gap
    // shows where they meet it.
    c.Stroke({6, 8}, {4, 4}, {5, 1}, 3.5, 0.4, flame, Step(1, 5));
    c.Stroke({9, 7}, {10, 3}, {12, 1.5}, 3.0, 0.4, flame, Step(2, 5));
    c.Stroke({7, 7}, {7, 4}, {8, 2}, 1.8, 0.3, flame, Step(4, 5));
    c.Ellipse({8.0, 10.0}, 5.8, 5.0, 0, face, Lit(-0.05));
    // The eyes, at x = 8 and 11, sit right of the middle, so the face seems to look to the right.
    c.Dot(8, 9, eye, 0);
    c.Dot(8, 10, eye, 0);
    c.Dot(11, 9, eye, 0);
    c.Dot(11, 10, eye, 0);
    return c.Resolve(true);
}

}  // namespace

// Stores each picture under the name it is looked up by, either as a plain sprite with its pivot
// in the middle or as a 9-slice.
Atlas BuildUiAtlas() {
    Atlas atlas("ui");
    const Vec2 centre{0.5, 0.5};
    auto add = [&](const std::string& name, const Image& art) { atlas.AddSprite(name, art.Scaled(kScale), centre); };
    // The borders come in the order left, bottom, right, top and must grow with the picture: 8 art
    // pixels become 16 on a 64 px button.
    auto sliced = [&](const std::string& name, const Image& art, int l, int b, int r, int t) {
        atlas.AddSliced(name, art.Scaled(kScale), {l * kScale, b * kScale, r * kScale, t * kScale});
    };
    const ButtonColours orange{Pal::Gold, Pal::Amber, Pal::Orange, Pal::Crimson, Pal::Cream};
    const ButtonColours green{Pal::Sprout, Pal::Lime, Pal::Leaf, Pal::Moss, Pal::White};
    // Face and lower band share one shade, which makes the disabled button look flat.
    const ButtonColours grey{Pal::Ash, Pal::Stone, Pal::Stone, Pal::Slate, Pal::Mist};
    // A border of 8 clears the corner radius of 5 and leaves the middle 16 pixels to stretch.
    sliced("button_normal", Button(orange, false), 8, 8, 8, 8);
    sliced("button_pressed", Button(orange, true), 8, 8, 8, 8);
    sliced("button_disabled", Button(grey, false), 8, 8, 8, 8);
    sliced("button_green_normal", Button(green, false), 8, 8, 8, 8);
    sliced("button_green_pressed", Button(green, true), 8, 8, 8, 8);
    sliced("panel", Panel(false), 10, 10, 10, 10);
    sliced("panel_parchment", Panel(true), 8, 8, 8, 8);
    // The borders of 4 above and below use up the bar's height of 8, so its stretchable middle
    // lies only along the width.
    sliced("slider_bar", Bar(16, 8, false, Pal::Night, Pal::Night, Pal::Night), 4, 4, 4, 4);
    sliced("slider_fill", Bar(16, 8, true, Pal::Orange, Pal::Amber, Pal::Gold), 4, 4, 4, 4);
    add("slider_handle", Handle());
    sliced("healthbar_frame", HealthFrame(), 5, 5, 5, 5);
    sliced("healthbar_fill", Bar(16, 8, true, Pal::Wine, Pal::Crimson, Pal::Scarlet), 4, 4, 4, 4);
    add("heart_full", Heart(2));
    add("heart_half", Heart(1));
    add("heart_empty", Heart(0));
    add("coin_icon", CoinIcon());
    add("life_icon", LifeIcon());
    add("star_filled", Star(true));
    add("star_empty", Star(false));
    // The lock has a ramp of its own because its body is drawn with Lit shading rather than with
    // the flat steps of the white icons.
    add("lock", Icon(16, GLock, Ramp{Pal::Clay, Pal::Sand, Pal::Gold, Pal::Cream}));
    add("icon_pause", Icon(16, GPause));
    add("icon_play", Icon(16, GPlay));
    add("icon_close", Icon(16, GClose));
    add("icon_skip", Icon(16, GSkip));
    add("icon_home", Icon(16, GHome));
    add("icon_restart", Icon(16, GRestart));
    add("icon_sound_on", Icon(16, GSound));
    add("icon_sound_off", Icon(16, GMute));
    add("icon_music", Icon(16, GMusic));
    add("icon_settings", Icon(16, GSettings));
    add("icon_ad", Icon(16, GAd));
    add("icon_next", Icon(16, GNext));
    add("arrow_left", Icon(16, GLeft, Ramp{Pal::Amber, Pal::Gold}));
    add("arrow_right", Icon(16, GRight, Ramp{Pal::Amber, Pal::Gold}));
    // Each row yields two sprites, for example "ctrl_jump" and "ctrl_jump_pressed". GLeft and
    // GRight also serve the plain arrows above, so a change to them shows in both places.
    const struct {
        const char* name;
        Glyph glyph;
    } controls[5] = {{"left", GLeft}, {"right", GRight}, {"jump", GJump}, {"dash", GDash}, {"attack", GAttack}};
    for (const auto& ctl : controls) {
        add(std::string("ctrl_") + ctl.name, ControlButton(ctl.glyph, false));
        add(std::string("ctrl_") + ctl.name + "_pressed", ControlButton(ctl.glyph, true));
    }
    return atlas;
}

}  // namespace artgen
