#pragma once

#include <string>

#include <SDL.h>
#include <glm/glm.hpp>

#include "devtools/gallery/GalleryPage.h"
#include "engine/core/Color.h"
#include "engine/ui/TextAlign.h"

namespace engine {
class Animator;
class GameObject;
class Scene;
class SpriteRenderer;
class Transform;
class UiImage;
class UiRect;
class UiText;
struct Clip;
struct Sprite;
}  // namespace engine

namespace gallery {

class GalleryBackdrop;
class GalleryClipCard;

/// Puts the pieces of one gallery page together: art in the world, labels and UI
/// pictures on the page's canvas, flat cards behind. Everything is placed in view
/// pixels of the 1280x720 reference view (y down); the page's zoom turns them into
/// world places for its camera, which sits at the origin.
class GalleryPageBuilder {
public:
    /// Starts `page` under `parent`: an inactive root with a backdrop and a canvas.
    GalleryPageBuilder(engine::Scene& scene, engine::Transform& parent, GalleryPage& page, int number);

    GalleryPage& Page() { return page_; }
    engine::Scene& GetScene() { return scene_; }
    engine::GameObject& Root() { return *page_.root; }

    /// A view point (pixels, y down) as a world point for the page's camera.
    glm::vec3 ToWorld(glm::vec2 view) const;
    /// World units per view pixel on this page.
    float UnitsPerPixel() const;

    /// A new empty object of the page (under its root, or under `parent`).
    engine::GameObject& NewObject(const std::string& name, engine::Transform* parent = nullptr);
    /// A flat rectangle behind the art.
    void Fill(const SDL_FRect& rect, const engine::Color& color);
    /// A card: the standard tile behind one piece of art.
    void Card(const SDL_FRect& rect);
    /// A line of text inside `rect` (view pixels).
    engine::UiText& Label(const std::string& text, const SDL_FRect& rect, int size, const engine::Color& color,
                          engine::HorizontalAlign align = engine::HorizontalAlign::Center, bool bold = false);
    /// A sprite shown `artZoom` view pixels per art pixel with its rect's top-left at
    /// `topLeft` (rounded to whole pixels, so the art stays crisp).
    engine::SpriteRenderer& Sprite(const engine::Sprite& sprite, glm::vec2 topLeft, float artZoom,
                                   const std::string& layer = "Default", int order = 0);
    /// A UI picture filling `rect` the way the game's Image draws it (9-slices sliced).
    engine::UiImage& UiPicture(const engine::Sprite& sprite, const SDL_FRect& rect);
    /// A clip playing in a loop, its frames' top-left corner at `topLeft`, with its
    /// frame strip at `strip`.
    GalleryClipCard& Clip(const engine::Clip& clip, glm::vec2 topLeft, float artZoom, const SDL_FRect& strip);

    /// Loops `clip` on the SpriteRenderer of `object` (events reach FlashEvent).
    engine::Animator& Animate(engine::GameObject& object, const engine::Clip& clip);

    /// Notes art as shown on this page.
    void Shows(const engine::Sprite& sprite);
    void Shows(const engine::Clip& clip);

private:
    engine::SpriteRenderer& PlaceSprite(const engine::Sprite& sprite, glm::vec2 topLeft, float artZoom,
                                        const std::string& layer, int order);
    engine::UiRect& Place(engine::GameObject& object, const SDL_FRect& rect);

    engine::Scene& scene_;
    GalleryPage& page_;
    engine::GameObject* canvas_ = nullptr;
    GalleryBackdrop* backdrop_ = nullptr;
    int count_ = 0;
};

}  // namespace gallery
