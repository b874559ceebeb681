#include "game/ads/AdsInitializer.h"

#include "engine/ads/AdService.h"
#include "engine/core/Log.h"

namespace game {

void AdsInitializer::Describe(engine::TypeBuilder& t) {
    t.Field("_androidGameId", &AdsInitializer::_androidGameId);
    t.Field("_iOSGameId", &AdsInitializer::_iOSGameId);
    t.Field("_testMode", &AdsInitializer::_testMode);
    t.Field("_gameId", &AdsInitializer::_gameId);
    t.Operation("InitializeAds", &AdsInitializer::InitializeAds);
}

void AdsInitializer::OnCreated() {
    InitializeAds();
    // The desktop window keeps the screen awake by itself while it is open (the
    // platform turns the screen saver off), so there is no sleep time-out to change.
}

void AdsInitializer::OnFirstFrame() { Svc().log->Info("Ads Start"); }

void AdsInitializer::InitializeAds() {
    _gameId = _androidGameId;
    engine::AdService* ads = Svc().ads;
    if (!ads) {
        Svc().log->Error("No advert service: cannot initialise adverts");
        return;
    }
    if (!ads->IsInitialized() && ads->IsSupported()) ads->Initialize(_gameId, _testMode, *this);
}

void AdsInitializer::OnInitializationComplete() { Svc().log->Info("Advert service initialisation complete."); }

void AdsInitializer::OnInitializationFailed(engine::AdInitializationError error, const std::string& message) {
    Svc().log->Error("Advert service initialisation failed: " + std::string(engine::AdErrorName(error)) + " - " +
                     message);
}

}  // namespace game
