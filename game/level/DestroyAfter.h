#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/TypeRegistry.h"

namespace game {

/// Removes its object a fixed time after it is created (short-lived effects).
class DestroyAfter : public engine::Behaviour {
public:
    /// Lifetime, scaled s.
    float destryTime = 2.0f;

    static void Describe(engine::TypeBuilder& t);

    void OnCreated() override;
};

}  // namespace game
