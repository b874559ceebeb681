/*
 * Runs rewarded adverts as a card shown inside the game, and answers requests through a queue
 * instead of during the call. Initialize and Load queue work that is decided when it is answered,
 * while Show decides at once and queues only the news of it. Update is the pump: it advances the
 * card, frees loads whose cooldown has ended, then runs the queued answers in the order they were
 * added. The card pointer doubles as the "showing" state, and Finish is where a shown card is
 * closed, its cooldown started and its outcome queued. CaptureInput has to run before the UI step,
 * Update after it.
 */
#include "engine/ads/AdService.h"

#include <utility>
#include <vector>

#include "engine/ads/AdCard.h"
#include "engine/core/Services.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"

namespace engine {

// Both references are kept, so the services and the scene must outlive this object.
AdService::AdService(Services& services, Scene& scene)
    : services_(services), scene_(scene), caps_(services.dataDir, services.log) {}

// Returns "" on success. Settings without "cooldownSeconds" are accepted and leave the present
// caps as they are.
std::string AdService::Configure(const nlohmann::json& adverts) {
    if (!adverts.is_object()) return "adverts: expected an object";
    if (!adverts.contains("cooldownSeconds")) return "";
    const std::string problems = caps_.Configure(adverts["cooldownSeconds"]);
    return problems.empty() ? "" : "adverts.cooldownSeconds: " + problems;
}

// Defined here because the header only forward-declares AdCard, and destroying the unique_ptr to
// it needs the full type.
AdService::~AdService() = default;

void AdService::Initialize(const std::string& gameId, bool testMode, AdInitializationListener* listener,
                           std::shared_ptr<Liveness> life) {
    ++initializeRequests_;
    // A null listener is allowed: the request still counts and still starts the service, but
    // nobody is told.
    if (listener) initListeners_.push_back({listener, std::move(life)});
    if (initialized_) {
        // Already running: the listener hears the one outcome there was.
        Queue([this] { AnswerInitialize(); });
        return;
    }
    // The answer already queued will also reach this listener, since it was added to the shared
    // list above. The game id and test mode of the first request stand.
    if (initializing_) return;
    initializing_ = true;
    gameId_ = gameId;
    testMode_ = testMode;
    Queue([this] { AnswerInitialize(); });
}

void AdService::AnswerInitialize() {
    std::vector<Listener<AdInitializationListener>> listeners;
    // Taking the whole list first lets a callback call Initialize again without changing the list
    // being walked. If several answers are queued, the first serves everyone and the later ones
    // find the list empty.
    listeners.swap(initListeners_);
    // Only a pending attempt is judged here; when the service already runs, the stored outcome is
    // simply repeated.
    if (initializing_) {
        initializing_ = false;
        if (!supported_) {
            failedInit_ = Failure<AdInitializationError>{AdInitializationError::InternalError,
                                                         "Adverts are not supported on this device"};
        } else if (gameId_.empty()) {
            failedInit_ = Failure<AdInitializationError>{AdInitializationError::InvalidArgument, "The game id is empty"};
        } else if (initFailure_) {
            failedInit_ = initFailure_;
        } else {
            failedInit_.reset();
            initialized_ = true;
        }
    }
    // Liveness is checked right before each call, as an earlier callback may have destroyed a
    // later listener.
    for (const auto& l : listeners) {
        AdInitializationListener* target = l.Get();
        if (!target) continue;
        if (initialized_) target->OnInitializationComplete();
        else if (failedInit_) target->OnInitializationFailed(failedInit_->error, failedInit_->message);
    }
}

// Nothing is checked yet. Because the queue keeps its order, a Load made just after Initialize in
// the same frame is answered once the service is up.
void AdService::Load(const std::string& adUnitId, AdLoadListener* listener, std::shared_ptr<Liveness> life) {
    ++loadRequests_;
    Listener<AdLoadListener> who{listener, std::move(life)};
    Queue([this, adUnitId, who] { AnswerLoad(adUnitId, who); });
}

void AdService::AnswerLoad(const std::string& adUnitId, const Listener<AdLoadListener>& listener) {
    if (initialized_ && caps_.SecondsUntilReady(adUnitId) > 0.0) {
        // Answered when the unit is ready again; the same listener's repeats wait as one.
        for (const WaitingLoad& w : waitingLoads_)
            if (w.unit == adUnitId && w.listener.target == listener.target) return;
        waitingLoads_.push_back({adUnitId, listener});
        return;
    }
    std::optional<Failure<AdLoadError>> failure;
    if (!initialized_) failure = Failure<AdLoadError>{AdLoadError::Initialization, "The advert service is not initialised"};
    else if (adUnitId.empty()) failure = Failure<AdLoadError>{AdLoadError::InvalidArgument, "The advert unit id is empty"};
    else if (loadFailure_) failure = loadFailure_;
    // Marked before the callback, so OnAdLoaded can call Show straight away. The unit counts as
    // loaded even if its listener is gone.
    if (!failure) loaded_.insert(adUnitId);
    AdLoadListener* target = listener.Get();
    if (!target) return;
    if (failure) target->OnAdLoadFailed(adUnitId, failure->error, failure->message);
    else target->OnAdLoaded(adUnitId);
}

// Unlike Load, this judges the request during the call, so IsShowing is true on return from a
// successful Show. The first failing check in the chain below decides the error reported.
void AdService::Show(const std::string& adUnitId, AdShowListener* listener, std::shared_ptr<Liveness> life,
                     std::optional<AdCardContent> content) {
    ++showRequests_;
    Listener<AdShowListener> who{listener, std::move(life)};
    std::optional<Failure<AdShowError>> failure;
    const double wait = caps_.SecondsUntilReady(adUnitId);
    if (!initialized_) failure = Failure<AdShowError>{AdShowError::NotInitialized, "The advert service is not initialised"};
    else if (adUnitId.empty()) failure = Failure<AdShowError>{AdShowError::InvalidArgument, "The advert unit id is empty"};
    else if (IsShowing()) failure = Failure<AdShowError>{AdShowError::AlreadyShowing, "Another advert is showing"};
    else if (wait > 0.0)
        failure = Failure<AdShowError>{AdShowError::NotReady, "Advert unit " + adUnitId + " is ready again in " +
                                                                  AdFrequencyCap::WaitText(wait)};
    else if (!IsLoaded(adUnitId)) failure = Failure<AdShowError>{AdShowError::NotReady, "Advert unit " + adUnitId + " is not loaded"};
    else if (showFailure_) failure = showFailure_;
    if (failure) {
        // The failure is captured by value, so a later ClearFailures does not alter an answer
        // already queued.
        Queue([adUnitId, who, failure] {
            if (AdShowListener* target = who.Get()) target->OnShowFailed(adUnitId, failure->error, failure->message);
        });
        return;
    }
    loaded_.erase(adUnitId);
    showingUnit_ = adUnitId;
    showListener_ = who;
    showSeconds_ = 0.0;
    // Opened before this frame's update: that update does not count this frame's time.
    fresh_ = services_.time && lastUpdateFrame_ != services_.time->FrameCount();
    // The showcase counter moves on only when the caller brings no content, so custom cards do not
    // use up a turn.
    card_ = std::make_unique<AdCard>(
        scene_, services_.assets, content ? *content : AdCard::ShowcaseFor(showsOpened_++), testMode_, kAdvertSeconds,
        kSkipAfterSeconds, [this] { Skip(); }, [this] { Click(); });
    // Queued while the card opens, so "started" comes before any click or completion, even if the
    // card is skipped before the next Update.
    Queue([adUnitId, who] {
        if (AdShowListener* target = who.Get()) target->OnShowStarted(adUnitId);
    });
}

bool AdService::IsShowing() const { return card_ != nullptr; }

double AdService::ShowingSeconds() const { return card_ ? showSeconds_ : 0.0; }

bool AdService::CanSkip() const { return card_ && card_->SkipShown(); }

void AdService::Skip() {
    if (!CanSkip()) return;
    Finish(AdShowCompletionState::Skipped);
}

void AdService::Click() {
    if (!card_) return;
    // Unit and listener are copied, because Finish may clear both members before the answer runs.
    Queue([unit = showingUnit_, who = showListener_] {
        if (AdShowListener* target = who.Get()) target->OnShowClicked(unit);
    });
}

void AdService::Finish(AdShowCompletionState state) {
    if (!card_) return;
    card_->Close();
    card_.reset();
    // Only a full viewing starts the cooldown; a skipped or broken card leaves the unit free to be
    // loaded and shown again.
    if (state == AdShowCompletionState::Completed) {
        caps_.Watched(showingUnit_);
        // A load answered while the card showed does not outlast the cap.
        if (caps_.SecondsUntilReady(showingUnit_) > 0.0) loaded_.erase(showingUnit_);
    }
    // Must come before the members are cleared below, as it copies the unit and listener from
    // them.
    Queue([unit = showingUnit_, who = showListener_, state] {
        if (AdShowListener* target = who.Get()) target->OnShowCompleted(unit, state);
    });
    showingUnit_.clear();
    showListener_ = {};
    showSeconds_ = 0.0;
}

void AdService::CaptureInput(Input& input) {
    if (!card_) return;
    // Not the jump keys: a player still jumping when Skip appears would lose the reward.
    const bool skipKey = input.Pressed(Key::Escape) || input.Pressed(Key::Enter) || input.PadPressed(PadButton::B);
    // The game sees nothing of this frame's keys and pad, and what it held is let go
    // (as when the window loses focus); pointer events go back in for the card's UI,
    // which covers the whole view.
    const std::vector<PointerEvent> pointers = input.PointerEvents();
    input.ReleaseAll();
    input.BeginFrame();
    for (const PointerEvent& e : pointers) input.Pointer(e);
    // Skip still checks that the button is showing, so Escape pressed one second in is swallowed
    // without closing the card.
    if (skipKey) Skip();
}

void AdService::Update(double realDelta) {
    // Recorded first, so a Show made by a callback later in this Update is not marked fresh and
    // the next frame's time counts in full.
    if (services_.time) lastUpdateFrame_ = services_.time->FrameCount();
    if (card_) {
        // A card that is no longer intact cannot run to its end, so the show is closed with an
        // Unknown result and earns no cooldown.
        if (!card_->Intact()) {
            Finish(AdShowCompletionState::Unknown);
        } else {
            if (realDelta > 0.0 && !fresh_) showSeconds_ += realDelta;
            fresh_ = false;
            card_->SetElapsed(showSeconds_);
            // A hair of slack so 300 frames of 1/60 s make exactly five seconds.
            if (showSeconds_ + 1e-6 >= kAdvertSeconds) Finish(AdShowCompletionState::Completed);
        }
    }
    // Runs before the queue is taken, so a load whose cooldown has just ended is answered in this
    // same Update.
    ReleaseWaitingLoads();
    // Only what was asked before this point is answered now; requests made by the
    // callbacks wait for the next frame.
    std::deque<std::function<void()>> due;
    due.swap(answers_);
    for (auto& answer : due) answer();
}

void AdService::ReleaseWaitingLoads() {
    for (auto it = waitingLoads_.begin(); it != waitingLoads_.end();) {
        if (caps_.SecondsUntilReady(it->unit) > 0.0) {
            ++it;
            continue;
        }
        // Copies the entry before it is erased. AnswerLoad checks everything again, so a load
        // failure set meanwhile still applies.
        Queue([this, unit = it->unit, who = it->listener] { AnswerLoad(unit, who); });
        it = waitingLoads_.erase(it);
    }
}

// Looked at only while an attempt is being answered, so a service that is already initialised
// stays so.
void AdService::FailInitialization(AdInitializationError error, std::string message) {
    initFailure_ = Failure<AdInitializationError>{error, std::move(message)};
}

// Read when a load is answered, so loads already in the queue are affected too.
void AdService::FailLoads(AdLoadError error, std::string message) {
    loadFailure_ = Failure<AdLoadError>{error, std::move(message)};
}

// Read inside Show, so answers queued earlier keep their outcome.
void AdService::FailShows(AdShowError error, std::string message) {
    showFailure_ = Failure<AdShowError>{error, std::move(message)};
}

// Drops the forced errors only; the outcome of the last initialisation is kept.
void AdService::ClearFailures() {
    initFailure_.reset();
    loadFailure_.reset();
    showFailure_.reset();
}

}  // namespace engine
