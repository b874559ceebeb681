#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"
#include "game/sound/SoundManager.h"

namespace game {

/// The shop's lives button: one life for `price` coins, with a click either way.
class BuyLives : public engine::Behaviour {
public:
    /// Coins per life.
    int price = 0;
    engine::Ref<SoundManager> soundManager;

    static void Describe(engine::TypeBuilder& t);

    void AddLives();

    void OnFirstFrame() override;
};

}  // namespace game
