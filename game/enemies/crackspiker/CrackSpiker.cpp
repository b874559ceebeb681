/*
 * Builds the spiked walker's machine and states and drives them frame by frame. OnCreated must
 * come first, because OnFirstFrame enters the air state and OnFrame updates whichever state is
 * current. From there the states choose their own successors: air, ground, idle, walk, attack, and
 * back to idle.
 */
#include "game/enemies/crackspiker/CrackSpiker.h"

#include "game/enemies/crackspiker/CrackSpikerAirState.h"
#include "game/enemies/crackspiker/CrackSpikerAttackState.h"
#include "game/enemies/crackspiker/CrackSpikerGroundState.h"
#include "game/enemies/crackspiker/CrackSpikerIdleState.h"
#include "game/enemies/crackspiker/CrackSpikerPetrolState.h"

namespace game {

CrackSpiker::CrackSpiker() = default;
// Defined here, where the state types are complete, because unique_ptr cannot delete a type that
// is only forward-declared.
CrackSpiker::~CrackSpiker() = default;

void CrackSpiker::Describe(engine::TypeBuilder& t) { Enemy::Describe(t); }

void CrackSpiker::OnCreated() {
    Enemy::OnCreated();
    enemyStatemachine = std::make_unique<EnemyStateMachine>();
    EnemyStateMachine& m = *enemyStatemachine;
    crackSpikerIdleState = std::make_unique<CrackSpikerIdleState>(m, *this, "Idle", *this);
    crackSpikerGroundState = std::make_unique<CrackSpikerGroundState>(m, *this, "Idle", *this);
    crackSpikerPetrolState = std::make_unique<CrackSpikerPetrolState>(m, *this, "Petrol", *this);
    // Three states share the "Idle" bool; a change between them clears it and sets it again, so it
    // ends up true.
    crackSpikerAirState = std::make_unique<CrackSpikerAirState>(m, *this, "Idle", *this);
    crackSpikerAttackState = std::make_unique<CrackSpikerAttackState>(m, *this, "Attack", *this);
}

void CrackSpiker::OnFirstFrame() {
    health = maxHealth;
    enemyStatemachine->InitializeState(*crackSpikerAirState);
}

void CrackSpiker::OnFrame() {
    if (pushback) return;
    if (EnemyState* state = enemyStatemachine->_currentState) state->Update();
}

}  // namespace game
