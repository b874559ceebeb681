/*
 * Rasterises shapes into a grid of cells holding a material index and a light value; pixels appear
 * only when Resolve runs. Each shape method hands Fill a bounding box, an inside test and a
 * lighting function, and later shapes overwrite the cells of earlier ones. The light value carries
 * three meanings: below 0 is the material's line colour, 0 to 0.999 is a position along its ramp,
 * and 10 or more is an exact ramp step placed by Dot. Materials must be added before a canvas
 * using them is resolved.
 */
#include "ShapeCanvas.h"

#include <algorithm>
#include <cmath>

namespace artgen {

namespace {

// The light comes from the top left and a little towards the viewer.
constexpr double kLx = -0.52, kLy = -0.62, kLz = 0.59;

// A plain cast would turn -0.5 into 0; flooring gives -1, so a box never loses its left or top
// pixels.
int FloorInt(double v) { return static_cast<int>(std::floor(v)); }

}  // namespace

ShapeCanvas::ShapeCanvas(int width, int height)
    : width_(width), height_(height), cells_(static_cast<std::size_t>(width) * height) {
    // Takes index 0, which Resolve treats as empty, so the first AddMaterial call returns 1.
    // Drawing a shape with material 0 therefore cuts a hole.
    materials_.push_back({Ramp{Pal::Ink}, false, Pal::Ink});
}

int ShapeCanvas::AddMaterial(const Ramp& ramp, bool rim, Pal line) {
    materials_.push_back({ramp, rim, line});
    return static_cast<int>(materials_.size()) - 1;
}

// Turns a position inside a shape, with the rim at about length 1, into a brightness. The result
// may leave the range 0 to 1, and Fill clamps it.
double ShapeCanvas::ShadeAt(Shade shade, double nx, double ny, double offset) const {
    switch (shade) {
        case Shade::Flat:
            return offset;
        case Shade::Glow:
            return 1.0 - std::sqrt(nx * nx + ny * ny) + offset;
        case Shade::Vertical:
            return 0.5 - 0.5 * ny + offset;
        case Shade::Sphere:
        case Shade::Tube: {
            // Treats the position as a point on a unit ball and derives its depth. Positions
            // beyond the rim, such as a polygon's corners, are held at 1 so that the square root
            // never sees a negative number.
            const double d2 = std::min(1.0, nx * nx + ny * ny);
            const double nz = std::sqrt(1.0 - d2);
            const double s = nx * kLx + ny * kLy + nz * kLz;
            // Stretches the lit range over the ramp: a point facing the light gives about 0.98,
            // the centre of the ball 0.65, and a product of -0.22 gives 0.
            return (s + 0.22) / 1.25 + offset;
        }
    }
    return offset;
}

// Tests only pixels within the given box, so callers must pass one that contains the whole shape;
// it may run past the canvas, since it is clipped here.
void ShapeCanvas::Fill(int x0, int y0, int x1, int y1, const Coverage& inside, const Lighting& lighting,
                       int material, bool edge) {
    x0 = std::max(x0, 0);
    y0 = std::max(y0, 0);
    x1 = std::min(x1, width_ - 1);
    y1 = std::min(y1, height_ - 1);
    for (int y = y0; y <= y1; ++y) {
        for (int x = x0; x <= x1; ++x) {
            const double px = x + 0.5, py = y + 0.5;
            if (!inside(px, py)) {
                continue;
            }
            Cell& c = At(x, y);
            c.material = material;
            // A covered pixel belongs to the edge when the centre of any direct neighbour lies
            // outside the shape. The test uses the shape alone, not the cells, so edges also show
            // where shapes overlap.
            if (edge && (!inside(px - 1, py) || !inside(px + 1, py) || !inside(px, py - 1) || !inside(px, py + 1))) {
                c.light = -1.0;
            } else {
                // Staying below 1 keeps light times ramp size below the size: with 5 colours,
                // 0.999 gives 4.995 and so step 4. It also keeps the value apart from the codes
                // for line and Dot.
                c.light = std::clamp(lighting(px, py), 0.0, 0.999);
            }
        }
    }
}

void ShapeCanvas::Ellipse(Vec2 c, double rx, double ry, double angleDegrees, int material, Style style) {
    const double r = std::max(rx, ry) + 1.0;
    // The angle is negated because the sample point is turned back into the ellipse's own axes;
    // dividing by the radii then leaves a simple unit circle test.
    const double a = -angleDegrees * kPi / 180.0;
    const double ca = std::cos(a), sa = std::sin(a);
    auto local = [=](double x, double y) {
        const double dx = x - c.x, dy = y - c.y;
        return Vec2{(dx * ca - dy * sa) / rx, (dx * sa + dy * ca) / ry};
    };
    Fill(FloorInt(c.x - r), FloorInt(c.y - r), FloorInt(c.x + r), FloorInt(c.y + r),
         [&](double x, double y) {
             const Vec2 l = local(x, y);
             return l.x * l.x + l.y * l.y <= 1.0;
         },
         [&](double x, double y) {
             // Shade with the unrotated offset so the light stays top-left.
             const double nx = (x - c.x) / rx, ny = (y - c.y) / ry;
             // A style light of 0.6 leaves a curved shade unshifted, and higher or lower values
             // brighten or darken it. Flat has no shading of its own, so there the value is used
             // as it is.
             return ShadeAt(style.shade, nx, ny, style.shade == Shade::Flat ? style.light : style.light - 0.6);
         },
         material, style.edge);
}

// Covers points whose distance from the segment is within a radius running from r0 at a to r1 at
// b.
void ShapeCanvas::Capsule(Vec2 a, Vec2 b, double r0, double r1, int material, Style style) {
    const Vec2 ab = b - a;
    // The floor prevents a division by zero when a equals b; t is then 0 and the shape becomes a
    // disc of radius r0.
    const double len2 = std::max(1e-9, ab.x * ab.x + ab.y * ab.y);
    auto closest = [=](double x, double y, double& t) {
        t = std::clamp(((x - a.x) * ab.x + (y - a.y) * ab.y) / len2, 0.0, 1.0);
        return Vec2{a.x + ab.x * t, a.y + ab.y * t};
    };
    const double r = std::max(r0, r1) + 1.0;
    const double offset = style.shade == Shade::Flat ? style.light : style.light - 0.6;
    Fill(FloorInt(std::min(a.x, b.x) - r), FloorInt(std::min(a.y, b.y) - r), FloorInt(std::max(a.x, b.x) + r),
         FloorInt(std::max(a.y, b.y) + r),
         [&](double x, double y) {
             double t;
             const Vec2 p = closest(x, y, t);
             const double rr = r0 + (r1 - r0) * t;
             return (Vec2{x, y} - p).Length() <= rr;
         },
         [&](double x, double y) {
             double t;
             const Vec2 p = closest(x, y, t);
             // The floor of 0.5 affects shading only, and keeps the division defined where the
             // capsule tapers to nothing.
             const double rr = std::max(0.5, r0 + (r1 - r0) * t);
             return ShadeAt(style.shade, (x - p.x) / rr, (y - p.y) / rr, offset);
         },
         material, style.edge);
}

// Flattens a quadratic Bezier curve from a to b, with k as its control point, into 24 straight
// pieces. The curve leans towards k but does not in general pass through it.
void ShapeCanvas::Stroke(Vec2 a, Vec2 k, Vec2 b, double r0, double r1, int material, Style style) {
    constexpr int kSamples = 24;
    std::vector<Vec2> pts(kSamples + 1);
    double minX = 1e9, minY = 1e9, maxX = -1e9, maxY = -1e9;
    for (int i = 0; i <= kSamples; ++i) {
        const double t = static_cast<double>(i) / kSamples;
        const double u = 1.0 - t;
        pts[i] = Vec2{u * u * a.x + 2 * u * t * k.x + t * t * b.x, u * u * a.y + 2 * u * t * k.y + t * t * b.y};
        minX = std::min(minX, pts[i].x);
        minY = std::min(minY, pts[i].y);
        maxX = std::max(maxX, pts[i].x);
        maxY = std::max(maxY, pts[i].y);
    }
    const double r = std::max(r0, r1) + 1.0;
    const double offset = style.shade == Shade::Flat ? style.light : style.light - 0.6;
    // Nearest point of the sampled curve, measured relative to the local radius.
    auto nearest = [&](double x, double y, Vec2& n) {
        double best = 1e9;
        for (int i = 0; i < kSamples; ++i) {
            const Vec2 s = pts[i + 1] - pts[i];
            const double l2 = std::max(1e-9, s.x * s.x + s.y * s.y);
            const double u = std::clamp(((x - pts[i].x) * s.x + (y - pts[i].y) * s.y) / l2, 0.0, 1.0);
            const Vec2 p{pts[i].x + s.x * u, pts[i].y + s.y * u};
            // Position along the whole curve, counted in pieces. Halfway through piece 12 gives
            // 12.5 / 24 = 0.52, so a stroke from radius 4 to 2 is about 2.96 wide there on each
            // side.
            const double t = (i + u) / kSamples;
            // Here the floor also shapes the coverage, because the inside test uses this ratio: a
            // stroke tapering to 0 keeps a thin tip.
            const double rr = std::max(0.35, r0 + (r1 - r0) * t);
            const Vec2 d = Vec2{x, y} - p;
            const double q = d.Length() / rr;
            if (q < best) {
                best = q;
                // Stores the offset in units of the local radius, the form ShadeAt expects, so
                // shading follows the taper.
                n = d * (1.0 / rr);
            }
        }
        return best;
    };
    Fill(FloorInt(minX - r), FloorInt(minY - r), FloorInt(maxX + r), FloorInt(maxY + r),
         [&](double x, double y) {
             Vec2 n;
             return nearest(x, y, n) <= 1.0;
         },
         [&](double x, double y) {
             Vec2 n;
             nearest(x, y, n);
             return ShadeAt(style.shade, n.x, n.y, offset);
         },
         material, style.edge);
}

void ShapeCanvas::Polygon(const std::vector<Vec2>& points, int material, Style style) {
    if (points.size() < 3) {
        return;
    }
    double minX = 1e9, minY = 1e9, maxX = -1e9, maxY = -1e9;
    for (const Vec2& p : points) {
        minX = std::min(minX, p.x);
        minY = std::min(minY, p.y);
        maxX = std::max(maxX, p.x);
        maxY = std::max(maxY, p.y);
    }
    const double cx = (minX + maxX) / 2, cy = (minY + maxY) / 2;
    const double hx = std::max(0.5, (maxX - minX) / 2), hy = std::max(0.5, (maxY - minY) / 2);
    const double offset = style.shade == Shade::Flat ? style.light : style.light - 0.6;
    Fill(FloorInt(minX), FloorInt(minY), FloorInt(maxX) + 1, FloorInt(maxY) + 1,
         [&](double x, double y) {
             bool in = false;
             for (std::size_t i = 0, j = points.size() - 1; i < points.size(); j = i++) {
                 const Vec2& pi = points[i];
                 const Vec2& pj = points[j];
                 // Even-odd rule: each side crossed to the right of the point flips the result, so
                 // regions enclosed twice are holes. Comparing both ends in the same way counts a
                 // shared corner once and skips level sides, which would divide by zero.
                 if ((pi.y > y) != (pj.y > y) && x < (pj.x - pi.x) * (y - pi.y) / (pj.y - pi.y) + pi.x) {
                     in = !in;
                 }
             }
             return in;
         },
         [&](double x, double y) { return ShadeAt(style.shade, (x - cx) / hx * 0.8, (y - cy) / hy * 0.8, offset); },
         material, style.edge);
}

void ShapeCanvas::Rect(double x, double y, double w, double h, int material, Style style) {
    // Pixels count by their centres, so x = 2 with w = 3 fills columns 2, 3 and 4.
    Polygon({{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}}, material, style);
}

void ShapeCanvas::Dot(int x, int y, int material, int step) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) {
        return;
    }
    Cell& c = At(x, y);
    c.material = material;
    // Adding 10 marks an exact step that skips lighting and the rim highlight: step 2 is stored as
    // 12 and read back as 2. A negative step selects the line colour.
    c.light = step < 0 ? -1.0 : 10.0 + step;
}

