#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"
#include "game/sound/SoundManager.h"

namespace game {

/// A free-coins control: 100 coins and a click per press.
class WtchAds : public engine::Behaviour {
public:
    engine::Ref<SoundManager> soundManager;

    static void Describe(engine::TypeBuilder& t);

    void AddMoreCoin();

    void OnFirstFrame() override;
};

}  // namespace game
