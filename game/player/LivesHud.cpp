/*
 * Shows the stored number of lives as hearts and plays a short effect when that number falls. Each
 * frame OnFrame compares the store with the count last shown, starts a moment on a drop, redraws
 * on a change and then advances a running moment. All parts of the effect are computed from one
 * normalised age, and `momentAge_` below zero means that none is playing. OnCreated has to capture
 * the authored colours and text position before anything animates them.
 */
#include "game/player/LivesHud.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/store/SettingsStore.h"
#include "engine/ui/UiRect.h"
#include "game/persistence/GlobalDbValue.h"

namespace game {

namespace {

constexpr float kPi = 3.14159265f;
// Share of the moment the flash takes, and the share after which the text fades.
constexpr float kFlashShare = 1.0f / 3.0f;
// Fading covers the rest of the moment: a share of 0.75 gives half opacity.
constexpr float kFadeFrom = 0.5f;
// How much larger the heart that went out grows at the peak of its pop.
constexpr float kPopGrowth = 0.7f;

// Accepts null, so unset references need no check by the caller, and skips SetActive when the
// state already matches.
void SetShown(engine::Behaviour* b, bool shown) {
    if (b && b->Object().ActiveSelf() != shown) b->Object().SetActive(shown);
}

// Scales the colour's own alpha instead of replacing it: 0.8 at a factor of 0.5 gives 0.4.
engine::Color WithAlpha(engine::Color c, float alpha) {
    c.a *= std::clamp(alpha, 0.0f, 1.0f);
    return c;
}

}  // namespace

void LivesHud::Describe(engine::TypeBuilder& t) {
    t.Field("hearts", &LivesHud::hearts)
        .Field("fullHeart", &LivesHud::fullHeart)
        .Field("emptyHeart", &LivesHud::emptyHeart)
        .Field("minimumSlots", &LivesHud::minimumSlots)
        .Field("extraText", &LivesHud::extraText)
        .Field("flash", &LivesHud::flash)
        .Field("lossText", &LivesHud::lossText)
        .Field("momentSeconds", &LivesHud::momentSeconds)
        .Field("flashAlpha", &LivesHud::flashAlpha)
        .Field("riseDistance", &LivesHud::riseDistance);
}

void LivesHud::OnCreated() {
    // The colours the data gives are the moment's full strength; the moment fades them.
    if (engine::UiImage* f = flash.Get()) flashColor_ = f->color;
    if (engine::UiText* text = lossText.Get()) {
        textColor_ = text->color;
        textOutline_ = text->outlineColor;
        if (const auto* rect = text->Object().Get<engine::UiRect>()) textHome_ = rect->anchoredPosition;
    }
    // Must follow the captures above, since it writes the stored colours and position back to the
    // text.
    EndMoment();
}

void LivesHud::OnFirstFrame() {
    // Takes the current count as the baseline, so the first frame does not mistake it for a loss.
    shown_ = StoredLives();
    started_ = true;
    ShowLives(shown_);
}

void LivesHud::OnFrame() {
    if (!started_) return;
    const int lives = StoredLives();
    // Lives fall only by a death; a rise (a life bought or granted) just shows.
    if (lives < shown_) StartMoment(std::max(lives, 0));
    if (lives != shown_) {
        shown_ = lives;
        ShowLives(lives);
    }
    if (MomentPlaying()) {
        const engine::Time* time = Svc().time;
        AdvanceMoment(time ? time->UnscaledDeltaTime() : 0.0f);
    }
}

int LivesHud::StoredLives() const {
    engine::SettingsStore* store = Svc().store;
    return store ? GlobalDbValue::Global_Lives(*store) : 0;
}

void LivesHud::ShowLives(int lives) {
    const int slots = static_cast<int>(hearts.size());
    // With 5 hearts and a minimum of 3, 1 life shows one full and two empty hearts, while 7 lives
    // fill all 5 and leave "+2" for the extra text.
    const int shownSlots = std::clamp(std::max(lives, minimumSlots), 0, slots);
    for (int i = 0; i < slots; ++i) {
        engine::UiImage* heart = hearts[static_cast<std::size_t>(i)].Get();
        if (!heart) continue;
        SetShown(heart, i < shownSlots);
        heart->sprite = i < lives ? fullHeart : emptyHeart;
    }
    if (engine::UiText* extra = extraText.Get()) {
        const int beyond = lives - slots;
        SetShown(extra, beyond > 0);
        if (beyond > 0) extra->SetText("+" + std::to_string(beyond));
    }
}

void LivesHud::StartMoment(int lostSlot) {
    // A second loss during the moment starts it again at the new heart.
    if (lostSlot_ >= 0 && lostSlot_ < static_cast<int>(hearts.size()))
        if (engine::UiImage* old = hearts[static_cast<std::size_t>(lostSlot_)].Get())
            old->Object().GetTransform().SetLocalScale({1.0f, 1.0f, 1.0f});
    momentAge_ = 0.0f;
    // The new life count is also the index of the first heart that went out: falling from 3 to 2
    // picks slot 2, the third heart. A slot beyond the row pops no heart, but flash and text still
    // play.
    lostSlot_ = lostSlot;
    SetShown(flash.Get(), true);
    SetShown(lossText.Get(), true);
    // A step of zero puts flash, text and heart into their starting look at once.
    AdvanceMoment(0.0f);
}

void LivesHud::AdvanceMoment(float seconds) {
    momentAge_ += std::max(seconds, 0.0f);
    // A length of zero or less falls back to one second, which keeps the division below valid.
    const float length = momentSeconds > 0.0f ? momentSeconds : 1.0f;
    const float t = momentAge_ / length;
    if (t >= 1.0f) {
        EndMoment();
        return;
    }
    if (engine::UiImage* f = flash.Get()) {
        // Runs from 1 to 0 over the first third: at a sixth of the moment it is 0.5, so a
        // `flashAlpha` of 0.55 gives a factor of 0.275.
        const float left = 1.0f - t / kFlashShare;
        SetShown(f, left > 0.0f);
        f->color = WithAlpha(flashColor_, flashAlpha * left);
    }
    if (engine::UiText* text = lossText.Get()) {
        // Text and outline share this factor so that they vanish together.
        const float fade = t < kFadeFrom ? 1.0f : 1.0f - (t - kFadeFrom) / (1.0f - kFadeFrom);
        text->color = WithAlpha(textColor_, fade);
        text->outlineColor = WithAlpha(textOutline_, fade);
        // The square root makes the rise fast at first and slow later: a quarter into the moment
        // the text has covered half of `riseDistance`.
        if (auto* rect = text->Object().Get<engine::UiRect>())
            rect->SetAnchoredPosition(textHome_ + glm::vec2(0.0f, riseDistance * std::sqrt(t)));
    }
    if (lostSlot_ >= 0 && lostSlot_ < static_cast<int>(hearts.size()))
        if (engine::UiImage* heart = hearts[static_cast<std::size_t>(lostSlot_)].Get()) {
            // Half a sine wave over the first third: the scale peaks at 1.7 a sixth of the way in
            // and is back at 1 by a third, where the min holds it.
            const float pop = 1.0f + kPopGrowth * std::sin(kPi * std::min(t * 3.0f, 1.0f));
            heart->Object().GetTransform().SetLocalScale({pop, pop, 1.0f});
        }
}

// Puts back whatever AdvanceMoment changed on the text and the heart, so the next moment starts
// from the authored look. Also runs at creation, when no slot is set yet.
void LivesHud::EndMoment() {
    momentAge_ = -1.0f;
    SetShown(flash.Get(), false);
    if (engine::UiText* text = lossText.Get()) {
        SetShown(text, false);
        text->color = textColor_;
        text->outlineColor = textOutline_;
        if (auto* rect = text->Object().Get<engine::UiRect>()) rect->SetAnchoredPosition(textHome_);
    }
    if (lostSlot_ >= 0 && lostSlot_ < static_cast<int>(hearts.size()))
        if (engine::UiImage* heart = hearts[static_cast<std::size_t>(lostSlot_)].Get())
            heart->Object().GetTransform().SetLocalScale({1.0f, 1.0f, 1.0f});
    // Cleared last, because the scale reset above still needs the slot.
    lostSlot_ = -1;
}

}  // namespace game
