/*
 * Carries the load and show cycle shared by the rewarded adverts. Creation fixes the unit id, the
 * first frame finds the sound manager and requests a load, and a derived class later calls
 * RequestShow. The service answers through the listener methods: failures are only logged, and a
 * completed showing leads to the derived class's Reward.
 */
#include "game/ads/RewardedAdvert.h"

#include "engine/ads/AdService.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"

namespace game {

// Set here because the first-frame load and the check in OnShowCompleted both use _adUnitId.
void RewardedAdvert::OnCreated() { _adUnitId = _androidAdUnitId; }

void RewardedAdvert::OnFirstFrame() {
    // Looked up once, so a sound manager that appears later is not noticed here.
    _soundManager.Reset(GetScene().FindBehaviour<SoundManager>());
    LoadAd();
}

void RewardedAdvert::LoadAd() { TryLoadAd(); }

// True means only that the load was requested; its outcome arrives in OnAdLoaded or
// OnAdLoadFailed.
bool RewardedAdvert::TryLoadAd() {
    Svc().log->Info("Loading Ad: " + _adUnitId);
    engine::AdService* ads = Svc().ads;
    if (!ads) {
        Svc().log->Error("No advert service: cannot load Ad Unit " + _adUnitId);
        return false;
    }
    ads->Load(_adUnitId, *this);
    return true;
}

// With no service the request ends in a logged error, and no listener method is called.
void RewardedAdvert::RequestShow(std::optional<engine::AdCardContent> content) {
    engine::AdService* ads = Svc().ads;
    if (!ads) {
        Svc().log->Error("No advert service: cannot show Ad Unit " + _adUnitId);
        return;
    }
    ads->Show(_adUnitId, *this, std::move(content));
}

void RewardedAdvert::OnAdLoaded(const std::string& adUnitId) { Svc().log->Info("Ad Loaded: " + adUnitId); }

void RewardedAdvert::OnAdLoadFailed(const std::string& adUnitId, engine::AdLoadError error,
                                    const std::string& message) {
    Svc().log->Warning("Error loading Ad Unit " + adUnitId + ": " + std::string(engine::AdErrorName(error)) + " - " +
                       message);
}

void RewardedAdvert::OnShowFailed(const std::string& adUnitId, engine::AdShowError error,
                                  const std::string& message) {
    Svc().log->Warning("Error showing Ad Unit " + adUnitId + ": " + std::string(engine::AdErrorName(error)) + " - " +
                       message);
}

void RewardedAdvert::OnShowStarted(const std::string&) {}

void RewardedAdvert::OnShowClicked(const std::string&) {}

void RewardedAdvert::OnShowCompleted(const std::string& adUnitId, engine::AdShowCompletionState state) {
    // Only a showing of our own unit watched to the end pays.
    if (adUnitId != _adUnitId || state != engine::AdShowCompletionState::Completed) return;
    Reward();
}

void RewardedAdvert::PlayRewardSound() {
    // Without a sound manager the reward is still paid, just silently.
    if (SoundManager* sound = _soundManager.Get()) SoundManager::PlaySfx(Svc(), sound->soundItemCollected, 1.0f);
}

}  // namespace game
