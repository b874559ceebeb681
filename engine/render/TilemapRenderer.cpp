/*
 * Chooses a sprite for each grid cell from its character and neighbours, keeps the choices in
 * grid_, and paints those in view. TileSprite, TileCorners and Draw all begin with Refresh, which
 * rebuilds grid_ only when the TileGrid's contents or this component's settings differ from the
 * copies kept at the last build. The codec functions convert the legend to and from a JSON object.
 */
#include "engine/render/TilemapRenderer.h"

#include <algorithm>
#include <cmath>

#include "engine/assets/AssetLibrary.h"
#include "engine/assets/Image.h"
#include "engine/render/Renderer.h"
#include "engine/scene/TileGrid.h"

namespace engine {

// Returns an error text, or an empty string on success. The legend is cleared first, so after a
// refused entry `out` holds just the entries read before it.
std::string FieldCodec<TileLegend>::Read(const Json& j, TileLegend& out, FieldReader&) {
    out.kinds.clear();
    if (!j.is_object()) return detail::TypeError(name, j);
    for (auto it = j.begin(); it != j.end(); ++it) {
        // size() counts bytes, so a character that takes two or more bytes in UTF-8 is refused as
        // a key.
        if (it.key().size() != 1) return "legend key \"" + it.key() + "\" must be one character";
        if (!it.value().is_string() || it.value().get<std::string>().empty())
            return "legend entry \"" + it.key() + "\" must name a tile kind";
        out.kinds[it.key()[0]] = it.value().get<std::string>();
    }
    return {};
}

Json FieldCodec<TileLegend>::Write(const TileLegend& v) {
    Json o = Json::object();
    for (const auto& [c, kind] : v.kinds) o[std::string(1, c)] = kind;
    return o;
}

void TilemapRenderer::Describe(TypeBuilder& t) {
    t.Field("legend", &TilemapRenderer::legend);
    t.Field("atlas", &TilemapRenderer::atlas);
    t.Field("platforms", &TilemapRenderer::platforms);
    DescribeDrawing<TilemapRenderer>(t);
}

// Two different solid characters count as neighbours of each other. With matches above and to the
// right only, the mask is 1 + 2 = 3. Border cells ask the grid about positions one step outside
// it.
int TilemapRenderer::NeighbourMask(const TileGrid& grid, int x, int y) {
    const char c = grid.At(x, y);
    const bool solid = grid.IsSolid(x, y);
    auto present = [&](int nx, int ny) { return solid ? grid.IsSolid(nx, ny) : grid.At(nx, ny) == c; };
    int mask = 0;
    if (present(x, y - 1)) mask |= 1;
    if (present(x + 1, y)) mask |= 2;
    if (present(x, y + 1)) mask |= 4;
    if (present(x - 1, y)) mask |= 8;
    return mask;
}

int TilemapRenderer::InnerCorners(const TileGrid& grid, int x, int y) {
    if (!grid.IsSolid(x, y)) return 0;
    // Row 0 is the top: y - 1 is the cell above.
    auto bend = [&](int dx, int dy) {
        return grid.IsSolid(x, y + dy) && grid.IsSolid(x + dx, y) && !grid.IsSolid(x + dx, y + dy);
    };
    return (bend(1, -1) ? kInnerNE : 0) | (bend(-1, -1) ? kInnerNW : 0) | (bend(1, 1) ? kInnerSE : 0) |
           (bend(-1, 1) ? kInnerSW : 0);
}

const char* TilemapRenderer::InnerCornerName(InnerCorner corner) {
    switch (corner) {
        case kInnerNE: return "ne";
        case kInnerNW: return "nw";
        case kInnerSE: return "se";
        case kInnerSW: return "sw";
    }
    return "";
}

// Returns false only when the object has no TileGrid. A missing atlas still gives true, with a
// grid of empty cells, so Draw checks atlas_ as well.
bool TilemapRenderer::Refresh() {
    const TileGrid* grid = Object().Get<TileGrid>();
    if (!grid) return false;
    if (built_ && grid->rows == cachedRows_ && grid->solid == cachedSolid_ && atlas == cachedAtlas_ &&
        legend.kinds == cachedLegend_.kinds && platforms == cachedPlatforms_)
        return true;
    AssetLibrary* assets = Svc().assets;
    atlas_ = assets ? assets->GetAtlas(atlas) : nullptr;
    cachedRows_ = grid->rows;
    cachedSolid_ = grid->solid;
    cachedAtlas_ = atlas;
    cachedLegend_ = legend;
    cachedPlatforms_ = platforms;
    built_ = true;
    width_ = grid->Width();
    const int height = grid->Height();
    // Each cell is reset, so sprites from the previous build cannot linger. Cells are stored row
    // by row: with width 4, cell (1, 2) is at 2 * 4 + 1 = 9.
    grid_.assign(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height), Cell{});
    if (!atlas_) return true;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width_; ++x) {
            const char c = grid->At(x, y);
            auto kind = legend.kinds.find(c);
            if (kind == legend.kinds.end()) continue;
            Cell& cell = grid_[static_cast<std::size_t>(y) * width_ + x];
            const bool solid = grid->IsSolid(x, y);
            if (solid && platforms.find(c) != std::string::npos && !grid->IsSolid(x, y - 1) &&
                !grid->IsSolid(x, y + 1)) {
                // A solid cell on the left only means the run ends here, hence "platform_right".
                // Any solid neighbour counts, not just characters listed in `platforms`.
                const bool left = grid->IsSolid(x - 1, y), right = grid->IsSolid(x + 1, y);
                const char* piece = left && right ? "platform_mid" : left ? "platform_right"
                                                  : right                 ? "platform_left"
                                                                          : "platform_single";
                // The assignment is also the test: without such a sprite the cell falls through to
                // the masked names below. Skipping the corner step loses nothing, since
                // InnerCorners needs a solid cell above or below.
                if ((cell.tile = atlas_->FindSprite(piece))) continue;
            }
            const std::string& k = kind->second;
            const Sprite* s = atlas_->FindSprite(k + "_" + std::to_string(NeighbourMask(*grid, x, y)));
            if (!s) s = atlas_->FindSprite(k);
            cell.tile = s;
            if (!solid) continue;
            const int corners = InnerCorners(*grid, x, y);
            for (int i = 0; i < 4; ++i) {
                const auto corner = static_cast<InnerCorner>(1 << i);
                if (corners & corner)
                    cell.corners[static_cast<std::size_t>(i)] =
                        atlas_->FindSprite(k + "_inner_" + InnerCornerName(corner));
            }
        }
    return true;
}

