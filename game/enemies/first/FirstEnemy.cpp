/*
 * Sets up the brawler's state machine and runs it. OnCreated builds the machine and its states,
 * OnFirstFrame enters the air state, and OnFrame then updates the current state, which decides
 * itself when to hand over.
 */
#include "game/enemies/first/FirstEnemy.h"

#include "game/enemies/first/FirstEnemGroundState.h"
#include "game/enemies/first/FirstEnemyAirState.h"
#include "game/enemies/first/FirstEnemyAttackState.h"
#include "game/enemies/first/FirstEnemyChargeState.h"
#include "game/enemies/first/FirstEnemyIdleState.h"
#include "game/enemies/first/FirstEnemyPetrolState.h"

namespace game {

FirstEnemy::FirstEnemy() = default;
// Defaulted here rather than in the header because unique_ptr needs the complete state types to
// delete them.
FirstEnemy::~FirstEnemy() = default;

void FirstEnemy::Describe(engine::TypeBuilder& t) { Enemy::Describe(t); }

void FirstEnemy::OnCreated() {
    Enemy::OnCreated();
    // Made before the states, since each one keeps a pointer to this machine and to the enemy.
    enemyStatemachine = std::make_unique<EnemyStateMachine>();
    EnemyStateMachine& m = *enemyStatemachine;
    firstEnemyIdleState = std::make_unique<FirstEnemyIdleState>(m, *this, "Idle", *this);
    firstEnemyPetrolState = std::make_unique<FirstEnemyPetrolState>(m, *this, "Petrol", *this);
    firstEnemGroundState = std::make_unique<FirstEnemGroundState>(m, *this, "Idle", *this);
    firstEnemyAirState = std::make_unique<FirstEnemyAirState>(m, *this, "Idle", *this);
    firstEnemyChargeState = std::make_unique<FirstEnemyChargeState>(m, *this, "Charge", *this);
    firstEnemyAttackState = std::make_unique<FirstEnemyAttackState>(m, *this, "Attack", *this);
}

void FirstEnemy::OnFirstFrame() {
    health = maxHealth;
    enemyStatemachine->InitializeState(*firstEnemyAirState);
}

void FirstEnemy::OnFrame() {
    // The whole update is skipped, so the current state's countdown stands still too and resumes
    // after the knock-back.
    if (pushback) return;
    if (EnemyState* state = enemyStatemachine->_currentState) state->Update();
}

}  // namespace game
