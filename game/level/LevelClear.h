#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Sequence.h"
#include "engine/core/TypeRegistry.h"

namespace game {

class Coin;
class RewardedAdsLevelEnd;

/// The level-clear screen: reveals its stars one a second from its first frame
/// (which comes when the goal first shows the panel), and offers to show the
/// level-end advert again when the first one was skipped or failed.
class LevelClear : public engine::Behaviour {
public:
    /// The star pictures, revealed in this order.
    std::vector<engine::Ref<engine::GameObject>> stars;
    /// The coin total when the screen was created.
    int beforecoin = 0;
    /// The active coins of the scene when the screen started.
    std::vector<engine::Ref<Coin>> list;

    static void Describe(engine::TypeBuilder& t);

    /// The Next button: shows the level's advert again (loading it first when the
    /// last showing used it up); a completed advert leads on to the next level.
    void Next();

    void OnCreated() override;
    void OnFirstFrame() override;

private:
    engine::Sequence ShowCoin();
    engine::Sequence ShowAdWhenLoaded();
    bool AdvertReadyOrLate() const;

    engine::Ref<RewardedAdsLevelEnd> pendingAdvert_;
    /// Real time (s) after which Next asks for the advert even if it is not loaded.
    double loadDeadline_ = 0.0;
};

}  // namespace game
