#pragma once

#include <optional>
#include <string>

#include "engine/ads/AdCardContent.h"
#include "engine/ads/AdListeners.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"
#include "game/sound/SoundManager.h"

namespace game {

/// What the three rewarded-advert behaviours share: the unit ids, the load request
/// with its log lines, the listener callbacks, and the rule that only a completed
/// showing of this behaviour's own unit pays the reward. The reward itself is each
/// behaviour's own.
class RewardedAdvert : public engine::Behaviour, public engine::AdLoadListener, public engine::AdShowListener {
public:
    std::string _androidAdUnitId = "Rewarded_Android";
    /// Carried for the other phone platform; the desktop uses `_androidAdUnitId`.
    std::string _iOSAdUnitId = "Rewarded_iOS";
    /// The unit in use, set when the behaviour is created.
    std::string _adUnitId;
    engine::Ref<SoundManager> _soundManager;

    /// Logs the request and asks the advert service to load `_adUnitId`.
    void LoadAd();

    void OnCreated() override;
    void OnFirstFrame() override;

    void OnAdLoaded(const std::string& adUnitId) override;
    void OnAdLoadFailed(const std::string& adUnitId, engine::AdLoadError error, const std::string& message) override;
    void OnShowFailed(const std::string& adUnitId, engine::AdShowError error, const std::string& message) override;
    void OnShowStarted(const std::string& adUnitId) override;
    void OnShowClicked(const std::string& adUnitId) override;
    void OnShowCompleted(const std::string& adUnitId, engine::AdShowCompletionState state) override;

protected:
    /// The fields every advert behaviour carries (and LoadAd, ShowAd as operations
    /// of `C`).
    template <class C>
    static void DescribeAdvert(engine::TypeBuilder& t) {
        t.Field("_androidAdUnitId", &RewardedAdvert::_androidAdUnitId);
        t.Field("_iOSAdUnitId", &RewardedAdvert::_iOSAdUnitId);
        t.Field("_adUnitId", &RewardedAdvert::_adUnitId);
        t.Field("_soundManager", &RewardedAdvert::_soundManager);
        t.Operation("LoadAd", &RewardedAdvert::LoadAd);
        t.Operation("ShowAd", &C::ShowAd);
    }
    /// Asks for a load; false when the request could not be made (no advert service).
    bool TryLoadAd();
    /// Asks the service to show `_adUnitId` to this behaviour, with the card's content
    /// when the game has its own (otherwise the service's).
    void RequestShow(std::optional<engine::AdCardContent> content = std::nullopt);
    /// Paid once per completed showing of `_adUnitId`.
    virtual void Reward() = 0;
    /// The effects-channel "item collected" sound that follows a coin or life reward.
    void PlayRewardSound();
};

}  // namespace game
