#include "game/player/states/PlayerStateManager.h"

#include "game/player/states/PlayerStates.h"

namespace game {

void PlayerStateManager::IntitializeState(PlayerStates& state) {
    _currentState = &state;
    state.Enter();
}

void PlayerStateManager::ChangeState(PlayerStates& newState) {
    // Before the first frame there is nothing to leave.
    if (_currentState) _currentState->Exit();
    _currentState = &newState;
    newState.Enter();
}

}  // namespace game