void ShapeCanvas::Erase(int x, int y) {
    if (x >= 0 && y >= 0 && x < width_ && y < height_) {
        // The cell becomes empty again, so Resolve may draw an outline there.
        At(x, y) = Cell{};
    }
}

Image ShapeCanvas::Resolve(bool outline) const {
    Image out(width_, height_);
    for (int y = 0; y < height_; ++y) {
        for (int x = 0; x < width_; ++x) {
            const Cell& c = At(x, y);
            if (c.material == 0) {
                continue;
            }
            const Material& m = materials_[static_cast<std::size_t>(c.material)];
            if (c.light < 0.0) {
                out.Set(x, y, Colour(m.line));
                continue;
            }
            if (c.light >= 10.0) {
                out.Set(x, y, m.ramp.ColourAt(static_cast<int>(c.light - 10.0)));
                continue;
            }
            // Picks a colour by truncation: light 0.5 on a ramp of 5 gives step 2.
            int step = static_cast<int>(c.light * m.ramp.Size());
            // Lifts pixels with nothing above them by one step, as a highlight along the top. The
            // step can then equal the ramp's size.
            if (m.rim && (y == 0 || At(x, y - 1).material == 0)) {
                ++step;
            }
            out.Set(x, y, m.ramp.ColourAt(step));
        }
    }
    if (!outline) {
        return out;
    }
    // Each outline pixel takes the line colour of the material it borders, so a
    // flame can be rimmed in deep red while a body gets the near-black ink.
    Image lined = out;
    // Emptiness is read from `out` and neighbours from the cells, while writes go to the copy, so
    // outline pixels never cause further outline pixels.
    for (int y = 0; y < height_; ++y) {
        for (int x = 0; x < width_; ++x) {
            if (!out.Get(x, y).Empty()) {
                continue;
            }
            static constexpr int kDx[4] = {0, -1, 1, 0};
            static constexpr int kDy[4] = {1, 1, 0, -1};
            for (int k = 0; k < 4; ++k) {
                const int nx = x + kDx[k], ny = y - kDy[k];
                if (nx < 0 || ny < 0 || nx >= width_ || ny >= height_ || At(nx, ny).material == 0) {
                    continue;
                }
                const Material& m = materials_[static_cast<std::size_t>(At(nx, ny).material)];
                lined.Set(x, y, Colour(m.line));
                break;
            }
        }
    }
    return lined;
}

}  // namespace artgen
