#include "engine/render/TilemapRenderer.h"

#include <algorithm>
#include <cmath>

#include "engine/assets/AssetLibrary.h"
#include "engine/assets/Image.h"
#include "engine/render/Renderer.h"
#include "engine/scene/TileGrid.h"

namespace engine {

std::string FieldCodec<TileLegend>::Read(const Json& j, TileLegend& out, FieldReader&) {
    out.kinds.clear();
    if (!j.is_object()) return detail::TypeError(name, j);
    for (auto it = j.begin(); it != j.end(); ++it) {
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
    DescribeDrawing<TilemapRenderer>(t);
}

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

bool TilemapRenderer::Refresh() {
    const TileGrid* grid = Object().Get<TileGrid>();
    if (!grid) return false;
    if (built_ && grid->rows == cachedRows_ && grid->solid == cachedSolid_ && atlas == cachedAtlas_ &&
        legend.kinds == cachedLegend_.kinds)
        return true;
    AssetLibrary* assets = Svc().assets;
    atlas_ = assets ? assets->GetAtlas(atlas) : nullptr;
    cachedRows_ = grid->rows;
    cachedSolid_ = grid->solid;
    cachedAtlas_ = atlas;
    cachedLegend_ = legend;
    built_ = true;
    width_ = grid->Width();
    const int height = grid->Height();
    grid_.assign(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height), nullptr);
    if (!atlas_) return true;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width_; ++x) {
            auto kind = legend.kinds.find(grid->At(x, y));
            if (kind == legend.kinds.end()) continue;
            const std::string& k = kind->second;
            const Sprite* s = atlas_->FindSprite(k + "_" + std::to_string(NeighbourMask(*grid, x, y)));
            if (!s) s = atlas_->FindSprite(k);
            grid_[static_cast<std::size_t>(y) * width_ + x] = s;
        }
    return true;
}

const Sprite* TilemapRenderer::TileSprite(int x, int y) {
    if (!Refresh() || x < 0 || y < 0 || x >= width_) return nullptr;
    std::size_t i = static_cast<std::size_t>(y) * width_ + x;
    return i < grid_.size() ? grid_[i] : nullptr;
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
    const int x0 = std::max(0, static_cast<int>(std::floor((topLeft.x - origin.x) / cell)));
    const int x1 = std::min(width_ - 1, static_cast<int>(std::floor((bottomRight.x - origin.x) / cell)));
    const int y0 = std::max(0, static_cast<int>(std::floor((origin.y - topLeft.y) / cell)));
    const int y1 = std::min(height - 1, static_cast<int>(std::floor((origin.y - bottomRight.y) / cell)));
    if (!atlas_->GetImage()) return;
    const Image& image = *atlas_->GetImage();
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            const Sprite* s = grid_[static_cast<std::size_t>(y) * width_ + x];
            if (!s) continue;
            // Cell edges are rounded to whole pixels so neighbouring tiles never gap.
            glm::vec2 a = renderer.WorldToView({origin.x + x * cell, origin.y - y * cell});
            glm::vec2 b = renderer.WorldToView({origin.x + (x + 1) * cell, origin.y - (y + 1) * cell});
            SDL_FRect dst{std::round(a.x), std::round(a.y), std::round(b.x) - std::round(a.x),
                          std::round(b.y) - std::round(a.y)};
            SDL_Rect src{s->x, s->y, s->w, s->h};
            renderer.CopyImage(target, image, src, dst, Color::White());
        }
}

}  // namespace engine
