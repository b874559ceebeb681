#pragma once

#include <deque>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/ObjectTemplate.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"

namespace engine {
class Transform;
}

namespace game {

/// The flying coins of a level: when a coin is collected, small coin images fly
/// from it to the on-screen counter, and each one that arrives adds one coin to the
/// total. The images are made once, when this behaviour is created, and recycled
/// in strict rotation; an image still in flight may be taken again.
class CoinCollectedText : public engine::Behaviour {
public:
    /// The flying coin image.
    engine::Prefab coinPrefab;
    /// The coin counter the images fly to.
    engine::Ref<engine::GameObject> animationTarget;
    /// Number of images in the pool (at least 1).
    int maxCoinInQueu = 10;
    /// Most images data may ask for in the pool and in one flight.
    static constexpr int kMaxCoinImages = 1000;
    /// The pool, front = next to fly.
    std::deque<engine::Ref<engine::GameObject>> coinsQueue;
    /// Images launched per collected coin, and so the coins one coin is worth.
    int animateCoinamount = 1;

    static void Describe(engine::TypeBuilder& t);

    /// Handler of the coin-collected event.
    void OnCoinCollected(engine::Transform& coin);
    /// Launches animateCoinamount images from `coinpos`'s world position.
    void AnimateCoin(engine::Transform& coinpos);
    /// Fills the pool.
    void PrepaireCoin();

    void OnCreated() override;
    void OnFirstFrame() override;
    void OnDestroyed() override;

private:
    void Launch(engine::GameObject& image, const glm::vec3& from);
    void Credit(int coins);
    void Report(const char* problem);

    bool reported_ = false;
};

}  // namespace game
