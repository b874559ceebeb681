#include "game/ads/RewardedAdsButtonCoins.h"

#include "game/flow/MainMenuHome.h"
#include "game/persistence/GlobalDbValue.h"

namespace game {

void RewardedAdsButtonCoins::Describe(engine::TypeBuilder& t) { DescribeAdvert<RewardedAdsButtonCoins>(t); }

void RewardedAdsButtonCoins::ShowAd() {
    // A load that cannot even be asked for sends the menu home; the show is still
    // requested (and answers for itself).
    if (!TryLoadAd())
        if (MainMenuHome* menu = MainMenuHome::instance(Svc()).Get()) menu->ShowStartMenu();
    RequestShow();
}

void RewardedAdsButtonCoins::Reward() {
    engine::SettingsStore& store = *Svc().store;
    const int lives = GlobalDbValue::Global_Lives(store);
    if (lives <= 0) GlobalDbValue::SetGlobal_Lives(store, lives + 1);
    else GlobalDbValue::SetGlobal_Coin(store, GlobalDbValue::Global_Coin(store) + 100);
    PlayRewardSound();
}

}  // namespace game
