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
#include "engine/core/Ref.h"
#include "engine/core/Services.h"
#include "engine/render/DrawnPose.h"

namespace engine {

class Camera;
class Drawable;
class RigidBody;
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
///
/// Drawing belongs to the display frame, the game to game frames of fixed length:
/// at the end of every game frame the world calls EndGameFrame, which records what
/// each thing is drawn with (placements of drawing components, particle positions,
/// the main camera's centre and size, shake included); the UI keeps its element
/// rects of the frame's start. Render(scene, alpha) then draws everything `alpha`
/// of the way from its previous game-frame state to its current one, so motion is
/// even at any refresh rate. Jumps are drawn at once: whatever has no previous
/// state (created, enabled or loaded since), was snapped (Transform::SnapDrawing,
/// a camera cut) or moved farther than kSnapDistance in one game frame.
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
    /// Clears to the main camera's background colour and draws everything `alpha`
    /// (0..1, the share of the next game frame that has elapsed) of the way from the
    /// previous game frame's state to the current one; 1 draws the current state as
    /// it is. Does not present.
    void Render(Scene& scene, float alpha = 1.0f);
    /// The alpha of the frame being (or last) drawn.
    float DrawAlpha() const { return drawAlpha_; }
    /// A move farther than this in one game frame, world units, is a jump: drawn at
    /// its new place at once (the fastest body moves 2 units in a physics step).
    static constexpr float kSnapDistance = 3.0f;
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

    /// Engine use: the game frame has ended (after deferred destruction and scene
    /// loads). Records every live drawing component's state and the main camera's
    /// for the next Render calls, only while there is a target to draw on, and
    /// skips components far out of the view until they could come into sight.
    /// `physicsBlend` (0..1) is the share of a physics step the frame left over: a
    /// body steps at 50 Hz while game frames run at 60, so its drawn position is
    /// taken that far between its last two steps.
    void EndGameFrame(Scene& scene, float physicsBlend);
    /// Captures taken so far (EndGameFrame calls).
    std::uint64_t CaptureCount() const { return captures_; }
    /// Drawing components registered (live) now.
    std::size_t DrawableCount() const { return drawables_.size(); }
    /// How long the last EndGameFrame took, real seconds (a profile figure, as
    /// Box2D's step profile; 0 while there is no target).
    double LastCaptureSeconds() const { return lastCaptureSeconds_; }
    /// Where `transform` is drawn in the current game frame: its world position,
    /// moved by the step blend of the nearest interpolating dynamic body at or above
    /// it (as listed by the last EndGameFrame).
    glm::vec3 DrawPosition(const Transform& transform) const;
    /// `transform`'s placement in the current game frame, at its DrawPosition;
    /// `ridesBody` (if given) tells whether a body's step blend moves it.
    KeptPlacement KeepPlacement(const Transform& transform, bool* ridesBody = nullptr) const;
    /// `from` (a previous game frame's placement) blended DrawAlpha of the way to
    /// `now`, or `now` itself when they lie more than kSnapDistance apart.
    DrawnPose Interpolated(const KeptPlacement& from, const KeptPlacement& now) const;
    /// Where `drawable` is drawn in the frame being drawn (Drawable::Placement).
    DrawnPose PlacementOf(const Drawable& drawable) const;

private:
    struct Overlay {
        OverlayId id;
        int order;
        std::function<void(SDL_Renderer*)> draw;
    };
    // The main camera's view in a game frame: centre, half height (units).
    struct CameraState {
        glm::vec2 centre{0.0f};
        float size = 5.625f;
    };
    // A registered drawing component's placements at the end of the last two game
    // frames, kept side by side with the others so a capture runs through memory in
    // order (most of a level stands still and costs a version check).
    struct DrawnRecord {
        Drawable* drawable = nullptr;
        const Transform* transform = nullptr;
        KeptPlacement from;
        KeptPlacement at;
        // The capture that took `at` (0 = none yet), the transform's Version and
        // SnapVersion then.
        std::uint64_t capturedIn = 0;
        std::uint64_t versionAt = 0;
        std::uint64_t snapSeen = 0;
        bool ridesBody = false;
        // `from` is `at` already (it stood still through the last two captures).
        bool settled = false;
        // The component itself when it keeps drawn state of its own (particles).
        Drawable* ownState = nullptr;
        // Captures up to this one pass it by: it is too far out of the view to show.
        std::uint64_t restUntil = 0;
    };
    void Capture(DrawnRecord& record);
    // Captures `record` (just taken) may skip, far out of the view.
    std::uint64_t RestFor(const DrawnRecord& record) const;
    static CameraState StateOf(const Camera& camera, float fallbackSize);
    // Records the main camera; false when its view jumped (a cut, another camera or
    // none, a zoom).
    bool CaptureCamera(Scene& scene);
    void ListBlendedBodies();
    // What a body's step blend adds to where `transform` is (zero for most things);
    // `rides` tells whether there is such a body.
    glm::vec3 BodyBlend(const Transform& transform, bool* rides = nullptr) const;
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
    // drawn_[i] belongs to drawables_[i] (Drawable::drawnSlot_ is i).
    std::vector<DrawnRecord> drawn_;
    std::vector<Drawable*> sorted_;
    std::vector<Overlay> overlays_;
    std::vector<std::string> unknownLayers_;
    OverlayId nextOverlay_ = 1;
    glm::vec2 viewCentre_{0.0f, 0.0f};
    float orthographicSize_ = 5.625f;
    float drawAlpha_ = 1.0f;
    float physicsBlend_ = 1.0f;
    std::uint64_t captures_ = 0;
    double lastCaptureSeconds_ = 0.0;
    // The bodies drawn between their last two physics steps, listed at each capture.
    struct BlendedBody {
        const Transform* transform;
        Ref<const RigidBody> body;
    };
    std::vector<BlendedBody> blended_;
    std::vector<const RigidBody*> bodyScratch_;
    // The main camera at the end of the last two game frames.
    Ref<Camera> capturedCamera_;
    CameraState cameraFrom_;
    CameraState cameraAt_;
    std::uint64_t cameraSnap_ = 0;
    // The last capture's view moved on from the one before as a view does (no cut).
    bool viewSteady_ = false;
};

}  // namespace engine
