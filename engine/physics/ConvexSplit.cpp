/*
 * Turns an outline into convex pieces in stages: clean the points, reject outlines that cross
 * themselves or have no area, make the winding counter-clockwise, then cut. A convex outline is
 * used whole or fanned; others go through Triangulate and MergePieces. The later stages rely on
 * the earlier ones, so their order matters, and one tolerance `eps` is passed to them all.
 */
#include "engine/physics/ConvexSplit.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

using Poly = std::vector<glm::vec2>;

// Twice the signed area of triangle abc, positive when c lies left of the line from a to b: (0,0),
// (1,0), (0,1) gives 1.
float Cross(glm::vec2 a, glm::vec2 b, glm::vec2 c) { return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x); }

// Shoelace sum, positive for counter-clockwise points; a unit square in that order gives 1.
float SignedArea(const Poly& p) {
    float area = 0.0f;
    for (std::size_t i = 0, n = p.size(); i < n; ++i) {
        glm::vec2 a = p[i], b = p[(i + 1) % n];
        area += a.x * b.y - b.x * a.y;
    }
    return 0.5f * area;
}

// Close to the line through a and b, and inside the segment's bounding box widened by eps.
bool OnSegment(glm::vec2 a, glm::vec2 b, glm::vec2 p, float eps) {
    return std::fabs(Cross(a, b, p)) <= eps && p.x >= std::min(a.x, b.x) - eps && p.x <= std::max(a.x, b.x) + eps &&
           p.y >= std::min(a.y, b.y) - eps && p.y <= std::max(a.y, b.y) + eps;
}

// Segments ab and cd meet (touching counts).
bool SegmentsMeet(glm::vec2 a, glm::vec2 b, glm::vec2 c, glm::vec2 d, float eps) {
    // A proper crossing puts a and b on opposite sides of cd, and c and d on opposite sides of ab.
    float d1 = Cross(c, d, a), d2 = Cross(c, d, b), d3 = Cross(a, b, c), d4 = Cross(a, b, d);
    if (((d1 > eps && d2 < -eps) || (d1 < -eps && d2 > eps)) && ((d3 > eps && d4 < -eps) || (d3 < -eps && d4 > eps)))
        return true;
    // Catches what the side test leaves out: an end lying on the other segment, and overlapping
    // collinear segments.
    return OnSegment(c, d, a, eps) || OnSegment(c, d, b, eps) || OnSegment(a, b, c, eps) || OnSegment(a, b, d, eps);
}

// Tests for a left turn at each corner, so it needs counter-clockwise input, and a straight corner
// fails. It does not notice an outline that winds round twice; crossings are ruled out separately.
bool StrictlyConvex(const Poly& p, float eps) {
    for (std::size_t i = 0, n = p.size(); i < n; ++i)
        if (Cross(p[i], p[(i + 1) % n], p[(i + 2) % n]) <= eps) return false;
    return true;
}

// Needs a counter-clockwise triangle; points on its border count as inside.
bool InTriangle(glm::vec2 a, glm::vec2 b, glm::vec2 c, glm::vec2 p, float eps) {
    return Cross(a, b, p) >= -eps && Cross(b, c, p) >= -eps && Cross(c, a, p) >= -eps;
}

// Ear clipping of a counter-clockwise simple polygon.
bool Triangulate(const Poly& p, float eps, std::vector<Poly>& out) {
    std::vector<std::size_t> idx(p.size());
    for (std::size_t i = 0; i < idx.size(); ++i) idx[i] = i;
    // Each pass cuts off one corner, so n vertices end as n - 2 triangles. Needs at least 3 to
    // start with.
    while (idx.size() > 3) {
        bool clipped = false;
        for (std::size_t k = 0, n = idx.size(); k < n && !clipped; ++k) {
            glm::vec2 a = p[idx[(k + n - 1) % n]], b = p[idx[k]], c = p[idx[(k + 1) % n]];
            // A reflex or flat corner cannot be an ear.
            if (Cross(a, b, c) <= eps) continue;
            bool empty = true;
            for (std::size_t m = 0; m < n && empty; ++m) {
                if (m == k || m == (k + 1) % n || m == (k + n - 1) % n) continue;
                glm::vec2 q = p[idx[m]];
                // A vertex at the same position as a corner of the ear would count as inside and
                // block it.
                if (q == a || q == b || q == c) continue;
                if (InTriangle(a, b, c, q, eps)) empty = false;
            }
            if (!empty) continue;
            out.push_back({a, b, c});
            idx.erase(idx.begin() + static_cast<std::ptrdiff_t>(k));
            clipped = true;
        }
        // No ear was found; `out` may already hold triangles, which the caller has to discard.
        if (!clipped) return false;
    }
    out.push_back({p[idx[0]], p[idx[1]], p[idx[2]]});
    return true;
}

