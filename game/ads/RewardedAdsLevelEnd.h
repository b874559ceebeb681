#pragma once

#include "engine/core/TypeRegistry.h"
#include "game/ads/RewardedAdvert.h"

namespace game {

/// The advert of a level's goal (beside EndLevel): a completed advert loads the
/// next level, "Level" followed by the stored level index.
class RewardedAdsLevelEnd : public RewardedAdvert {
public:
    static void Describe(engine::TypeBuilder& t);

    /// Asks for the advert; the level end has loaded it already.
    void ShowAd();

protected:
    void Reward() override;
};

}  // namespace game
