#include "engine/render/Renderer.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include <SDL_image.h>

#include "engine/assets/AssetLibrary.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Camera.h"
#include "engine/render/Drawable.h"
#include "engine/render/SoftwareBlitter.h"
#include "engine/store/OutputFile.h"

namespace engine {

Uint8 Renderer::ToByte(float channel) {
    // Clamping first keeps the cast within a byte, and rounding takes 0.5, or 127.5, to 128.
    return static_cast<Uint8>(std::lround(std::clamp(channel, 0.0f, 1.0f) * 255.0f));
}

void Renderer::Tint(SDL_Texture* texture, const Color& color) {
    // SDL keeps these values on the texture until they are set again, so they must be set before
    // each copy; otherwise the last user's tint would show.
    SDL_SetTextureColorMod(texture, ToByte(color.r), ToByte(color.g), ToByte(color.b));
    SDL_SetTextureAlphaMod(texture, ToByte(color.a));
}

std::vector<std::string> Renderer::DefaultSortingLayers() {
    return {"Background", "Midground", "Default", "Foreground", "Effects", "UI"};
}

Renderer::Renderer(Services& services) : services_(services), sortingLayers_(DefaultSortingLayers()) {}

Renderer::~Renderer() { ReleaseTarget(); }

void Renderer::ReleaseTarget() {
    // The order matters: textures belong to the SDL renderer and go before it, and the blitter and
    // software renderer both work on the surface, which goes last. A target handed in through
    // SetTarget is only forgotten, since ownedTarget_ is null then.
    if (target_ && services_.assets) services_.assets->ReleaseTextures(target_);
    blitter_.reset();
    if (ownedTarget_) SDL_DestroyRenderer(ownedTarget_);
    if (offscreenSurface_) SDL_FreeSurface(offscreenSurface_);
    ownedTarget_ = nullptr;
    offscreenSurface_ = nullptr;
    target_ = nullptr;
}

void Renderer::SetTarget(SDL_Renderer* target) {
    // Setting the same target again keeps its cached textures.
    if (target == target_) return;
    ReleaseTarget();
    target_ = target;
    if (target_) {
        SDL_RenderSetLogicalSize(target_, kViewWidth, kViewHeight);
        SDL_SetRenderDrawBlendMode(target_, SDL_BLENDMODE_BLEND);
    }
}

bool Renderer::UseOffscreenTarget(int width, int height, std::string* error) {
    // The old target goes first, so after a failure there is none and Render returns at once.
    ReleaseTarget();
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!surface) {
        if (error) *error = std::string("offscreen surface: ") + SDL_GetError();
        return false;
    }
    SDL_Renderer* software = SDL_CreateSoftwareRenderer(surface);
    if (!software) {
        if (error) *error = std::string("software renderer: ") + SDL_GetError();
        SDL_FreeSurface(surface);
        return false;
    }
    offscreenSurface_ = surface;
    ownedTarget_ = software;
    target_ = software;
    // At the view's own size a view pixel is a surface pixel: pictures are copied
    // straight into the surface.
    if (width == kViewWidth && height == kViewHeight) blitter_ = std::make_unique<SoftwareBlitter>(surface);
    SDL_RenderSetLogicalSize(target_, kViewWidth, kViewHeight);
    SDL_SetRenderDrawBlendMode(target_, SDL_BLENDMODE_BLEND);
    return true;
}

void Renderer::SetSortingLayers(std::vector<std::string> names) { sortingLayers_ = std::move(names); }

// The index doubles as the depth: names earlier in the table are drawn first and lie behind.
// Returns -1 for an unknown name.
int Renderer::SortingLayerIndex(std::string_view name) const {
    for (std::size_t i = 0; i < sortingLayers_.size(); ++i)
        if (sortingLayers_[i] == name) return static_cast<int>(i);
    return -1;
}

Camera* Renderer::MainCamera(Scene& scene) const { return Camera::Main(scene); }

Renderer::CameraState Renderer::StateOf(const Camera& camera, float fallbackSize) {
    const glm::vec3 p = camera.GetTransform().Position();
    return {{p.x, p.y}, camera.orthographicSize > 0.0f ? camera.orthographicSize : fallbackSize};
}

