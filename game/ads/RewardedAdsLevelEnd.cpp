#include "game/ads/RewardedAdsLevelEnd.h"

#include <string>

#include "game/flow/LoadingSceneManager.h"
#include "game/persistence/GlobalDbValue.h"

namespace game {

void RewardedAdsLevelEnd::Describe(engine::TypeBuilder& t) { DescribeAdvert<RewardedAdsLevelEnd>(t); }

void RewardedAdsLevelEnd::ShowAd() { RequestShow(); }

void RewardedAdsLevelEnd::Reward() {
    // The goal has already advanced the index, so this is the next level.
    const int index = GlobalDbValue::Global_currentlevelIndex(*Svc().store);
    LoadingSceneManager::RequestLoad(Svc().log, "Level" + std::to_string(index));
}

}  // namespace game
