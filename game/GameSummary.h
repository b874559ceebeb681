#pragma once

#include <nlohmann/json.hpp>

namespace engine {
class World;
}

namespace game {

/// The state of a run as the headless summary reports it: scene, player (or null),
/// lives, coins, level index, the progress notice on screen (null when there is none)
/// and log counts.
nlohmann::ordered_json DescribeRun(engine::World& world);

}  // namespace game
