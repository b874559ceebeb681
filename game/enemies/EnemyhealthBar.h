#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"

namespace game {

class Enemy;

/// An enemy's health bar: scales its fill horizontally to the enemy's share of
/// full health, never below empty. It only reads the enemy. The bar keeps itself
/// level with the world, so it empties towards the same side whichever way its
/// enemy faces (an enemy turns by a half turn, which would mirror a child bar).
class EnemyhealthBar : public engine::Behaviour {
public:
    /// The bar's fill object, scaled along x.
    engine::Ref<engine::GameObject> health;
    engine::Ref<Enemy> enemy;

    static void Describe(engine::TypeBuilder& t);

    void OnFrame() override;
    /// After every turn of the frame (animation events included), undoes the enemy's.
    void OnLateFrame() override;

    /// The fill's x scale: health / maxHealth, at least 0 (0 when maxHealth is not
    /// positive); no upper bound.
    static float FillOf(float health, float maxHealth);
};

}  // namespace game
