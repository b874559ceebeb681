#pragma once

#include "engine/core/TypeRegistry.h"
#include "game/ads/RewardedAdvert.h"

namespace game {

/// The advert of a level's goal (beside EndLevel): its card is the next level's
/// title card (LevelTitleCard), and a completed advert loads that level, "Level"
/// followed by the stored level index.
class RewardedAdsLevelEnd : public RewardedAdvert {
public:
    static void Describe(engine::TypeBuilder& t);

    /// Asks for the advert; the level end has loaded it already.
    void ShowAd();

protected:
    void Reward() override;
};

}  // namespace game
