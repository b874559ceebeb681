#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/TypeRegistry.h"

namespace game {

/// A second behaviour of the player's object with no fields and no work of its own.
class Player : public engine::Behaviour {
public:
    static void Describe(engine::TypeBuilder&) {}
};

}  // namespace game