void Renderer::UpdateView(const Camera* camera) {
    if (!camera) return;
    CameraState view = StateOf(*camera, orthographicSize_);
    // A cut (a snapped camera, another camera, a jump) shows the new view at once.
    const bool continuous = capturedCamera_.Get() == camera &&
                            camera->GetTransform().SnapVersion() == cameraSnap_ &&
                            glm::distance(cameraFrom_.centre, view.centre) <= kSnapDistance;
    if (continuous && drawAlpha_ < 1.0f) {
        view.centre = cameraFrom_.centre + (view.centre - cameraFrom_.centre) * drawAlpha_;
        view.size = cameraFrom_.size + (view.size - cameraFrom_.size) * drawAlpha_;
    }
    viewCentre_ = view.centre;
    orthographicSize_ = view.size;
}

bool Renderer::CaptureCamera(Scene& scene) {
    // The camera of the last frame while it is still a live main camera, else the
    // scene's main camera (looking it up by tag is the dearer part of a capture).
    Camera* camera = capturedCamera_.Get();
    static const std::string kMainCameraTag = "MainCamera";
    if (!camera || !camera->IsLive() || !camera->Object().CompareTag(kMainCameraTag)) camera = MainCamera(scene);
    if (!camera) {
        capturedCamera_.Reset();
        return false;
    }
    const CameraState now = StateOf(*camera, cameraAt_.size);
    const std::uint64_t snap = camera->GetTransform().SnapVersion();
    const bool same = capturedCamera_.Get() == camera && snap == cameraSnap_;
    const bool steady = same && now.size == cameraAt_.size && glm::distance(now.centre, cameraAt_.centre) <= kSnapDistance;
    cameraFrom_ = same ? cameraAt_ : now;
    cameraAt_ = now;
    cameraSnap_ = snap;
    // Taking a handle afresh costs a shared count; mostly it is the same camera.
    if (capturedCamera_.Get() != camera) capturedCamera_.Reset(camera);
    return steady;
}

std::uint64_t Renderer::RestFor(const DrawnRecord& r) const {
    // In one game frame a thing moves at most kSnapDistance (farther is a jump, drawn
    // where it lands without a previous placement anyway) and so does the view:
    // together they close in by at most twice that.
    constexpr float kClosing = 2.0f * kSnapDistance;
    const float halfHeight = cameraAt_.size;
    const float halfWidth = halfHeight * static_cast<float>(kViewWidth) / static_cast<float>(kViewHeight);
    const float gap = std::max(std::abs(r.at.position.x - cameraAt_.centre.x) - halfWidth,
                               std::abs(r.at.position.y - cameraAt_.centre.y) - halfHeight);
    // Not even a point there could rest a frame: spare asking for the reach.
    if (gap < 2.0f * kClosing) return 0;
    const glm::vec2 scale{glm::length(r.at.xAxis), glm::length(r.at.yAxis)};
    const float clear = gap - r.drawable->DrawnReach(scale);
    if (!(clear >= 2.0f * kClosing)) return 0;
    // Woken a frame before it could show, so its first frame in sight has a previous
    // placement; looked at again within a quarter second whatever the distance.
    constexpr std::uint64_t kLongestRest = 15;
    return std::min(static_cast<std::uint64_t>(clear / kClosing) - 1, kLongestRest);
}

