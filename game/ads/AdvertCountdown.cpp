#include "game/ads/AdvertCountdown.h"

#include "engine/ads/AdService.h"
#include "engine/core/GameObject.h"
#include "game/ads/RewardedAdvert.h"

namespace game {

void AdvertCountdown::Describe(engine::TypeBuilder& t) {
    t.Field("label", &AdvertCountdown::label);
    t.Field("format", &AdvertCountdown::format);
}

void AdvertCountdown::OnCreated() {
    advert_.Reset(Object().Get<RewardedAdvert>());
    if (!label) label.Reset(Object().GetInChildren<engine::UiText>(true));
}

void AdvertCountdown::OnFrame() {
    const RewardedAdvert* advert = advert_.Get();
    engine::UiText* text = label.Get();
    const engine::AdService* ads = Svc().ads;
    if (!advert || !text || !ads) return;
    if (!counting_) readyText_ = text->text;
    const double wait = ads->SecondsUntilReady(advert->_adUnitId);
    if (wait > 0.0) {
        std::string shown = format;
        if (const std::size_t at = shown.find("{time}"); at != std::string::npos)
            shown.replace(at, 6, engine::AdFrequencyCap::WaitText(wait));
        text->SetText(shown);
        counting_ = true;
    } else if (counting_) {
        text->SetText(readyText_);
        counting_ = false;
    }
}

}  // namespace game
