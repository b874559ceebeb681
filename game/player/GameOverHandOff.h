#pragma once

namespace engine {
class Behaviour;
}

namespace game {

/// Opens the level's game-over panel: calls the operation "GameOverPanel" of the
/// newest live "MenuManager" in the caller's scene, through the type registry, so
/// the player does not depend on the menu code. Logs a warning when the scene has
/// no menu manager.
class GameOverHandOff {
public:
    static void Show(engine::Behaviour& caller);
};

}  // namespace game
