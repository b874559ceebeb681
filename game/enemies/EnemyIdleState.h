#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/TypeRegistry.h"

namespace game {

/// A marker behaviour that enemy scene objects may carry; it does nothing.
class EnemyIdleState : public engine::Behaviour {
public:
    static void Describe(engine::TypeBuilder& t);
};

}  // namespace game