void Renderer::EndGameFrame(Scene& scene, float physicsBlend) {
    physicsBlend_ = std::clamp(physicsBlend, 0.0f, 1.0f);
    ++captures_;
    // Nothing will be drawn from it (a headless run without screenshots): the count
    // still moves on, so nothing later blends from a stale record.
    if (!target_) return;
    const auto start = std::chrono::steady_clock::now();
    ListBlendedBodies();
    // A cut, another camera or a zoom: whatever rested out of sight may be in view.
    viewSteady_ = CaptureCamera(scene);
    if (!viewSteady_)
        for (DrawnRecord& r : drawn_) r.restUntil = 0;
    // One pass: a component's own state is taken while its record is at hand.
    for (DrawnRecord& r : drawn_) {
        Capture(r);
        if (r.ownState) r.ownState->CaptureDrawnState(*this, captures_);
    }
    lastCaptureSeconds_ = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void Renderer::Capture(DrawnRecord& r) {
    // Far out of the view: no placement is kept until it could come into sight, and
    // it then starts again from where it is.
    if (captures_ <= r.restUntil) return;
    const Transform& t = *r.transform;
    const std::uint64_t version = t.Version();
    // Only an unbroken run of captures gives a previous placement.
    const bool unbroken = r.capturedIn != 0 && r.capturedIn + 1 == captures_;
    const bool taken = r.capturedIn != 0;
    r.capturedIn = captures_;
    if (taken && version == r.versionAt && !r.ridesBody) {
        // Nothing above it moved or was snapped (a snap gives a new version) since
        // its placement was last taken: that placement still holds, whether it was
        // taken last frame or before a rest far out of the view.
        if (!unbroken || !r.settled) r.from = r.at;
        r.settled = true;
        if (viewSteady_) r.restUntil = captures_ + RestFor(r);
        return;
    }
    const KeptPlacement now = KeepPlacement(t, &r.ridesBody);
    const std::uint64_t snap = t.SnapVersion();
    r.from = unbroken && snap == r.snapSeen ? r.at : now;
    r.at = now;
    r.versionAt = version;
    r.snapSeen = snap;
    r.settled = false;
    if (viewSteady_) r.restUntil = captures_ + RestFor(r);
}

DrawnPose Renderer::PlacementOf(const Drawable& drawable) const {
    const Transform& t = drawable.GetTransform();
    const KeptPlacement now = KeepPlacement(t);
    if (drawable.registeredWith_ != this) return now.Pose();
    const DrawnRecord& r = drawn_[drawable.drawnSlot_];
    if (r.capturedIn != captures_ || t.SnapVersion() != r.snapSeen) return now.Pose();
    return Interpolated(r.from, now);
}

void Renderer::ListBlendedBodies() {
    PhysicsWorld* physics = services_.physics;
    bodyScratch_.clear();
    if (physics) physics->InterpolatingBodies(bodyScratch_);
    // Mostly the same bodies as last frame: the handles are only made anew on a change.
    bool same = bodyScratch_.size() == blended_.size();
    for (std::size_t i = 0; same && i < bodyScratch_.size(); ++i) same = blended_[i].body.Get() == bodyScratch_[i];
    if (same) return;
    blended_.clear();
    for (const RigidBody* body : bodyScratch_) blended_.push_back({&body->GetTransform(), Ref<const RigidBody>(body)});
}

DrawnPose Renderer::Interpolated(const KeptPlacement& from, const KeptPlacement& now) const {
    if (drawAlpha_ >= 1.0f) return now.Pose();
    const glm::vec2 moved(now.position.x - from.position.x, now.position.y - from.position.y);
    if (glm::dot(moved, moved) > kSnapDistance * kSnapDistance) return now.Pose();
    return DrawnPose::Between(from.Pose(), now.Pose(), drawAlpha_);
}

// The orthographic size is half the visible height, so a size of 5 fits 10 units into the view's
// height.
float Renderer::PixelsPerUnit() const { return static_cast<float>(kViewHeight) / (2.0f * orthographicSize_); }

glm::vec2 Renderer::WorldToView(const glm::vec2& world) const {
    float ppu = PixelsPerUnit();
    // World y points up and view y down, hence the reversed sign. The view centre lands in the
    // middle of the picture, and ViewToWorld undoes exactly this mapping.
    return {(world.x - viewCentre_.x) * ppu + kViewWidth * 0.5f, kViewHeight * 0.5f - (world.y - viewCentre_.y) * ppu};
}

glm::vec2 Renderer::ViewToWorld(const glm::vec2& view) const {
    float ppu = PixelsPerUnit();
    return {(view.x - kViewWidth * 0.5f) / ppu + viewCentre_.x, (kViewHeight * 0.5f - view.y) / ppu + viewCentre_.y};
}

glm::vec3 Renderer::BodyBlend(const Transform& transform, bool* rides) const {
    if (rides) *rides = false;
    if (blended_.empty() || !services_.physics) return glm::vec3(0.0f);
    for (const Transform* p = &transform; p; p = p->Parent())
        for (const BlendedBody& b : blended_) {
            if (b.transform != p) continue;
            const RigidBody* body = b.body.Get();
            if (!body) return glm::vec3(0.0f);
            if (rides) *rides = true;
            // Children ride along with the body's drawn offset.
            const glm::vec2 drawn = services_.physics->InterpolatedPosition(*body, physicsBlend_);
            const glm::vec3 real = p->Position();
            return {drawn.x - real.x, drawn.y - real.y, 0.0f};
        }
    return glm::vec3(0.0f);
}

glm::vec3 Renderer::DrawPosition(const Transform& transform) const { return transform.Position() + BodyBlend(transform); }

KeptPlacement Renderer::KeepPlacement(const Transform& transform, bool* ridesBody) const {
    // The parent's world matrix is mostly at hand already (its children's positions
    // are read every frame); the object's own is not needed to place its picture.
    const Transform* parent = transform.Parent();
    const glm::mat4 parentWorld = parent ? parent->LocalToWorld() : glm::mat4(1.0f);
    return KeptPlacement::Compose(parent ? &parentWorld : nullptr, transform.LocalPosition(),
                                  transform.LocalRotation(), transform.LocalScale(),
                                  BodyBlend(transform, ridesBody));
}

void Renderer::Render(Scene& scene, float alpha) {
    if (!target_) return;
    drawAlpha_ = std::clamp(alpha, 0.0f, 1.0f);
    const Camera* camera = MainCamera(scene);
    UpdateView(camera);
    const Color background = camera ? camera->background : Color::Black();

    SDL_RenderSetLogicalSize(target_, kViewWidth, kViewHeight);
    SDL_SetRenderDrawColor(target_, 0, 0, 0, 255);
    SDL_RenderClear(target_);
    SDL_SetRenderDrawBlendMode(target_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(target_, ToByte(background.r), ToByte(background.g), ToByte(background.b), 255);
    SDL_RenderFillRect(target_, nullptr);
    SDL_SetRenderDrawBlendMode(target_, SDL_BLENDMODE_BLEND);

    // Sort keys are taken once per frame; a drawing callback may add or remove
    // components, which then take effect next frame.
    struct Key {
        int layer;
        int order;
        std::uint64_t created;
        Drawable* drawable;
    };
    std::vector<Key> keys;
    keys.reserve(drawables_.size());
    const int defaultLayer = SortingLayerIndex("Default");
    for (Drawable* d : drawables_) {
        int layer = SortingLayerIndex(d->sortingLayer);
        if (layer < 0) WarnUnknownLayer(d->sortingLayer);
        keys.push_back({layer < 0 ? defaultLayer : layer, d->orderInLayer, d->CreationIndex(), d});
    }
    std::sort(keys.begin(), keys.end(), [](const Key& a, const Key& b) {
        if (a.layer != b.layer) return a.layer < b.layer;
        if (a.order != b.order) return a.order < b.order;
        return a.created < b.created;
    });
    sorted_.clear();
    for (const Key& k : keys) sorted_.push_back(k.drawable);
    // Index loop: a component unregistered while drawing reads as null here.
    for (std::size_t i = 0; i < sorted_.size(); ++i)
        if (Drawable* d = sorted_[i]) d->Draw(*this, target_);

    DrawOverlays();
    // Batched commands reach the pixels now, so the offscreen surface holds the frame.
    SDL_RenderFlush(target_);
}

void Renderer::WarnUnknownLayer(const std::string& name) {
    // Remembers names already reported, so a wrong layer name is logged once and not on every
    // frame.
    if (std::find(unknownLayers_.begin(), unknownLayers_.end(), name) != unknownLayers_.end()) return;
    unknownLayers_.push_back(name);
    if (services_.log)
        services_.log->Warning("Renderer: drawing layer \"" + name + "\" is not in the layer table; drawn as \"Default\"");
}

void Renderer::DrawOverlays() {
    // Copy: an overlay may add or remove overlays while drawing.
    std::vector<Overlay> overlays = overlays_;
    for (const Overlay& o : overlays) {
        // Calling an empty std::function would throw.
        if (!o.draw) continue;
        // Set again for each overlay, since the one before may have changed the logical size or
        // blend mode.
        SDL_RenderSetLogicalSize(target_, kViewWidth, kViewHeight);
        SDL_SetRenderDrawBlendMode(target_, SDL_BLENDMODE_BLEND);
        o.draw(target_);
    }
}

Renderer::OverlayId Renderer::AddOverlay(std::function<void(SDL_Renderer*)> draw, int order) {
    OverlayId id = nextOverlay_++;
    // Finds the place after all entries of the same or a lower order, so the list stays sorted and
    // equal orders draw in the order they were added. Adding order 5 to 0, 5, 9 puts it between 5
    // and 9.
    auto pos = std::upper_bound(overlays_.begin(), overlays_.end(), order,
                                [](int o, const Overlay& e) { return o < e.order; });
    overlays_.insert(pos, Overlay{id, order, std::move(draw)});
    return id;
}

void Renderer::RemoveOverlay(OverlayId id) {
    // An id that is not in the list changes nothing.
    overlays_.erase(std::remove_if(overlays_.begin(), overlays_.end(), [id](const Overlay& o) { return o.id == id; }),
                    overlays_.end());
}

bool Renderer::Screenshot(const std::filesystem::path& path, std::string* error) {
    auto fail = [&](const std::string& reason) {
        if (error) *error = "screenshot " + path.string() + ": " + reason;
        return false;
    };
    if (!target_) return fail("nothing has been drawn (no render target)");
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(target_, &w, &h) != 0 || w <= 0 || h <= 0) return fail(SDL_GetError());
    SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!shot) return fail(SDL_GetError());
    // Read the whole output, letterbox bars included.
    SDL_RenderSetLogicalSize(target_, 0, 0);
    SDL_RenderSetViewport(target_, nullptr);
    int rc = SDL_RenderReadPixels(target_, nullptr, SDL_PIXELFORMAT_ARGB8888, shot->pixels, shot->pitch);
    SDL_RenderSetLogicalSize(target_, kViewWidth, kViewHeight);
    if (rc != 0) {
        SDL_FreeSurface(shot);
        return fail(SDL_GetError());
    }
    std::string png;
    const bool encoded = EncodePng(shot, png);
    SDL_FreeSurface(shot);
    if (!encoded) return fail(IMG_GetError());
    std::error_code ec;
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
    // The file is written with every write checked: a full disk must not leave a cut-off
    // picture that passes for a screenshot.
    OutputFile file = OutputFile::Create(path);
    file.Write(png);
    if (!file.Close()) return fail(file.Error());
    return true;
}

