#pragma once

#include "engine/core/TypeRegistry.h"
#include "game/ads/RewardedAdvert.h"

namespace game {

/// The advert button of an in-game menu: while the game is paused it keeps an advert
/// loading, and a completed advert pays a life (paused, or no life left) or 100 coins.
class RewardedAdsButton : public RewardedAdvert {
public:
    static void Describe(engine::TypeBuilder& t);

    /// Loads, then asks for the advert at once.
    void ShowAd();

    void OnFrame() override;

protected:
    void Reward() override;
};

}  // namespace game
