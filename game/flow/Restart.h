#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/TypeRegistry.h"

namespace game {

/// A control that wipes all stored progress (coins, lives, level index, skin,
/// cutscene flag, coin marks, unlocks) and loads nothing.
class Restart : public engine::Behaviour {
public:
    static void Describe(engine::TypeBuilder& t);

    /// Deletes every key of the settings store.
    void RestartGame();
};

}  // namespace game
