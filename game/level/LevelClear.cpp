#include "game/level/LevelClear.h"

#include "engine/ads/AdService.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/store/SettingsStore.h"
#include "game/ads/RewardedAdsLevelEnd.h"
#include "game/level/Coin.h"
#include "game/persistence/GlobalDbValue.h"

namespace game {

namespace {

// Scaled seconds between two stars.
constexpr double kStarSeconds = 1.0;
// Real seconds the Next button waits for a fresh load before asking anyway (the
// advert then reports why it cannot show).
constexpr double kLoadWaitSeconds = 3.0;

}  // namespace

void LevelClear::Describe(engine::TypeBuilder& t) {
    t.Field("stars", &LevelClear::stars)
        .Field("beforecoin", &LevelClear::beforecoin)
        .Field("list", &LevelClear::list)
        .Operation("Next", &LevelClear::Next);
}

void LevelClear::OnCreated() {
    if (engine::SettingsStore* store = Svc().store) beforecoin = GlobalDbValue::Global_Coin(*store);
}

void LevelClear::OnFirstFrame() {
    for (const engine::Ref<engine::GameObject>& star : stars)
        if (star) star->SetActive(false);
    list.clear();
    for (Coin* coin : GetScene().FindBehaviours<Coin>()) list.emplace_back(coin);
    StartSequence(ShowCoin(), "ShowCoin");
}

engine::Sequence LevelClear::ShowCoin() {
    // Every star shows, whatever was collected: the screen rates nothing.
    for (std::size_t i = 0; i < stars.size(); ++i) {
        co_await engine::WaitSeconds{kStarSeconds};
        if (engine::GameObject* star = stars[i].Get()) star->SetActive(true);
    }
}

void LevelClear::Next() {
    RewardedAdsLevelEnd* advert = GetScene().FindBehaviour<RewardedAdsLevelEnd>();
    if (!advert) {
        if (engine::Log* log = Svc().log) log->Warning("LevelClear: the level has no level-end advert to show");
        return;
    }
    engine::AdService* ads = Svc().ads;
    if (ads && ads->IsShowing()) return;
    StopSequences("ShowAdWhenLoaded");
    if (ads && ads->IsLoaded(advert->_adUnitId)) {
        advert->ShowAd();
        return;
    }
    // A showing uses the loaded advert up, so a second try needs a fresh load.
    advert->LoadAd();
    pendingAdvert_.Reset(advert);
    StartSequence(ShowAdWhenLoaded(), "ShowAdWhenLoaded");
}

engine::Sequence LevelClear::ShowAdWhenLoaded() {
    loadDeadline_ = Svc().time->RealTime() + kLoadWaitSeconds;
    // A named awaitable: g++ 12 destroys a temporary co_await operand twice.
    engine::WaitUntil ready{[this] { return AdvertReadyOrLate(); }};
    co_await ready;
    if (RewardedAdsLevelEnd* target = pendingAdvert_.Get()) target->ShowAd();
}

bool LevelClear::AdvertReadyOrLate() const {
    const engine::AdService* ads = Svc().ads;
    const RewardedAdsLevelEnd* advert = pendingAdvert_.Get();
    return !advert || !ads || ads->IsLoaded(advert->_adUnitId) || Svc().time->RealTime() >= loadDeadline_;
}

}  // namespace game
