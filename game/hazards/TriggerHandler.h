#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/TypeRegistry.h"

namespace game {

/// A marker kept with the breakable objects' scene data; it has no fields and does
/// nothing.
class TriggerHandler : public engine::Behaviour {
public:
    static void Describe(engine::TypeBuilder& t);
};

}  // namespace game