bool Renderer::EncodePng(SDL_Surface* surface, std::string& bytes) {
    SDL_RWops* sink = SDL_AllocRW();
    if (!sink) return false;
    sink->type = SDL_RWOPS_UNKNOWN;
    sink->hidden.unknown.data1 = &bytes;
    sink->size = [](SDL_RWops* rw) -> Sint64 {
        return static_cast<Sint64>(static_cast<std::string*>(rw->hidden.unknown.data1)->size());
    };
    sink->seek = [](SDL_RWops* rw, Sint64, int) -> Sint64 { return rw->size(rw); };
    sink->read = [](SDL_RWops*, void*, size_t, size_t) -> size_t { return 0; };
    sink->write = [](SDL_RWops* rw, const void* data, size_t size, size_t count) -> size_t {
        static_cast<std::string*>(rw->hidden.unknown.data1)->append(static_cast<const char*>(data), size * count);
        return count;
    };
    sink->close = [](SDL_RWops* rw) -> int {
        SDL_FreeRW(rw);
        return 0;
    };
    return IMG_SavePNG_RW(surface, sink, 1) == 0;
}

SDL_Texture* Renderer::TextureOf(SDL_Renderer* target, const Image& image) {
    return services_.assets ? services_.assets->Texture(target, image) : nullptr;
}

