#pragma once

namespace game {

class EnemyState;

/// Holds a ground enemy's current state and changes it by exiting the old state
/// and entering the new one.
class EnemyStateMachine {
public:
    /// The state whose update the enemy runs each frame; null until InitializeState.
    EnemyState* _currentState = nullptr;

    /// Makes `state` current and enters it.
    void InitializeState(EnemyState& state);
    /// Exits the current state, then enters `newstate`; changing to the current
    /// state exits and enters it again.
    void ChangeState(EnemyState& newstate);
};

}  // namespace game
