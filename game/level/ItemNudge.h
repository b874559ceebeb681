#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/ObjectTemplate.h"
#include "engine/core/Sequence.h"
#include "engine/core/TypeRegistry.h"

namespace game {

/// A plant or item that wobbles when something passes through it and puffs
/// particles when the player hits it. The wobble turns the item's first child, so
/// the trigger area itself stays put; contacts during a wobble are ignored.
class ItemNudge : public engine::Behaviour {
public:
    /// Pause after each wobble step, scaled s (read once, when created).
    float time = 0.0f;
    /// Angle of one wobble step, degrees (positive = anticlockwise).
    float rotation = 0.0f;
    /// Particles spawned when the item is hit.
    engine::Prefab daParticle;
    /// A wobble is running.
    bool isAnimating = false;
    /// The wait after each step, made once when created and reused.
    engine::WaitSeconds pause{0.0};

    static void Describe(engine::TypeBuilder& t);

    /// A blow of the player's attack: a puff, the item itself unharmed.
    void Damage();
    /// The wobbles: four steps one way, five back, one forward again (ending where
    /// they began); `sign` +1 starts anticlockwise, -1 clockwise.
    engine::Sequence Wobble(float sign);

    void OnCreated() override;
    void OnDisabled() override;
    void OnTriggerEntered(engine::Collider& other) override;
    void OnTriggerLeft(engine::Collider& other) override;

private:
    void StartWobble(float sign);
    void Turn(float degrees);

    /// The first child's angle when the running wobble began, degrees.
    float restAngle_ = 0.0f;
};

}  // namespace game
