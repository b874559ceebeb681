#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"
#include "game/sound/SoundManager.h"

namespace game {

/// The not-enough-coins panel: opened by failed purchases in the shop and, in a
/// level, when the player dies with no life left; it offers free coins.
class NotEnoughCoinsAds : public engine::Behaviour {
public:
    /// The panel of `world` created most recently; empty once it is destroyed.
    static const engine::Ref<NotEnoughCoinsAds>& instance(engine::Services& world);

    engine::Ref<engine::GameObject> panel;
    engine::Ref<SoundManager> soundManager;

    static void Describe(engine::TypeBuilder& t);

    void ShowUp();
    void Close();
    /// 100 coins and a click; the panel stays open.
    void AddCoin();

    void OnCreated() override;
    void OnFirstFrame() override;
};

}  // namespace game
