#pragma once

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/ObjectTemplate.h"
#include "engine/core/Ref.h"
#include "engine/core/Sequence.h"
#include "engine/core/TypeRegistry.h"

namespace engine {
class SpriteRenderer;
}

namespace game {

class SoundManager;

/// A coin of the level. Touching it collects it for good: the collected mark lives
/// in the settings store under the coin's `id` (1 = collected), so a collected
/// coin stays hidden through deaths, reloads and restarts until the store is
/// cleared. Collecting raises the coin-collected event; the coin total itself
/// grows only as the flying coin images arrive (CoinCollectedText).
class Coin : public engine::Behaviour {
public:
    /// The coin's unique identifier, also its settings key (a GUID in level data).
    std::string id;
    /// The coin's picture; its object is shown or hidden.
    engine::Ref<engine::SpriteRenderer> visual;
    /// Particle burst spawned where the coin is collected.
    engine::Prefab coinParticle;
    /// Found on the first frame; its soundcoinCollect clip is played.
    engine::Ref<SoundManager> soundManager;

    static void Describe(engine::TypeBuilder& t);

    /// The level editor's "Generate guid" command: a fresh random GUID as `id`. The
    /// game never calls it; tools/coinids does the same for whole scene files.
    void GenerateGuid();
    /// Collects the coin (called from its own trigger contact).
    void CollectedCoin();
    /// "DestroyCoin": the picture goes at once, its object 0.3 s later.
    engine::Sequence DestroyCoin();

    void OnFirstFrame() override;
    void OnTriggerEntered(engine::Collider& other) override;
};

}  // namespace game
