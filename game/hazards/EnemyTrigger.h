#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Sequence.h"
#include "engine/core/TypeRegistry.h"

namespace game {

/// A wake-up zone: keeps a group of enemies switched off until the player walks
/// in, so enemies further along the level do not act before the player arrives.
/// The enemies stay on for the level's first 0.1 s, long enough to initialise.
/// Every entry of the player wakes them again; nothing records that it fired.
class EnemyTrigger : public engine::Behaviour {
public:
    /// The enemies it controls.
    std::vector<engine::Ref<engine::GameObject>> Enimies;

    static void Describe(engine::TypeBuilder& t);

    /// "DisbleEnemies": waits `delay` scaled s, then switches every present enemy off.
    engine::Sequence DisbleEnemies(float delay);

    void OnFirstFrame() override;
    void OnTriggerEntered(engine::Collider& other) override;

private:
    void SetEnemiesActive(bool active);
};

}  // namespace game
