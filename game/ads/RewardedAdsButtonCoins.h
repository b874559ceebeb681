#pragma once

#include "engine/core/TypeRegistry.h"
#include "game/ads/RewardedAdvert.h"

namespace game {

/// The main menu's advert button: a completed advert pays a life when none is left,
/// otherwise 100 coins. A load that cannot be requested sends the menu back to its
/// start panel.
class RewardedAdsButtonCoins : public RewardedAdvert {
public:
    static void Describe(engine::TypeBuilder& t);

    void ShowAd();

protected:
    void Reward() override;
};

}  // namespace game
