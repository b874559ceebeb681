/*
 * Requests an advert on each frame while the time scale is exactly 0, and pays a completed one
 * into the settings store.
 */
#include "game/ads/RewardedAdsButton.h"

#include "engine/core/Time.h"
#include "game/persistence/GlobalDbValue.h"

namespace game {

void RewardedAdsButton::Describe(engine::TypeBuilder& t) { DescribeAdvert<RewardedAdsButton>(t); }

void RewardedAdsButton::OnFrame() {
    // Keeps an advert ready for as long as the game stays paused.
    if (Svc().time->TimeScale() == 0.0f) LoadAd();
}

void RewardedAdsButton::ShowAd() {
    LoadAd();
    RequestShow();
}

void RewardedAdsButton::Reward() {
    engine::SettingsStore& store = *Svc().store;
    const float timeScale = Svc().time->TimeScale();
    const int lives = GlobalDbValue::Global_Lives(store);
    // With 2 lives, a paused game ends at 3; a running one keeps 2 and gains 100 coins.
    if (timeScale == 0.0f || lives <= 0) GlobalDbValue::SetGlobal_Lives(store, lives + 1);
    else GlobalDbValue::SetGlobal_Coin(store, GlobalDbValue::Global_Coin(store) + 100);
    PlayRewardSound();
}

}  // namespace game
