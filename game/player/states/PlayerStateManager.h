#pragma once

namespace game {

class PlayerStates;

/// Holds the player's current state and switches states: exit the old, enter the
/// new, at once and inside the caller.
class PlayerStateManager {
public:
    /// The current state; null until IntitializeState.
    PlayerStates* _currentState = nullptr;

    /// Makes `state` current and enters it (no exit runs).
    void IntitializeState(PlayerStates& state);
    /// Exits the current state, makes `newState` current and enters it, even when
    /// it is the current state already.
    void ChangeState(PlayerStates& newState);

    PlayerStates* CurrentState() const { return _currentState; }
};

}  // namespace game
