/*
 * Polls the advert service each frame for the wait of the neighbouring advert's unit and switches
 * label and plate between a ready and a waiting look. The counting_ flag marks which look is on,
 * so the plate is shaded and restored once per wait while the label is rewritten every frame.
 */
#include "game/ads/AdvertCountdown.h"

#include <algorithm>

#include "engine/ads/AdService.h"
#include "engine/core/GameObject.h"
#include "game/ads/RewardedAdvert.h"

namespace game {

void AdvertCountdown::Describe(engine::TypeBuilder& t) {
    t.Field("label", &AdvertCountdown::label);
    t.Field("format", &AdvertCountdown::format);
    t.Field("plate", &AdvertCountdown::plate);
    t.Field("waitingShade", &AdvertCountdown::waitingShade);
}

void AdvertCountdown::OnCreated() {
    advert_.Reset(Object().Get<RewardedAdvert>());
    if (!label) label.Reset(Object().GetInChildren<engine::UiText>(true));
    if (!plate) plate.Reset(Object().Get<engine::UiImage>());
}

void AdvertCountdown::OnFrame() {
    const RewardedAdvert* advert = advert_.Get();
    engine::UiText* text = label.Get();
    const engine::AdService* ads = Svc().ads;
    if (!advert || !text || !ads) return;
    // Copied only while not counting, so later changes to the label are picked up but the
    // countdown text never replaces the saved one.
    if (!counting_) readyText_ = text->text;
    const double wait = ads->SecondsUntilReady(advert->_adUnitId);
    if (wait > 0.0) {
        std::string shown = format;
        // 6 is the length of "{time}"; a format without it is shown unchanged.
        if (const std::size_t at = shown.find("{time}"); at != std::string::npos)
            shown.replace(at, 6, engine::AdFrequencyCap::WaitText(wait));
        text->SetText(shown);
        if (!counting_) StartWaiting();
    } else if (counting_) {
        text->SetText(readyText_);
        StopWaiting();
    }
}

void AdvertCountdown::StartWaiting() {
    counting_ = true;
    engine::UiImage* image = plate.Get();
    if (!image) return;
    plateColor_ = image->color;
    const float shade = std::clamp(waitingShade, 0.0f, 1.0f);
    // Alpha is kept: with shade 0.5, a red of 0.8 becomes 0.4.
    image->color = {plateColor_.r * shade, plateColor_.g * shade, plateColor_.b * shade, plateColor_.a};
}

void AdvertCountdown::StopWaiting() {
    counting_ = false;
    if (engine::UiImage* image = plate.Get()) image->color = plateColor_;
}

}  // namespace game
