#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/TypeRegistry.h"

namespace game {

/// A marker that level data places on kill areas; it does nothing by itself.
class Deadzone : public engine::Behaviour {
public:
    static void Describe(engine::TypeBuilder& t);
};

}  // namespace game
