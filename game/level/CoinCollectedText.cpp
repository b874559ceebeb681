/*
 * Flies pooled images from a collected coin to the counter and adds to the stored total as they
 * land. The pool is filled on creation and the event subscribed on the first frame; from then on
 * each event runs through AnimateCoin, which takes images from the front of the queue, and Launch,
 * which hands each one to a tween. When no image or no tween can be had, the coin is credited
 * directly, so the total does not depend on the visuals.
 */
#include "game/level/CoinCollectedText.h"

#include <climits>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/store/SettingsStore.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TweenRunner.h"
#include "game/persistence/GameEventsManager.h"
#include "game/persistence/GlobalDbValue.h"

namespace game {

namespace {
constexpr const char* kNoHub = "GameEventsManager available nhi hai game me ";
constexpr const char* kHandlerName = "OnCoinCollected";
// Flight time of one image, scaled s, drawn uniformly (both ends included).
constexpr float kShortestFlight = 0.4f;
constexpr float kLongestFlight = 1.2f;
}  // namespace

void CoinCollectedText::Describe(engine::TypeBuilder& t) {
    t.Field("coinPrefab", &CoinCollectedText::coinPrefab);
    t.Field("animationTarget", &CoinCollectedText::animationTarget);
    // Each pooled image is an object made at the start, each flight a tween.
    t.Field("maxCoinInQueu", &CoinCollectedText::maxCoinInQueu, engine::FieldRange<int>{INT_MIN, kMaxCoinImages});
    t.Field("animateCoinamount", &CoinCollectedText::animateCoinamount,
            engine::FieldRange<int>{INT_MIN, kMaxCoinImages});
}

void CoinCollectedText::OnCreated() {
    coinsQueue.clear();
    PrepaireCoin();
}

void CoinCollectedText::PrepaireCoin() {
    if (!coinPrefab) return;
    const glm::vec3 at = GetTransform().Position();
    // A count of zero or less leaves the pool empty, and AnimateCoin then credits coins without
    // any flight.
    for (int i = 0; i < maxCoinInQueu; ++i) {
        engine::GameObject* image = GetScene().Instantiate(coinPrefab, at);
        if (!image) return;
        image->SetActive(false);
        coinsQueue.emplace_back(image);
    }
}

void CoinCollectedText::OnFirstFrame() {
    if (GameEventsManager* hub = GameEventsManager::instance(Svc()).Get()) {
        // The handler captures this object, so OnDestroyed has to remove it again, using the same
        // owner and name.
        hub->onCoinCollected.Subscribe(this, kHandlerName, [this](engine::Transform& coin) { OnCoinCollected(coin); });
    } else if (Svc().log) {
        Svc().log->Warning(kNoHub);
    }
}

void CoinCollectedText::OnDestroyed() {
    if (GameEventsManager* hub = GameEventsManager::instance(Svc()).Get()) {
        hub->onCoinCollected.Unsubscribe(this, kHandlerName);
    } else if (Svc().log) {
        Svc().log->Warning(kNoHub);
    }
}

void CoinCollectedText::OnCoinCollected(engine::Transform& coin) { AnimateCoin(coin); }

void CoinCollectedText::AnimateCoin(engine::Transform& coinpos) {
    const glm::vec3 from = coinpos.Position();
    for (int i = 0; i < animateCoinamount; ++i) {
        // Images destroyed with their scene no longer take part in the rotation.
        while (!coinsQueue.empty() && !coinsQueue.front()) coinsQueue.pop_front();
        if (coinsQueue.empty()) {
            // Nothing left to fly: the coin still counts, it just arrives unseen.
            Report("has no coin images to fly");
            // One coin per image that could not fly: with animateCoinamount at 3 and an empty
            // pool, three passes add 1 each, the same total as three landings.
            Credit(1);
            continue;
        }
        engine::Ref<engine::GameObject> image = coinsQueue.front();
        coinsQueue.pop_front();
        Launch(*image, from);
        // The image goes to the back at once, not on landing, so launches never shrink the pool.
        // With two images A and B, three launches take A, B, A.
        coinsQueue.push_back(image);
    }
}

void CoinCollectedText::Launch(engine::GameObject& image, const glm::vec3& from) {
    image.SetActive(true);
    image.GetTransform().Teleport(from);
    engine::GameObject* target = animationTarget.Get();
    if (target)
        image.GetTransform().SetParent(&target->GetTransform(), true);
    else
        Report("has no animationTarget; the coins fly nowhere");

    engine::TweenRunner* tweens = Svc().tweens;
    engine::Random* random = Svc().random;
    // Without a tween the arrive step would not run, so the coin is credited here and the image
    // hidden again.
    if (!tweens || !random) {
        Credit(1);
        image.SetActive(false);
        return;
    }
    const float seconds = random->Range(kShortestFlight, kLongestFlight);
    // With no target the goal is the start itself; the image stays put, but the coin is still
    // credited at the end of the flight.
    const glm::vec3 goal = target ? target->GetTransform().Position() : from;

    // The callbacks outlive this call, so they hold references that can be checked for a destroyed
    // image or counter instead of raw object pointers.
    engine::Ref<engine::GameObject> flyer(&image);
    engine::Ref<engine::GameObject> counter(target);
    engine::SettingsStore* store = Svc().store;
    // The counter is on screen and so moves through the world with the camera; each
    // step aims at where it is now, so the image lands on it, on time.
    auto follow = [flyer, counter, from](float t) {
        engine::GameObject* f = flyer.Get();
        engine::GameObject* c = counter.Get();
        if (!f || !c) return;
        const glm::vec3 now = c->GetTransform().Position();
        // Blends from the fixed start to the counter's present place: from x 2 to x 10, an eased
        // value of 0.5 gives 6, and 1 gives exactly 10.
        f->GetTransform().SetPosition(from + (now - from) * engine::EaseValue(engine::Ease::InExpo, t));
    };
    auto arrive = [flyer, store] {
        // Adds the coin without calling Credit, because the callback does not capture this object
        // and so does not need it alive on landing. The coin counts even if the image is gone.
        if (store) GlobalDbValue::SetGlobal_Coin(*store, GlobalDbValue::Global_Coin(*store) + 1);
        if (engine::GameObject* f = flyer.Get()) f->SetActive(false);
    };
    tweens->MoveTo(image, goal, seconds, engine::Ease::InExpo, follow, arrive);
}

void CoinCollectedText::Credit(int coins) {
    if (engine::SettingsStore* store = Svc().store)
        GlobalDbValue::SetGlobal_Coin(*store, GlobalDbValue::Global_Coin(*store) + coins);
}

void CoinCollectedText::Report(const char* problem) {
    // One flag serves all problems, so only the first one is logged per object. Without a log the
    // flag stays unset.
    if (reported_ || !Svc().log) return;
    reported_ = true;
    Svc().log->Error("CoinCollectedText on \"" + Object().Name() + "\" " + problem);
}

}  // namespace game
