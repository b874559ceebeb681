#include "game/ads/RewardedAdsLevelEnd.h"

#include <string>

#include "game/ads/LevelTitleCard.h"
#include "game/flow/LoadingSceneManager.h"
#include "game/persistence/GlobalDbValue.h"

namespace game {

void RewardedAdsLevelEnd::Describe(engine::TypeBuilder& t) { DescribeAdvert<RewardedAdsLevelEnd>(t); }

// The advert the player waits through between levels is the next level's title card.
void RewardedAdsLevelEnd::ShowAd() {
    RequestShow(LevelTitleCard::For(GlobalDbValue::Global_currentlevelIndex(*Svc().store), Svc()));
}

void RewardedAdsLevelEnd::Reward() {
    // The goal has already advanced the index, so this is the next level.
    const int index = GlobalDbValue::Global_currentlevelIndex(*Svc().store);
    LoadingSceneManager::RequestLoad(Svc(), "Level" + std::to_string(index));
}

}  // namespace game
