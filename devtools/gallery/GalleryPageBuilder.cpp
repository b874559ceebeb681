/*
 * Turns view-pixel positions into scene objects by three routes. World art goes through
 * PlaceSprite and ToWorld, labels and UI pictures go through Place onto the canvas, and flat
 * rectangles are handed to the backdrop. The constructor sets up the root, backdrop and canvas
 * that all later calls rely on. Sprite, UiPicture and Clip also record their art in the page's
 * lists, while Animate leaves that to its caller.
 */
#include "devtools/gallery/GalleryPageBuilder.h"

#include <cmath>
#include <memory>

#include "devtools/gallery/GalleryBackdrop.h"
#include "devtools/gallery/GalleryClipCard.h"
#include "devtools/gallery/GalleryStyle.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorGraph.h"
#include "engine/assets/Atlas.h"
#include "engine/core/Scene.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiText.h"

namespace gallery {

namespace style = gallery_style;

namespace {
// Art pixels per world unit of every atlas of the game.
constexpr float kArtPixelsPerUnit = 32.0f;

// A one-state graph that loops `clip` and lets every event of it reach the card,
// so one-shot clips repeat for review and no event goes unanswered.
std::shared_ptr<engine::AnimatorGraph> LoopGraph(const engine::Clip& clip) {
    auto graph = std::make_shared<engine::AnimatorGraph>();
    graph->name = "Gallery:" + clip.FullName();
    engine::AnimState state;
    state.name = clip.name;
    state.clip = clip.FullName();
    state.loop = true;
    for (const engine::ClipEvent& e : clip.events) {
        bool bound = false;
        // Binds each event name once, so a clip that fires the same event on several frames still
        // gets a single binding for it.
        for (const auto& b : state.events) bound = bound || b.event == e.name;
        if (!bound) state.events.push_back({-1, e.name, "FlashEvent"});
    }
    graph->states.push_back(std::move(state));
    return graph;
}
}  // namespace

GalleryPageBuilder::GalleryPageBuilder(engine::Scene& scene, engine::Transform& parent, GalleryPage& page, int number)
    : scene_(scene), page_(page) {
    engine::GameObject& root = scene_.CreateObject("Page-" + std::to_string(number), &parent);
    // Built while hidden: nothing of it runs until the page is shown.
    root.SetActive(false);
    // Has to be set before the NewObject calls below, which use the page's root as the default
    // parent.
    page_.root.Reset(&root);
    backdrop_ = &NewObject("Backdrop").AddBehaviour<GalleryBackdrop>();
    canvas_ = &NewObject("Labels");
    canvas_->AddBehaviour<engine::Canvas>();
}

glm::vec3 GalleryPageBuilder::ToWorld(glm::vec2 view) const {
    const float k = UnitsPerPixel();
    // The centre of the view is the world origin, and y flips from down to up. At zoom 2 a unit is
    // 64 pixels, so view point (704, 296) in a 1280x720 view becomes (1, 1).
    return {(view.x - style::kViewWidth * 0.5f) * k, (style::kViewHeight * 0.5f - view.y) * k, 0.0f};
}

// Depends on the page's zoom, which must be set to a non-zero value before anything is placed.
float GalleryPageBuilder::UnitsPerPixel() const { return 1.0f / (kArtPixelsPerUnit * page_.zoom); }

engine::GameObject& GalleryPageBuilder::NewObject(const std::string& name, engine::Transform* parent) {
    return scene_.CreateObject(name, parent ? parent : &page_.root->GetTransform());
}

void GalleryPageBuilder::Fill(const SDL_FRect& rect, const engine::Color& color) { backdrop_->Add(rect, color); }

void GalleryPageBuilder::Card(const SDL_FRect& rect) { Fill(rect, style::kCard); }

engine::UiRect& GalleryPageBuilder::Place(engine::GameObject& object, const SDL_FRect& rect) {
    auto& r = object.AddBehaviour<engine::UiRect>();
    // Anchors and pivot all sit at the top-left corner, so the rect's x and y become plain offsets
    // from it. UI y points up here, hence the minus sign.
    r.anchorMin = {0.0f, 1.0f};
    r.anchorMax = {0.0f, 1.0f};
    r.pivot = {0.0f, 1.0f};
    r.anchoredPosition = {rect.x, -rect.y};
    r.sizeDelta = {rect.w, rect.h};
    return r;
}

engine::UiText& GalleryPageBuilder::Label(const std::string& text, const SDL_FRect& rect, int size,
                                          const engine::Color& color, engine::HorizontalAlign align, bool bold) {
    // The running number gives every label on the page its own name.
    engine::GameObject& object = NewObject("Label-" + std::to_string(++count_), &canvas_->GetTransform());
    Place(object, rect);
    auto& label = object.AddBehaviour<engine::UiText>();
    label.text = text;
    label.fontSize = size;
    label.color = color;
    label.horizontalAlign = align;
    label.verticalAlign = engine::VerticalAlign::Top;
    label.wrap = false;
    if (bold) label.font.name = style::kBoldFont;
    return label;
}

engine::SpriteRenderer& GalleryPageBuilder::Sprite(const engine::Sprite& sprite, glm::vec2 topLeft, float artZoom,
                                                   const std::string& layer, int order) {
    // Recording is kept apart from PlaceSprite so that Clip can place a first frame without
    // listing it as a sprite of its own.
    Shows(sprite);
    return PlaceSprite(sprite, topLeft, artZoom, layer, order);
}

engine::SpriteRenderer& GalleryPageBuilder::PlaceSprite(const engine::Sprite& sprite, glm::vec2 topLeft, float artZoom,
                                                        const std::string& layer, int order) {
    // The pivot goes where the art's top-left corner lands on a whole pixel.
    const glm::vec2 size{static_cast<float>(sprite.w) * artZoom, static_cast<float>(sprite.h) * artZoom};
    const glm::vec2 corner{std::round(topLeft.x), std::round(topLeft.y)};
    // The pivot is a fraction measured from the bottom-left, so its y is turned over. A 32x48
    // sprite at artZoom 4 with its corner at (100, 50) and pivot (0.5, 0) measures 128x192, and
    // its pivot lands at (164, 242).
    const glm::vec2 pivot{corner.x + sprite.pivot.x * size.x, corner.y + (1.0f - sprite.pivot.y) * size.y};
    engine::GameObject& object = NewObject(sprite.FullName());
    object.GetTransform().SetPosition(ToWorld(pivot));
    // The camera zoom already enlarges the art, so only the rest is applied here: artZoom 4 on a
    // page of zoom 2 gives a scale of 2.
    const float scale = artZoom / page_.zoom;
    object.GetTransform().SetLocalScale({scale, scale, 1.0f});
    auto& renderer = object.AddBehaviour<engine::SpriteRenderer>();
    renderer.SetSprite(&sprite);
    renderer.sortingLayer = layer;
    renderer.orderInLayer = order;
    return renderer;
}

engine::UiImage& GalleryPageBuilder::UiPicture(const engine::Sprite& sprite, const SDL_FRect& rect) {
    engine::GameObject& object = NewObject(sprite.FullName(), &canvas_->GetTransform());
    Place(object, rect);
    auto& image = object.AddBehaviour<engine::UiImage>();
    image.sprite.name = sprite.FullName();
    // Keeps the sprite's address, so the sprite must outlive the image.
    image.sprite.sprite = &sprite;
    image.raycastTarget = false;
    Shows(sprite);
    return image;
}

GalleryClipCard& GalleryPageBuilder::Clip(const engine::Clip& clip, glm::vec2 topLeft, float artZoom,
                                          const SDL_FRect& strip) {
    const engine::Sprite* first = clip.frames.empty() ? nullptr : clip.frames.front();
    engine::GameObject* object = nullptr;
    if (first) {
        object = &PlaceSprite(*first, topLeft, artZoom, "Default", 0).Object();
        // PlaceSprite named the object after the first frame; it stands for the whole clip, so it
        // takes the clip's name.
        object->SetName(clip.FullName());
    } else {
        object = &NewObject(clip.FullName());
        // A clip without frames still gets a renderer, so Animate finds the same kind of object in
        // both cases.
        object->AddBehaviour<engine::SpriteRenderer>();
    }
    Animate(*object, clip);
    auto& card = object->AddBehaviour<GalleryClipCard>();
    card.Show(clip, strip);
    Shows(clip);
    return card;
}

engine::Animator& GalleryPageBuilder::Animate(engine::GameObject& object, const engine::Clip& clip) {
    auto& animator = object.AddBehaviour<engine::Animator>();
    // Each call builds a graph of its own, so objects playing the same clip share no graph.
    animator.SetGraph(LoopGraph(clip));
    return animator;
}

void GalleryPageBuilder::Shows(const engine::Sprite& sprite) { page_.sprites.push_back(sprite.FullName()); }

// Appends without looking for duplicates, so art shown twice is listed twice.
void GalleryPageBuilder::Shows(const engine::Clip& clip) { page_.clips.push_back(clip.FullName()); }

}  // namespace gallery
