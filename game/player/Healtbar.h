#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"

namespace game {

class PlayerMovement;

/// The in-game health bar: scales its fill horizontally to the player's share of
/// full health, never below empty.
class Healtbar : public engine::Behaviour {
public:
    /// The bar's fill object, scaled along x.
    engine::Ref<engine::GameObject> health;
    /// The scene's player, found on the first frame.
    engine::Ref<PlayerMovement> player;

    static void Describe(engine::TypeBuilder& t);

    void OnFirstFrame() override;
    void OnFrame() override;

    /// The fill's x scale for a health value: health / maxhealth, at least 0 (0 when
    /// maxhealth is not positive).
    static float FillOf(float health, float maxhealth);
};

}  // namespace game