SDL_Texture* Renderer::TextureOf(SDL_Renderer* target, const Sprite& sprite) {
    if (!sprite.atlas || !sprite.atlas->GetImage()) return nullptr;
    return TextureOf(target, *sprite.atlas->GetImage());
}

void Renderer::CopyImage(SDL_Renderer* target, const Image& image, const SDL_Rect& src, const SDL_FRect& dst,
                         const Color& color, bool flipX, bool flipY, double angleDegrees, const SDL_FPoint* centre) {
    if (!target || color.a <= 0.0f) return;
    // The blitter writes straight into the offscreen surface, so it serves only that target, needs
    // the picture's pixels in memory, and must not run while SDL is drawing into a texture
    // instead.
    if (blitter_ && target == ownedTarget_ && image.Surface() && !SDL_GetRenderTarget(target)) {
        // SDL's queued drawing lands first, so the order of the frame holds.
        SDL_RenderFlush(target);
        // Without a clip rectangle the whole view is the limit; the blitter does not go through
        // SDL, so the clip has to be handed to it.
        SDL_Rect clip{0, 0, kViewWidth, kViewHeight};
        if (SDL_RenderIsClipEnabled(target)) SDL_RenderGetClipRect(target, &clip);
        blitter_->Copy(*image.Surface(), src, dst, clip, color, flipX, flipY, angleDegrees, centre);
        return;
    }
    SDL_Texture* texture = TextureOf(target, image);
    if (!texture) return;
    Tint(texture, color);
    // The plain copy is enough when nothing is flipped or turned.
    if (!flipX && !flipY && angleDegrees == 0.0) {
        SDL_RenderCopyF(target, texture, &src, &dst);
        return;
    }
    const int flip = (flipX ? SDL_FLIP_HORIZONTAL : 0) | (flipY ? SDL_FLIP_VERTICAL : 0);
    SDL_RenderCopyExF(target, texture, &src, &dst, angleDegrees, centre, static_cast<SDL_RendererFlip>(flip));
}