const Sprite* TilemapRenderer::TileSprite(int x, int y) {
    if (!Refresh() || x < 0 || y < 0 || x >= width_) return nullptr;
    // x is already within the row, so a y past the last row gives an index beyond the vector and
    // fails the size test.
    std::size_t i = static_cast<std::size_t>(y) * width_ + x;
    return i < grid_.size() ? grid_[i].tile : nullptr;
}

TilemapRenderer::CornerSprites TilemapRenderer::TileCorners(int x, int y) {
    if (!Refresh() || x < 0 || y < 0 || x >= width_) return {};
    std::size_t i = static_cast<std::size_t>(y) * width_ + x;
    return i < grid_.size() ? grid_[i].corners : CornerSprites{};
}

void TilemapRenderer::Draw(Renderer& renderer, SDL_Renderer* target) {
    if (!Refresh() || !atlas_ || width_ == 0) return;
    const TileGrid* grid = Object().Get<TileGrid>();
    const float cell = grid->cellSize;
    if (cell <= 0.0f) return;
    const int height = static_cast<int>(grid_.size()) / width_;
    const glm::vec3 origin = Placement(renderer).position;
    // Only the cells inside the view.
    const glm::vec2 topLeft = renderer.ViewToWorld({0.0f, 0.0f});
    const glm::vec2 bottomRight = renderer.ViewToWorld({Renderer::kViewWidth, Renderer::kViewHeight});
    // World y grows upwards while rows count downwards, so rows are measured as origin.y minus y.
    // floor matters for negative results: a view ending half a cell left of the grid gives x1 = -1
    // and an empty loop, where a plain cast would give 0 and draw column 0.
    const int x0 = std::max(0, static_cast<int>(std::floor((topLeft.x - origin.x) / cell)));
    const int x1 = std::min(width_ - 1, static_cast<int>(std::floor((bottomRight.x - origin.x) / cell)));
    const int y0 = std::max(0, static_cast<int>(std::floor((origin.y - topLeft.y) / cell)));
    const int y1 = std::min(height - 1, static_cast<int>(std::floor((origin.y - bottomRight.y) / cell)));
    if (!atlas_->GetImage()) return;
    const Image& image = *atlas_->GetImage();
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            const Cell& c = grid_[static_cast<std::size_t>(y) * width_ + x];
            if (!c.tile) continue;
            // Cell edges are rounded to whole pixels so neighbouring tiles never gap.
            glm::vec2 a = renderer.WorldToView({origin.x + x * cell, origin.y - y * cell});
            glm::vec2 b = renderer.WorldToView({origin.x + (x + 1) * cell, origin.y - (y + 1) * cell});
            // The size is the difference of the rounded edges, not a rounded cell size: edges at
            // 10.4, 20.8 and 31.2 become 10, 21 and 31, giving widths of 11 and 10 with a shared
            // edge.
            SDL_FRect dst{std::round(a.x), std::round(a.y), std::round(b.x) - std::round(a.x),
                          std::round(b.y) - std::round(a.y)};
            SDL_Rect src{c.tile->x, c.tile->y, c.tile->w, c.tile->h};
            renderer.CopyImage(target, image, src, dst, Color::White());
            for (const Sprite* corner : c.corners)
                if (corner)
                    renderer.CopyImage(target, image, {corner->x, corner->y, corner->w, corner->h}, dst, Color::White());
        }
}

}  // namespace engine
