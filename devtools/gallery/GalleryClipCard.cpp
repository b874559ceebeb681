/*
 * Draws a clip as a row of cells, lighting the current frame and marking frames that carry events.
 * Show sets the clip and its place, and nothing is drawn before that. Draw takes the frame from
 * the animator's clock through CurrentFrame, and FlashEvent leaves behind the time and frame that
 * Draw uses to light a mark. The clip is borrowed and must outlive the card.
 */
#include "devtools/gallery/GalleryClipCard.h"

#include <algorithm>
#include <cmath>

#include "devtools/gallery/GalleryStyle.h"
#include "engine/anim/Animator.h"
#include "engine/assets/Atlas.h"
#include "engine/core/Time.h"
#include "engine/render/Renderer.h"

namespace gallery {

namespace style = gallery_style;

namespace {
// How long a fired event stays lit, s: long enough to see at 60 frames a second.
constexpr double kFlashSeconds = 0.18;
}  // namespace

void GalleryClipCard::Describe(engine::TypeBuilder& t) { t.Operation("FlashEvent", &GalleryClipCard::FlashEvent); }

GalleryClipCard::GalleryClipCard() {
    sortingLayer = "Background";
    // Above the backdrop's -1000 in the same layer, so the cells are not hidden by the page's
    // cards.
    orderInLayer = -900;
}

void GalleryClipCard::Show(const engine::Clip& clip, const SDL_FRect& strip) {
    clip_ = &clip;
    strip_ = strip;
}

int GalleryClipCard::CurrentFrame() const {
    const engine::Animator* animator = Object().Get<engine::Animator>();
    if (!clip_ || !animator || clip_->frames.empty()) return 0;
    const int n = static_cast<int>(clip_->frames.size());
    // At 10 frames a second, 0.35 s is frame 3. Times past the end wrap, so with 4 frames a raw 9
    // becomes 1, and a negative one is brought back into range too.
    const int frame = static_cast<int>(std::floor(animator->StateTime() * clip_->fps));
    return ((frame % n) + n) % n;
}

void GalleryClipCard::FlashEvent() {
    ++fired_;
    // Stored now because the animator moves on while the mark is still lit.
    flashedFrame_ = CurrentFrame();
    if (engine::Time* time = Svc().time) flashedAt_ = time->GameTime();
}

void GalleryClipCard::Draw(engine::Renderer& renderer, SDL_Renderer* target) {
    if (!clip_ || clip_->frames.empty() || strip_.w <= 0.0f) return;
    const int n = static_cast<int>(clip_->frames.size());
    const float gap = 2.0f;
    // Whole-pixel cells keep the columns even: 4 frames in 200 pixels give 48.5, cut to 48. They
    // use 198 with the gaps, and the spare 2 are split between both sides.
    const float cell = std::floor((strip_.w - gap * static_cast<float>(n - 1)) / static_cast<float>(n));
    // Too many frames for the width: the strip is left out.
    if (cell < 1.0f) return;
    const float used = cell * static_cast<float>(n) + gap * static_cast<float>(n - 1);
    const float left = std::round(strip_.x + (strip_.w - used) * 0.5f);
    const int now = CurrentFrame();
    const engine::Time* time = Svc().time;
    // The starting value of -1 means no event has fired yet.
    const bool flashing = time && flashedAt_ >= 0.0 && time->GameTime() - flashedAt_ < kFlashSeconds;
    for (int i = 0; i < n; ++i) {
        const SDL_FRect box{left + static_cast<float>(i) * (cell + gap), strip_.y, cell, strip_.h};
        renderer.FillRect(target, box, i == now ? style::kFrameNow : style::kFrameCell);
        const bool marked = std::any_of(clip_->events.begin(), clip_->events.end(),
                                        [i](const engine::ClipEvent& e) { return e.frame == i; });
        if (!marked) continue;
        const bool lit = flashing && flashedFrame_ == i;
        // The mark hangs below the strip's rectangle, so a layout must leave 5 pixels free under
        // it.
        const SDL_FRect tick{box.x, box.y + box.h + 2.0f, box.w, 3.0f};
        renderer.FillRect(target, tick, lit ? style::kEventFlash : style::kEventMark);
    }
}

}  // namespace gallery
