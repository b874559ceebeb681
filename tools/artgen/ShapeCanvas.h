#pragma once

#include "Image.h"
#include "Palette.h"
#include "Vec2.h"

#include <functional>
#include <vector>

namespace artgen {

/// How a shape picks its shade from the light, which always comes from the top left.
enum class Shade {
    Flat,      ///< one fixed light value
    Sphere,    ///< a lit ball: bright top left, dark bottom right
    Tube,      ///< lit across the stroke, as a limb or a rod
    Glow,      ///< bright core fading to the ramp's dark end at the rim (flames, light)
    Vertical,  ///< light at the top, dark at the bottom
};

/// A picture drawn as shapes of materials, each material a palette ramp, then turned
/// into pixels in one pass that adds the house style: shading quantised to the ramp,
/// a 1-px highlight along top and left edges and a dark outline around the figure.
/// Sprite painters draw into one canvas back to front.
class ShapeCanvas {
public:
    ShapeCanvas(int width, int height);

    /// Adds a material and returns its id. `rim` adds the top-left edge highlight;
    /// `line` is the colour of the shape's own edge line when a shape asks for one.
    int AddMaterial(const Ramp& ramp, bool rim = true, Pal line = Pal::Ink);

    int Width() const { return width_; }
    int Height() const { return height_; }

    /// Options shared by every shape call.
    struct Style {
        Shade shade = Shade::Sphere;
        double light = 0.6;   ///< for Shade::Flat; an offset added to the light otherwise
        bool edge = false;    ///< draw the shape's border as a 1-px line in the material's line colour
    };

    using Coverage = std::function<bool(double x, double y)>;
    using Lighting = std::function<double(double x, double y)>;
    /// The general form every shape reduces to: paints pixel centres in the box
    /// for which `inside` holds, with the light `lighting` gives (0 dark .. 1 bright).
    void Fill(int x0, int y0, int x1, int y1, const Coverage& inside, const Lighting& lighting, int material,
              bool edge);

    void Ellipse(Vec2 c, double rx, double ry, double angleDegrees, int material, Style style);
    void Circle(Vec2 c, double r, int material, Style style) { Ellipse(c, r, r, 0.0, material, style); }
    /// A segment with round ends whose radius goes from r0 at `a` to r1 at `b`.
    void Capsule(Vec2 a, Vec2 b, double r0, double r1, int material, Style style);
    /// A quadratic Bezier stroke from `a` through control `k` to `b`, radius r0 to r1.
    void Stroke(Vec2 a, Vec2 k, Vec2 b, double r0, double r1, int material, Style style);
    void Polygon(const std::vector<Vec2>& points, int material, Style style);
    void Rect(double x, double y, double w, double h, int material, Style style);
    /// A single pixel at an exact shade step of the material (0 = darkest), or the
    /// material's line colour when `step` is negative.
    void Dot(int x, int y, int material, int step);
    /// Removes paint (for holes, eye sockets cut-outs and the like).
    void Erase(int x, int y);

    /// Turns the shapes into pixels. `outline` adds the 4-connected outline, each
    /// pixel in the line colour of the material it borders.
    Image Resolve(bool outline = true) const;

private:
    struct Material {
        Ramp ramp;
        bool rim;
        Pal line;
    };
    struct Cell {
        int material = 0;    ///< 0 = nothing painted
        double light = 0.0;  ///< < 0: the line colour; >= 10: an exact ramp step (value - 10)
    };

    double ShadeAt(Shade shade, double nx, double ny, double offset) const;
    Cell& At(int x, int y) { return cells_[static_cast<std::size_t>(y) * width_ + x]; }
    const Cell& At(int x, int y) const { return cells_[static_cast<std::size_t>(y) * width_ + x]; }

    int width_;
    int height_;
    std::vector<Cell> cells_;
    std::vector<Material> materials_;
};

}  // namespace artgen
