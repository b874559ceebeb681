/*
 * Turns a sprite or a repeating image into CopyImage calls in view pixels. Draw picks the path,
 * and a set texture wins over a sprite. Both paths take the pose from Placement, scale world units
 * by PixelsPerUnit, map the position with WorldToView and drop what lies outside the view before
 * copying. DrawnReach measures from the same sizes the two paths draw with, so a change to how
 * either is sized must be made there too.
 */
#include "engine/render/SpriteRenderer.h"

#include <algorithm>
#include <cmath>


#include "engine/assets/Atlas.h"
#include "engine/assets/Image.h"
#include "engine/render/Renderer.h"

namespace engine {

namespace {

// A rect that only touches the widened view's edge still counts as inside.
bool OutsideView(const SDL_FRect& r, float margin) {
    return r.x + r.w < -margin || r.y + r.h < -margin || r.x > Renderer::kViewWidth + margin ||
           r.y > Renderer::kViewHeight + margin;
}

}  // namespace

void SpriteRenderer::Describe(TypeBuilder& t) {
    t.Field("sprite", &SpriteRenderer::sprite);
    t.Field("color", &SpriteRenderer::color);
    t.Field("flipX", &SpriteRenderer::flipX);
    t.Field("flipY", &SpriteRenderer::flipY);
    t.Field("texture", &SpriteRenderer::texture);
    t.Field("size", &SpriteRenderer::size);
    t.Field("tiling", &SpriteRenderer::tiling);
    DescribeDrawing<SpriteRenderer>(t);
}

// Pointer and name change together; null clears both.
void SpriteRenderer::SetSprite(const Sprite* s) {
    sprite.sprite = s;
    sprite.name = s ? s->FullName() : std::string();
}

void SpriteRenderer::Draw(Renderer& renderer, SDL_Renderer* target) {
    if (color.a <= 0.0f) return;
    if (texture.image)
        DrawTiled(renderer, target);
    else if (sprite.sprite)
        DrawSprite(renderer, target);
}

// Zero when there is nothing to draw. A 3×4 sprite at scale (-1, 1) reaches 5 units, the sign of
// the scale being dropped.
float SpriteRenderer::DrawnReach(const glm::vec2& worldScale) const {
    glm::vec2 extent{0.0f};
    if (texture.image)
        extent = TiledArea();
    else if (sprite.sprite)
        extent = sprite.sprite->WorldSize();
    // Wherever the pivot lies, no corner is farther from it than the whole diagonal.
    return glm::length(extent * glm::abs(worldScale));
}

// Needs texture.image set. Both sides of `size` must be positive: (5, 0) falls back to the image,
// where 64 pixels make 2 units.
glm::vec2 SpriteRenderer::TiledArea() const {
    constexpr float kArtPixelsPerUnit = 32.0f;
    const Image& image = *texture.image;
    if (size.x > 0.0f && size.y > 0.0f) return size;
    return {image.Width() / kArtPixelsPerUnit, image.Height() / kArtPixelsPerUnit};
}

void SpriteRenderer::DrawSprite(Renderer& renderer, SDL_Renderer* target) {
    const Sprite& s = *sprite.sprite;
    if (!s.atlas || !s.atlas->GetImage()) return;
    const DrawnPose p = Placement(renderer);
    const float ppu = renderer.PixelsPerUnit();
    const glm::vec2 worldSize = s.WorldSize();
    const float w = worldSize.x * p.scale.x * ppu;
    const float h = worldSize.y * p.scale.y * ppu;
    if (w <= 0.0f || h <= 0.0f) return;
    // A flip on a mirrored object cancels out.
    const bool fx = flipX != p.mirrored;
    const bool fy = flipY;
    // The pivot in the destination rect (view pixels, y down), after flipping.
    const float px = (fx ? 1.0f - s.pivot.x : s.pivot.x) * w;
    // The pivot's y counts from the bottom, so an unflipped pivot.y of 0 lands at h, the rect's
    // lower edge.
    const float py = (fy ? s.pivot.y : 1.0f - s.pivot.y) * h;
    const glm::vec2 at = renderer.WorldToView({p.position.x, p.position.y});
    SDL_FRect dst{at.x - px, at.y - py, w, h};
    // The rect is not turned yet, so a margin of its longer side leaves room for a turn that
    // swings it into view.
    if (OutsideView(dst, std::max(w, h))) return;
    // Only the visible part of the sprite is copied; the rect and the turning point
    // shrink with it, mirrored when flipped.
    if (s.visible.z <= 0 || s.visible.w <= 0) return;
    const float kx = w / static_cast<float>(s.w), ky = h / static_cast<float>(s.h);
    // Trimmed pixels on each side. With x 10, w 20 and a visible part from 14, 10 wide, left is 4
    // and right is 6; at kx 2 the rect shifts by 8, or by 12 when flipped.
    const int left = s.visible.x - s.x, right = s.x + s.w - (s.visible.x + s.visible.z);
    const int top = s.visible.y - s.y, bottom = s.y + s.h - (s.visible.y + s.visible.w);
    const float shiftX = static_cast<float>(fx ? right : left) * kx;
    const float shiftY = static_cast<float>(fy ? bottom : top) * ky;
    dst = {dst.x + shiftX, dst.y + shiftY, static_cast<float>(s.visible.z) * kx, static_cast<float>(s.visible.w) * ky};
    SDL_Rect src{s.visible.x, s.visible.y, s.visible.z, s.visible.w};
    // World angles turn counter-clockwise with y up; SDL turns clockwise with y down.
    const double angle = -static_cast<double>(p.angleDegrees);
    // The turning point is relative to dst, so taking the shift off keeps the pivot on the same
    // view pixel.
    SDL_FPoint centre{px - shiftX, py - shiftY};
    renderer.CopyImage(target, *s.atlas->GetImage(), src, dst, color, fx, fy, angle, &centre);
}

// Walks the rect in texture coordinates, cutting at every whole number, so that each piece lies
// within one copy of the image.
void SpriteRenderer::DrawTiled(Renderer& renderer, SDL_Renderer* target) {
    const Image& image = *texture.image;
    if (image.Width() <= 0 || image.Height() <= 0) return;
    const DrawnPose p = Placement(renderer);
    const glm::vec2 area = TiledArea();
    const float ppu = renderer.PixelsPerUnit();
    const float w = area.x * p.scale.x * ppu;
    const float h = area.y * p.scale.y * ppu;
    // Positive tiling also keeps the divisions by v1 - v0 and u1 - u0 below from dividing by zero.
    if (w <= 0.0f || h <= 0.0f || tiling.x <= 0.0f || tiling.y <= 0.0f) return;
    const glm::vec2 centre = renderer.WorldToView({p.position.x, p.position.y});
    const SDL_FRect dst{centre.x - w * 0.5f, centre.y - h * 0.5f, w, h};
    if (OutsideView(dst, 0.0f)) return;

    const float texW = static_cast<float>(image.Width());
    const float texH = static_cast<float>(image.Height());
    // Texture coordinates across the rect, in texture sizes, snapped to whole texels
    // so neighbouring pieces meet without seams. v grows upwards.
    const glm::vec2 offset = GetMaterial().MainTextureOffset();
    // An offset of 0.3 on a 64-pixel texture is 19.2 texels, drawn as 19.
    const double u0 = std::round(static_cast<double>(offset.x) * texW) / texW;
    const double v0 = std::round(static_cast<double>(offset.y) * texH) / texH;
    const double u1 = u0 + tiling.x;
    const double v1 = v0 + tiling.y;
    // Bounded: a huge tiling would otherwise ask for millions of pieces.
    constexpr int kMaxPieces = 4096;
    // Shared by both loops; once the limit is reached, the rest of the rect stays undrawn.
    int pieces = 0;
    for (double va = v0; va < v1 - 1e-9 && pieces < kMaxPieces;) {
        // The small tolerance puts a value a hair below a whole number into the next copy, which
        // avoids a sliver piece. From v0 0.25 with tiling 2 the rows are 0.25–1, 1–2 and 2–2.25.
        const double vk = std::floor(va + 1e-9);
        const double vb = std::min(v1, vk + 1.0);
        // Image rows run down while v runs up, so the top row comes from vb. For v 0.25–1 of a
        // 64-pixel image these are rows 0 to 48.
        const int rowTop = static_cast<int>(std::lround((1.0 - (vb - vk)) * texH));
        const int rowBottom = static_cast<int>(std::lround((1.0 - (va - vk)) * texH));
        // v1 lies at the rect's top. With h 200 and v from 0.25 to 2.25, the row 0.25–1 covers 125
        // to 200 below it.
        const float yTop = dst.y + static_cast<float>((v1 - vb) / (v1 - v0)) * h;
        const float yBottom = dst.y + static_cast<float>((v1 - va) / (v1 - v0)) * h;
        for (double ua = u0; ua < u1 - 1e-9 && pieces < kMaxPieces;) {
            const double uk = std::floor(ua + 1e-9);
            const double ub = std::min(u1, uk + 1.0);
            const int colLeft = static_cast<int>(std::lround((ua - uk) * texW));
            const int colRight = static_cast<int>(std::lround((ub - uk) * texW));
            const float xLeft = dst.x + static_cast<float>((ua - u0) / (u1 - u0)) * w;
            const float xRight = dst.x + static_cast<float>((ub - u0) / (u1 - u0)) * w;
            SDL_Rect src{colLeft, rowTop, colRight - colLeft, rowBottom - rowTop};
            SDL_FRect piece{xLeft, yTop, xRight - xLeft, yBottom - yTop};
            // A piece that rounds to no texels is skipped and does not count towards the limit.
            if (src.w > 0 && src.h > 0 && piece.w > 0.0f && piece.h > 0.0f) {
                renderer.CopyImage(target, image, src, piece, color);
                ++pieces;
            }
            // Advances even when the piece was skipped, or the loop would not end.
            ua = ub;
        }
        va = vb;
    }
}

}  // namespace engine
