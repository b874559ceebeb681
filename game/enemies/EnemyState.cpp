/*
 * Supplies the steps that concrete states build on: Enter and Exit bracket a visit by raising and
 * lowering one animation bool, Update runs the countdown, and AnimationTrigger raises a flag that
 * stays up until the next Enter.
 */
#include "game/enemies/EnemyState.h"

#include <utility>

#include "engine/anim/Animator.h"
#include "game/enemies/Enemy.h"

namespace game {

EnemyState::EnemyState(EnemyStateMachine& enemystateMachine, Enemy& enemyBase, std::string animBoolName)
    : enemystateMachine(&enemystateMachine), enemyBase(&enemyBase), animBoolName(std::move(animBoolName)) {}

void EnemyState::SetAnimBool(bool value) const {
    // Without an animator the state still runs; only the bool is skipped.
    if (engine::Animator* anim = enemyBase->animator.Get()) anim->SetBool(animBoolName, value);
}

void EnemyState::Enter() {
    triggerCalled = false;
    SetAnimBool(true);
}

void EnemyState::Exit() { SetAnimBool(false); }

void EnemyState::Update() { stateTimer -= enemyBase->FrameTime(); }

void EnemyState::AnimationTrigger() { triggerCalled = true; }

}  // namespace game
