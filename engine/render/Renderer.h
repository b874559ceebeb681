#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <SDL.h>
#include <glm/glm.hpp>

#include "engine/core/Color.h"
#include "engine/core/Services.h"

namespace engine {

class Camera;
class Drawable;
class Scene;
class Transform;
struct Sprite;
class Image;
class SoftwareBlitter;

/// Draws a scene on an SDL_Renderer: tilemaps, sprites and particles sorted by
/// drawing layer, order in layer and creation order, seen through the main camera;
/// then the overlays (the UI) in reference-view pixels. The reference view is
/// 1280×720 logical pixels, letterboxed onto the real output; world y points up,
/// view y points down. Main thread only.
class Renderer {
public:
    static constexpr int kViewWidth = 1280;
    static constexpr int kViewHeight = 720;

    /// The drawing layers, back to front, unless SetSortingLayers replaces them.
    static std::vector<std::string> DefaultSortingLayers();

    explicit Renderer(Services& services);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // ---- where it draws ----
    /// Draws on `target` (not owned; null = draw nothing) and sets its logical size
    /// to the reference view. Textures made for the previous target are released.
    void SetTarget(SDL_Renderer* target);
    /// Draws into an owned offscreen surface through SDL's software renderer (no
    /// display needed). Sizes in pixels. False (with `error`) if SDL refuses.
    bool UseOffscreenTarget(int width = kViewWidth, int height = kViewHeight, std::string* error = nullptr);
    SDL_Renderer* Target() const { return target_; }
    /// The offscreen surface (pixels of the last frame), or null when drawing on
    /// an outside target.
    SDL_Surface* OffscreenSurface() const { return offscreenSurface_; }

    // ---- drawing layers ----
    /// Replaces the ordered table of layer names (back to front).
    void SetSortingLayers(std::vector<std::string> names);
    const std::vector<std::string>& SortingLayers() const { return sortingLayers_; }
    /// Index of a layer name, or -1 if the table has no such layer.
    int SortingLayerIndex(std::string_view name) const;

    // ---- a frame ----
    /// Clears to the main camera's background colour and draws everything. Dynamic
    /// bodies are drawn `interpolationAlpha` (0..1) of the way from their previous
    /// physics step to the current one. Does not present.
    void Render(Scene& scene, float interpolationAlpha = 1.0f);
    /// Writes the target's current pixels (the last frame drawn) to a PNG file. False,
    /// with the path and the reason in `error`, when any part of the file could not be
    /// written (a full disk, a missing folder).
    bool Screenshot(const std::filesystem::path& path, std::string* error = nullptr);

    // ---- overlays (drawn after the world, in view pixels) ----
    using OverlayId = std::uint64_t;
    /// Adds a drawing callback; lower `order` draws first, equal orders in adding
    /// order. The callback gets the target with the logical size set to the view.
    OverlayId AddOverlay(std::function<void(SDL_Renderer*)> draw, int order = 0);
    void RemoveOverlay(OverlayId id);

    // ---- camera mapping (the view of the current main camera) ----
    /// World units → view pixels (origin top-left, y down), and back.
    glm::vec2 WorldToView(const glm::vec2& world) const;
    glm::vec2 ViewToWorld(const glm::vec2& view) const;
    /// View pixels per world unit (64 at the default orthographic size of 5.625).
    float PixelsPerUnit() const;
    /// Centre of the view in world units.
    glm::vec2 ViewCentre() const { return viewCentre_; }

    // ---- helpers for drawing in view pixels (UI, overlays) ----
    /// The texture of a sprite's atlas image on `target`, or null.
    SDL_Texture* TextureOf(SDL_Renderer* target, const Sprite& sprite);
    SDL_Texture* TextureOf(SDL_Renderer* target, const Image& image);
    /// Copies `src` (pixels of `image`) over `dst` (view pixels), tinted, flipped, then
    /// turned clockwise by `angleDegrees` about `centre` (relative to `dst`; null =
    /// its centre). Every picture the renderer draws goes through here. `image` must
    /// be one of the asset library's (textures are kept per image).
    void CopyImage(SDL_Renderer* target, const Image& image, const SDL_Rect& src, const SDL_FRect& dst,
                   const Color& color, bool flipX = false, bool flipY = false, double angleDegrees = 0.0,
                   const SDL_FPoint* centre = nullptr);
    /// Draws `sprite` stretched over `dst` (view pixels), tinted by `color`, rotated
    /// clockwise by `angleDegrees` about the rect's centre.
    void DrawSprite(SDL_Renderer* target, const Sprite& sprite, const SDL_FRect& dst, const Color& color,
                    bool flipX = false, bool flipY = false, double angleDegrees = 0.0);
    /// Draws a 9-slice sprite over `dst`: corners keep their size (times
    /// `borderScale`), edges and centre stretch. Without a border it is DrawSprite.
    void DrawNineSlice(SDL_Renderer* target, const Sprite& sprite, const SDL_FRect& dst, const Color& color,
                       float borderScale = 1.0f);
    void FillRect(SDL_Renderer* target, const SDL_FRect& dst, const Color& color);
    /// Sets a texture's colour and alpha modulation to `color` (0..1 channels).
    static void Tint(SDL_Texture* texture, const Color& color);
    /// A 0..1 channel as 0..255.
    static Uint8 ToByte(float channel);

    // ---- engine use ----
    /// Drawing components join while live (OnEnabled) and leave when not (OnDisabled).
    void Register(Drawable& drawable);
    void Unregister(Drawable& drawable);
    /// The camera the renderer looks through (live, tagged "MainCamera" first, else
    /// the first live one), or null.
    Camera* MainCamera(Scene& scene) const;
    Services& Svc() const { return services_; }

    /// Where `transform` is drawn: its world position, moved by the interpolation of
    /// the nearest dynamic body at or above it (drawing only).
    glm::vec3 DrawPosition(const Transform& transform) const;
    /// The share (0..1) of a physics step that has passed since the last one; the
    /// world sets it after its physics steps, so late-frame cameras follow the
    /// drawn positions. Render sets it too.
    void SetInterpolationAlpha(float alpha);
    float InterpolationAlpha() const { return interpolationAlpha_; }

private:
    struct Overlay {
        OverlayId id;
        int order;
        std::function<void(SDL_Renderer*)> draw;
    };
    void ReleaseTarget();
    /// `surface` as the bytes of a PNG file; false with SDL_image's error.
    static bool EncodePng(SDL_Surface* surface, std::string& bytes);
    void UpdateView(const Camera* camera);
    void DrawOverlays();
    void WarnUnknownLayer(const std::string& name);

    Services& services_;
    SDL_Renderer* target_ = nullptr;
    SDL_Renderer* ownedTarget_ = nullptr;
    SDL_Surface* offscreenSurface_ = nullptr;
    std::unique_ptr<SoftwareBlitter> blitter_;
    std::vector<std::string> sortingLayers_;
    std::vector<Drawable*> drawables_;
    std::vector<Drawable*> sorted_;
    std::vector<Overlay> overlays_;
    std::vector<std::string> unknownLayers_;
    OverlayId nextOverlay_ = 1;
    glm::vec2 viewCentre_{0.0f, 0.0f};
    float orthographicSize_ = 5.625f;
    float interpolationAlpha_ = 1.0f;
};

}  // namespace engine
