/*
 * Switches between states it does not own, so each state must outlive its time as the current one.
 */
#include "game/enemies/EnemyStateMachine.h"

#include "game/enemies/EnemyState.h"

namespace game {

void EnemyStateMachine::InitializeState(EnemyState& state) {
    _currentState = &state;
    state.Enter();
}

void EnemyStateMachine::ChangeState(EnemyState& newstate) {
    if (_currentState) _currentState->Exit();
    // Set before Enter runs, so a state change made inside Enter would exit the right state.
    _currentState = &newstate;
    newstate.Enter();
}

}  // namespace game
