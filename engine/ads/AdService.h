#pragma once

#include <concepts>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/ads/AdCardContent.h"
#include "engine/ads/AdErrors.h"
#include "engine/ads/AdFrequencyCap.h"
#include "engine/ads/AdListeners.h"
#include "engine/core/Ref.h"

namespace engine {

class AdCard;
class Input;
class Scene;
struct Services;

/// The world's rewarded-advert service (services.ads). Desktop builds have no advert
/// network: a shown advert is a full-screen card of the game's own (art, a tip, a
/// countdown) that completes after `kAdvertSeconds` of real time, or is skipped when
/// the viewer presses Skip, which appears after `kSkipAfterSeconds`. While the card
/// shows it covers the game and takes all of its input.
///
/// Every request answers later, never inside the call: outcomes are queued and the
/// listeners are called in the frame step, on the main thread, by Update (the world
/// runs it in step 1, right after the UI has handled the frame's pointer events, so
/// a Skip press is answered in the same frame). A callback that makes a new request
/// gets its answer in a later frame. A listener that has been destroyed by then
/// (its liveness token cleared) is skipped.
///
/// Rules of the desktop service:
///  - Initialize needs a supported device and a non-empty game id; it completes at
///    the next Update. Asking again while it is pending or done starts nothing new:
///    the listener is told the outcome of the one initialisation. After a failure a
///    later Initialize tries again.
///  - Load needs the service initialised when the request is answered (requests made
///    in the same frame as Initialize are answered after it) and a non-empty unit id;
///    the unit is then loaded until it is shown. Loading a loaded unit reports loaded.
///  - Show needs the service initialised, the unit loaded and no advert showing;
///    it consumes the loaded unit (load again before the next show). The card opens
///    at once; "started" comes at the next Update, then "completed" (or "skipped").
///    Clicking the card's picture reports "clicked".
///  - Frequency caps (AdFrequencyCap, set from project data by Configure): a capped
///    unit watched to the end is not ready again for its cooldown of real time, kept
///    across runs. Meanwhile a show of it fails with NotReady, and a load of it is
///    answered only once the cooldown is over (a listener's repeated loads of the
///    unit wait as one). A unit without a cap is always ready.
///  - A show may bring the card's content (AdCardContent: the game's own card, such
///    as the next level's title); without it the card shows the service's showcases.
/// Main thread only.
class AdService {
public:
    /// Real seconds an advert lasts when it is not skipped.
    static constexpr double kAdvertSeconds = 5.0;
    /// Real seconds before the Skip button appears.
    static constexpr double kSkipAfterSeconds = 2.0;
    /// Sort order of the card's canvas: above every canvas of the game.
    static constexpr int kCardSortOrder = 30000;

    /// The card is built in `scene`; its art comes from services.assets when there is one.
    AdService(Services& services, Scene& scene);
    ~AdService();
    AdService(const AdService&) = delete;
    AdService& operator=(const AdService&) = delete;

    // ---- the service ----
    bool IsSupported() const { return supported_; }
    bool IsInitialized() const { return initialized_; }
    /// True after Initialize asked for test adverts (the card says so).
    bool IsTestMode() const { return testMode_; }

    /// A listener object with its liveness token; the service never calls a listener
    /// whose token says it is gone. `life` may be null for listeners the caller
    /// keeps alive for the service's whole life.
    void Initialize(const std::string& gameId, bool testMode, AdInitializationListener* listener,
                    std::shared_ptr<Liveness> life);
    void Load(const std::string& adUnitId, AdLoadListener* listener, std::shared_ptr<Liveness> life);
    /// `content`: what the card shows; empty = the service's own showcases in turn.
    void Show(const std::string& adUnitId, AdShowListener* listener, std::shared_ptr<Liveness> life,
              std::optional<AdCardContent> content = std::nullopt);

    /// The same for behaviours (or any Tracked listener): their own token is used.
    template <class T>
        requires std::derived_from<T, AdInitializationListener> && std::derived_from<T, Tracked>
    void Initialize(const std::string& gameId, bool testMode, T& listener) {
        Initialize(gameId, testMode, &listener, listener.LifeToken());
    }
    template <class T>
        requires std::derived_from<T, AdLoadListener> && std::derived_from<T, Tracked>
    void Load(const std::string& adUnitId, T& listener) {
        Load(adUnitId, &listener, listener.LifeToken());
    }
    template <class T>
        requires std::derived_from<T, AdShowListener> && std::derived_from<T, Tracked>
    void Show(const std::string& adUnitId, T& listener, std::optional<AdCardContent> content = std::nullopt) {
        Show(adUnitId, &listener, listener.LifeToken(), std::move(content));
    }

