#pragma once

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/ObjectTemplate.h"
#include "engine/core/Ref.h"
#include "engine/core/Sequence.h"
#include "engine/core/TypeRegistry.h"

namespace engine {
class ParticleEffect;
}

namespace game {

class PlayerMovement;
class RewardedAdsLevelEnd;
class SoundManager;

/// A level's goal: when the player enters its trigger area the level counts as
/// cleared. It advances the level index, plays the finish effects, hides the player
/// and opens the level-clear screen (whose advert leads on to the next level), or,
/// after the last level, returns to the main menu.
class EndLevel : public engine::Behaviour {
public:
    /// Burst played when the goal is reached.
    engine::Ref<engine::ParticleEffect> particleBoom;
    engine::Ref<PlayerMovement> player;
    /// Found when the goal is created; plays its `soundGameFinish`.
    engine::Ref<SoundManager> soundManager;
    /// The level-clear panel; hidden on the goal's first frame.
    engine::Ref<engine::GameObject> levelClear;
    /// The level-end advert on the goal's own object.
    engine::Ref<RewardedAdsLevelEnd> rewardedAdsLevelEnd;
    /// Spawned at the goal when the level-clear screen opens.
    engine::Prefab confeti;

    static void Describe(engine::TypeBuilder& t);

    void OnCreated() override;
    void OnFirstFrame() override;
    void OnTriggerEntered(engine::Collider& other) override;

private:
    engine::Sequence ShowLevelClear();
    /// True when the build has the scene "Level" followed by `levelIndex`.
    bool LevelExists(int levelIndex) const;
};

}  // namespace game
