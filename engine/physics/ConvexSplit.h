#pragma once

#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace engine {

/// Most vertices of one Box2D polygon.
inline constexpr std::size_t kMaxPolygonVertices = 8;

/// Splits a simple polygon outline (either winding, not closed by a repeated point)
/// into convex counter-clockwise pieces of at most 8 vertices each: a convex
/// outline is cut into a fan, a concave one is triangulated and the triangles are
/// merged back while they stay convex. Returns "" on success, or why the outline
/// cannot be used (fewer than 3 distinct points, no area, crossing edges).
std::string SplitIntoConvex(const std::vector<glm::vec2>& outline, std::vector<std::vector<glm::vec2>>& pieces);

}  // namespace engine