// Joins two counter-clockwise pieces across a shared edge, if they have one.
bool JoinAcrossEdge(const Poly& a, const Poly& b, Poly& joined) {
    for (std::size_t i = 0; i < a.size(); ++i) {
        glm::vec2 u = a[i], v = a[(i + 1) % a.size()];
        for (std::size_t j = 0; j < b.size(); ++j) {
            // Both pieces run counter-clockwise, so a shared side u to v in one is v to u in the
            // other. Exact comparison works because the pieces copy their vertices from one
            // outline.
            if (b[j] != v || b[(j + 1) % b.size()] != u) continue;
            joined.clear();
            // a from v round to u, then b's vertices strictly between u and v.
            for (std::size_t k = 0; k < a.size(); ++k) joined.push_back(a[(i + 1 + k) % a.size()]);
            // Starts at 2 as v and u are already in: A,B,C and A,C,D share the side C to A and
            // give A,B,C,D.
            for (std::size_t k = 2; k < b.size(); ++k) joined.push_back(b[(j + k) % b.size()]);
            return true;
        }
    }
    return false;
}

void MergePieces(std::vector<Poly>& pieces, float eps) {
    Poly joined;
    // Starts over after each merge, since the indices shift and the larger piece may join others.
    // Each merge removes a piece, so this ends.
    for (bool merged = true; merged;) {
        merged = false;
        for (std::size_t i = 0; i < pieces.size() && !merged; ++i)
            for (std::size_t j = i + 1; j < pieces.size() && !merged; ++j) {
                // The two shared vertices count once: 5 and 5 make 8 and fit, 5 and 6 make 9 and
                // do not.
                if (pieces[i].size() + pieces[j].size() - 2 > kMaxPolygonVertices) continue;
                if (!JoinAcrossEdge(pieces[i], pieces[j], joined) || !StrictlyConvex(joined, eps)) continue;
                pieces[i] = joined;
                pieces.erase(pieces.begin() + static_cast<std::ptrdiff_t>(j));
                merged = true;
            }
    }
}

}  // namespace

std::string SplitIntoConvex(const std::vector<glm::vec2>& outline, std::vector<std::vector<glm::vec2>>& pieces) {
    pieces.clear();
    for (glm::vec2 v : outline)
        if (!std::isfinite(v.x) || !std::isfinite(v.y)) return "a point is not a finite number";

    float extent = 0.0f;
    for (glm::vec2 v : outline) extent = std::max({extent, std::fabs(v.x), std::fabs(v.y)});
    // The tolerance grows with the coordinates: an extent of 100 gives a gap of about 1e-4. eps is
    // its square because Cross yields an area.
    const float gap = std::max(1e-6f, extent * 1e-6f);
    const float eps = gap * gap;

    Poly p;
    for (glm::vec2 v : outline)
        if (p.empty() || glm::distance(p.back(), v) > gap) p.push_back(v);
    while (p.size() > 1 && glm::distance(p.front(), p.back()) <= gap) p.pop_back();
    if (p.size() < 3) return "a polygon needs at least 3 distinct points";

    // Points in the middle of a straight side add nothing.
    for (bool removed = true; removed && p.size() >= 3;) {
        // Removing a point changes its neighbours' corners, so the scan begins again. This also
        // takes out spikes that fold straight back.
        removed = false;
        for (std::size_t i = 0, n = p.size(); i < n; ++i)
            if (std::fabs(Cross(p[(i + n - 1) % n], p[i], p[(i + 1) % n])) <= eps) {
                p.erase(p.begin() + static_cast<std::ptrdiff_t>(i));
                removed = true;
                break;
            }
    }
    if (p.size() < 3) return "the polygon has no area (its points lie on one line)";

    const std::size_t n = p.size();
    for (std::size_t i = 0; i < n; ++i)
        for (std::size_t j = i + 1; j < n; ++j) {
            // Neighbouring sides share a vertex and would count as meeting; the last side is a
            // neighbour of side 0.
            if (j == i + 1 || (i == 0 && j == n - 1)) continue;
            if (SegmentsMeet(p[i], p[(i + 1) % n], p[j], p[(j + 1) % n], eps))
                return "the polygon's outline crosses itself (sides " + std::to_string(i) + " and " + std::to_string(j) +
                       ")";
        }

    float area = SignedArea(p);
    if (std::fabs(area) <= eps) return "the polygon has no area";
    // The convexity test, the ear clipping and the joining all need counter-clockwise order.
    if (area < 0.0f) std::reverse(p.begin(), p.end());

    if (StrictlyConvex(p, eps)) {
        if (p.size() <= kMaxPolygonVertices) {
            pieces.push_back(p);
            return {};
        }
        // Fan from vertex 0; neighbouring pieces share a side.
        for (std::size_t s = 1; s + 1 < p.size();) {
            // Vertex 0 plus at most 7 more. Ten vertices give 0,1..7 and then 0,7,8,9.
            std::size_t e = std::min(s + kMaxPolygonVertices - 2, p.size() - 1);
            Poly piece{p[0]};
            for (std::size_t k = s; k <= e; ++k) piece.push_back(p[k]);
            pieces.push_back(std::move(piece));
            // The next piece starts at this one's last vertex, so no gap is left between them.
            s = e;
        }
        return {};
    }

    if (!Triangulate(p, eps, pieces)) {
        pieces.clear();
        return "the polygon could not be split into convex parts";
    }
    MergePieces(pieces, eps);
    return {};
}

}  // namespace engine
