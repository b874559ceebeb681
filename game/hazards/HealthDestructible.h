#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"

namespace game {

class Destructible;

/// Shows a destructible's health as a bar: the fill object's width follows the
/// share of health left (never below zero).
class HealthDestructible : public engine::Behaviour {
public:
    /// The bar's fill object; its local x scale is the share of health.
    engine::Ref<engine::GameObject> health;
    engine::Ref<Destructible> enemy;

    static void Describe(engine::TypeBuilder& t);

    void OnFrame() override;
};

}  // namespace game
