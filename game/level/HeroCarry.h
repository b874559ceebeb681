#pragma once

#include "engine/scene/SceneWatcher.h"

namespace engine {
class World;
}

namespace game {

/// What a designer's live reload of a level keeps of the running game: the hero's
/// place (world units) and health. Coins and lives live in the settings store, which
/// a reload leaves as it is.
engine::SceneWatcher::Carry HeroCarry(engine::World& world);

}  // namespace game
