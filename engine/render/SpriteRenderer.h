#pragma once

#include <glm/glm.hpp>

#include "engine/assets/AssetRefs.h"
#include "engine/core/Color.h"
#include "engine/render/Drawable.h"

namespace engine {

/// Draws one sprite at its object's transform (position at the sprite's pivot,
/// rotation about z, scale; a negative x scale or a half turn about y mirrors it),
/// or, when `texture` is set, that image repeated over a `size` rectangle and
/// scrolled by the material's "_MainTex" offset (tiling backgrounds; these ignore
/// rotation and flips).
class SpriteRenderer : public Drawable {
public:
    SpriteRef sprite;
    Color color = Color::White();
    bool flipX = false;
    bool flipY = false;
    /// A repeating texture instead of a sprite.
    ImageRef texture;
    /// Size of the tiled rectangle in world units, centred on the object; (0, 0) =
    /// the image's own size.
    glm::vec2 size{0.0f, 0.0f};
    /// How many copies of the texture span the rectangle in x and y.
    glm::vec2 tiling{1.0f, 1.0f};

    static void Describe(TypeBuilder& t);

    void SetSprite(const Sprite* s);
    const Sprite* GetSprite() const { return sprite.sprite; }
    void SetColor(const Color& c) { color = c; }
    void SetTextureOffset(std::string_view slot, const glm::vec2& offset) { GetMaterial().SetTextureOffset(slot, offset); }

    void Draw(Renderer& renderer, SDL_Renderer* target) override;
    float DrawnReach(const glm::vec2& worldScale) const override;

private:
    void DrawSprite(Renderer& renderer, SDL_Renderer* target);
    void DrawTiled(Renderer& renderer, SDL_Renderer* target);
    // The tiled rectangle, world units before scale (texture set, with a size).
    glm::vec2 TiledArea() const;
};

}  // namespace engine
