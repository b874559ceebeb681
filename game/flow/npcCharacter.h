#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/TypeRegistry.h"

namespace game {

/// A non-player character that opens the level's dialogue panel while the player
/// stands in its trigger area.
class npcCharacter : public engine::Behaviour {
public:
    static void Describe(engine::TypeBuilder& t);

    void OnTriggerEntered(engine::Collider& other) override;
    void OnTriggerLeft(engine::Collider& other) override;
};

}  // namespace game
