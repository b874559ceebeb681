#pragma once

#include <string>

#include "engine/ads/AdListeners.h"
#include "engine/core/Behaviour.h"
#include "engine/core/TypeRegistry.h"

namespace game {

/// Starts the advert service once per run (later initialisers find it started) and
/// keeps the screen from sleeping while the game runs.
class AdsInitializer : public engine::Behaviour, public engine::AdInitializationListener {
public:
    std::string _androidGameId;
    /// Carried for the other phone platform; the desktop uses `_androidGameId`.
    std::string _iOSGameId;
    bool _testMode = true;
    /// The game id in use, set by InitializeAds.
    std::string _gameId;

    static void Describe(engine::TypeBuilder& t);

    void InitializeAds();

    void OnCreated() override;
    void OnFirstFrame() override;

    void OnInitializationComplete() override;
    void OnInitializationFailed(engine::AdInitializationError error, const std::string& message) override;
};

}  // namespace game