    /// A unit whose load has been answered and that has not been shown since.
    bool IsLoaded(const std::string& adUnitId) const { return loaded_.count(adUnitId) > 0; }

    // ---- frequency caps ----
    /// Takes the "adverts" settings of project data: {"cooldownSeconds": {unit: s}}.
    /// The reasons for what it could not take ("" when none).
    std::string Configure(const nlohmann::json& adverts);
    /// Real seconds until `adUnitId` may be shown again; 0 when it is ready.
    double SecondsUntilReady(const std::string& adUnitId) const { return caps_.SecondsUntilReady(adUnitId); }
    AdFrequencyCap& FrequencyCap() { return caps_; }

    // ---- the card ----
    /// True from a successful Show until the card closes.
    bool IsShowing() const;
    /// Real seconds the current advert has been showing (0 when none).
    double ShowingSeconds() const;
    /// True while the Skip button is on the card.
    bool CanSkip() const;
    /// The viewer skips the advert (the Skip button, Escape, Enter or the pad's B).
    /// Ignored before the button appears.
    void Skip();
    /// The viewer clicked the advert's picture.
    void Click();

    // ---- the frame ----
    /// Before the UI step: while the card shows, the frame's keys, pad buttons and
    /// pointer events are taken from the game; keys meant for the card act on it and
    /// pointer events are handed back for the card's own UI (which covers the view).
    void CaptureInput(Input& input);
    /// Advances the card by `realDelta` real seconds and delivers the queued
    /// outcomes. Pass 0 while the application is paused: the advert waits.
    void Update(double realDelta);

    // ---- test controls ----
    /// Whether this device runs adverts (true on the desktop).
    void SetSupported(bool supported) { supported_ = supported; }
    /// Every later initialisation fails with this error until ClearFailures.
    void FailInitialization(AdInitializationError error, std::string message);
    /// Every later load fails with this error until ClearFailures.
    void FailLoads(AdLoadError error, std::string message);
    /// Every later show fails with this error until ClearFailures.
    void FailShows(AdShowError error, std::string message);
    void ClearFailures();
    /// Requests received since the service started.
    std::uint64_t InitializeRequests() const { return initializeRequests_; }
    std::uint64_t LoadRequests() const { return loadRequests_; }
    std::uint64_t ShowRequests() const { return showRequests_; }

private:
    template <class L>
    struct Listener {
        L* target = nullptr;
        std::shared_ptr<Liveness> life;
        L* Get() const { return target && (!life || life->alive) ? target : nullptr; }
    };
    template <class E>
    struct Failure {
        E error;
        std::string message;
    };

    void Queue(std::function<void()> answer) { answers_.push_back(std::move(answer)); }
    void AnswerInitialize();
    void AnswerLoad(const std::string& adUnitId, const Listener<AdLoadListener>& listener);
    /// Loads that waited out their unit's cooldown are answered now.
    void ReleaseWaitingLoads();
    void Finish(AdShowCompletionState state);
    std::string FailureMessage(const std::string& reason) const;

    Services& services_;
    Scene& scene_;
    bool supported_ = true;
    bool initialized_ = false;
    bool initializing_ = false;
    bool testMode_ = false;
    std::string gameId_;
    std::vector<Listener<AdInitializationListener>> initListeners_;
    std::set<std::string> loaded_;
    AdFrequencyCap caps_;
    struct WaitingLoad {
        std::string unit;
        Listener<AdLoadListener> listener;
    };
    std::vector<WaitingLoad> waitingLoads_;
    std::deque<std::function<void()>> answers_;
    std::optional<Failure<AdInitializationError>> initFailure_;
    /// Why the last initialisation failed (reported to later askers until one succeeds).
    std::optional<Failure<AdInitializationError>> failedInit_;
    std::optional<Failure<AdLoadError>> loadFailure_;
    std::optional<Failure<AdShowError>> showFailure_;
    std::unique_ptr<AdCard> card_;
    std::string showingUnit_;
    Listener<AdShowListener> showListener_;
    double showSeconds_ = 0.0;
    /// The card opened in this frame before the update: its time starts with the next frame.
    bool fresh_ = false;
    std::uint64_t lastUpdateFrame_ = 0;
    unsigned showsOpened_ = 0;
    std::uint64_t initializeRequests_ = 0;
    std::uint64_t loadRequests_ = 0;
    std::uint64_t showRequests_ = 0;
};

}  // namespace engine