void Renderer::DrawSprite(SDL_Renderer* target, const Sprite& sprite, const SDL_FRect& dst, const Color& color,
                          bool flipX, bool flipY, double angleDegrees) {
    if (!sprite.atlas || !sprite.atlas->GetImage()) return;
    SDL_Rect src{sprite.x, sprite.y, sprite.w, sprite.h};
    CopyImage(target, *sprite.atlas->GetImage(), src, dst, color, flipX, flipY, angleDegrees);
}

void Renderer::DrawNineSlice(SDL_Renderer* target, const Sprite& sprite, const SDL_FRect& dst, const Color& color,
                             float borderScale) {
    if (!sprite.HasBorder()) {
        DrawSprite(target, sprite, dst, color);
        return;
    }
    if (!sprite.atlas || !sprite.atlas->GetImage() || color.a <= 0.0f) return;
    const Image& image = *sprite.atlas->GetImage();
    // Source columns / rows: left, middle, right and top, middle, bottom (the border
    // is given as left, bottom, right, top).
    const int sl = sprite.border.x, sb = sprite.border.y, sr = sprite.border.z, st = sprite.border.w;
    // Four cut positions bound three columns, and likewise the rows. A sprite 30 wide at x 0 with
    // side borders of 10 is cut at 0, 10, 20 and 30.
    const int sx[4] = {sprite.x, sprite.x + sl, sprite.x + sprite.w - sr, sprite.x + sprite.w};
    const int sy[4] = {sprite.y, sprite.y + st, sprite.y + sprite.h - sb, sprite.y + sprite.h};
    // Borders keep their scaled size while the middle stretches: a border of 8 at scale 2 covers
    // 16 in the view, however large dst is.
    float dl = sl * borderScale, dr = sr * borderScale, dt = st * borderScale, db = sb * borderScale;
    // A rect smaller than its borders squeezes them proportionally.
    if (dl + dr > dst.w && dl + dr > 0.0f) {
        // Two borders of 16 on a width of 24 give k 0.75, so both become 12 and the middle column
        // has no width left.
        float k = dst.w / (dl + dr);
        dl *= k;
        dr *= k;
    }
    if (dt + db > dst.h && dt + db > 0.0f) {
        float k = dst.h / (dt + db);
        dt *= k;
        db *= k;
    }
    const float dx[4] = {dst.x, dst.x + dl, dst.x + dst.w - dr, dst.x + dst.w};
    const float dy[4] = {dst.y, dst.y + dt, dst.y + dst.h - db, dst.y + dst.h};
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col) {
            SDL_Rect src{sx[col], sy[row], sx[col + 1] - sx[col], sy[row + 1] - sy[row]};
            SDL_FRect d{dx[col], dy[row], dx[col + 1] - dx[col], dy[row + 1] - dy[row]};
            // Skips empty cells, such as the middle of a squeezed rect or the side of a sprite
            // without a border there.
            if (src.w <= 0 || src.h <= 0 || d.w <= 0.0f || d.h <= 0.0f) continue;
            CopyImage(target, image, src, d, color);
        }
}

void Renderer::FillRect(SDL_Renderer* target, const SDL_FRect& dst, const Color& color) {
    if (!target || color.a <= 0.0f) return;
    SDL_SetRenderDrawColor(target, ToByte(color.r), ToByte(color.g), ToByte(color.b), ToByte(color.a));
    SDL_RenderFillRectF(target, &dst);
}

void Renderer::Register(Drawable& drawable) {
    drawable.drawnSlot_ = drawables_.size();
    drawables_.push_back(&drawable);
    DrawnRecord record;
    record.drawable = &drawable;
    record.transform = &drawable.GetTransform();
    record.ownState = drawable.HasOwnDrawnState() ? &drawable : nullptr;
    drawn_.push_back(record);
}

void Renderer::Unregister(Drawable& drawable) {
    const std::size_t slot = drawable.drawnSlot_;
    if (slot >= drawables_.size() || drawables_[slot] != &drawable) return;
    // The last one takes the slot: drawing sorts anyway, and the records stay packed.
    Drawable* last = drawables_.back();
    drawables_[slot] = last;
    drawn_[slot] = drawn_.back();
    last->drawnSlot_ = slot;
    drawables_.pop_back();
    drawn_.pop_back();
    std::replace(sorted_.begin(), sorted_.end(), &drawable, static_cast<Drawable*>(nullptr));
}

}  // namespace engine
