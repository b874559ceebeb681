#pragma once

#include "engine/core/ObjectTemplate.h"
#include "engine/core/Sequence.h"

namespace engine { class Behaviour; }

namespace game {

/// The disappearance of a broken thing (the "Deactiveteself" sequence of a Destructible
/// and of its Targets): waits `delay` scaled s, shows `burst` half a unit above the
/// object for `burstLife` scaled s, and switches the object off. Runs on `self`, which
/// owns both the sequence and `burst`.
engine::Sequence VanishInBurst(engine::Behaviour& self, float delay, const engine::Prefab& burst, double burstLife);

}  // namespace game
