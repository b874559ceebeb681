#pragma once

#include <string>

#include "engine/ads/AdErrors.h"

namespace engine {

/// Told once how an Initialize request ended. Called on the main thread, in the
/// frame step (see AdService).
class AdInitializationListener {
public:
    virtual ~AdInitializationListener() = default;
    virtual void OnInitializationComplete() = 0;
    virtual void OnInitializationFailed(AdInitializationError error, const std::string& message) = 0;
};

/// Told once how a Load request ended.
class AdLoadListener {
public:
    virtual ~AdLoadListener() = default;
    virtual void OnAdLoaded(const std::string& adUnitId) = 0;
    virtual void OnAdLoadFailed(const std::string& adUnitId, AdLoadError error, const std::string& message) = 0;
};

/// Told how a Show request goes: started, clicked, then completed; or only failed.
class AdShowListener {
public:
    virtual ~AdShowListener() = default;
    virtual void OnShowFailed(const std::string& adUnitId, AdShowError error, const std::string& message) = 0;
    virtual void OnShowStarted(const std::string& adUnitId) = 0;
    virtual void OnShowClicked(const std::string& adUnitId) = 0;
    virtual void OnShowCompleted(const std::string& adUnitId, AdShowCompletionState state) = 0;
};

}  // namespace engine
