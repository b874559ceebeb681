#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"
#include "game/persistence/GameEvent.h"

namespace game {

/// The world's hub for three game happenings: the player's death, a coin
/// collected (with the coin's transform) and a skin change. The first hub created
/// wins and survives scene loads; later ones remove themselves.
class GameEventsManager : public engine::Behaviour {
public:
    /// The live hub of `world`, or null.
    static const engine::Ref<GameEventsManager>& instance(engine::Services& world);

    GameEvent<> onPlayerDeath;
    GameEvent<engine::Transform&> onCoinCollected;
    GameEvent<> onSkinChange;

    void PlayerDeath() { onPlayerDeath.Raise(); }
    void CoinCollected(engine::Transform& coin) { onCoinCollected.Raise(coin); }
    void SkinChange() { onSkinChange.Raise(); }

    void OnCreated() override;

    static void Describe(engine::TypeBuilder& t);
};

}  // namespace game
