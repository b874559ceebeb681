/*
 * Runs one melee attack per entry and carries a short combo across entries. Enter picks the combo
 * step, sets the lunge and passes the step to the animator; once AnimationTrigger has set
 * player.trigger, Update starts a sequence with the clip length found on entry, and when the
 * player is not Busy it hands over to idle or air. comboCounter and lastTimeAttack outlive the
 * visit, so what Exit writes decides where the next Enter starts.
 */
#include "game/player/states/AttackPlayerState.h"

#include <cstddef>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "game/player/PlayerMovement.h"
#include "game/player/states/IdlePlayerState.h"
#include "game/player/states/PlayerAirState.h"
#include "game/player/states/PlayerStateManager.h"
#include "game/sound/SoundManager.h"

namespace game {

bool AttackPlayerState::IsAttackClip(const std::string& name) {
    return name == "Attack" || name == "Attack1" || name == "Attack2" || name == "Attack3" || name == "Attack4";
}

float AttackPlayerState::Now() const {
    const engine::Time* time = player.Svc().time;
    // Without a clock the time stays 0, so the combo window never runs out.
    return time ? static_cast<float>(time->GameTime()) : 0.0f;
}

void AttackPlayerState::Enter() {
    // The clips playing now, before the animator has reacted to this attack.
    const engine::Animator* animator = player.animator.Get();
    clipInfo = animator ? animator->CurrentClips() : std::vector<engine::AnimatorClipInfo>{};
    for (const engine::AnimatorClipInfo& clip : clipInfo)
        if (IsAttackClip(clip.name)) {
            attackAnimationLength = clip.length;
            break;
        }

    player.StartSequence(player.ChangeState(), "ChangeState");

    // With attackCount 1 the steps go 0, 1: the second full exit leaves 2, which wraps to 0 here.
    // After an attack that ended at 10 s, an entry at 11.9 s continues the combo and one at 12 s
    // restarts it.
    if (Now() >= lastTimeAttack + comboWindow || comboCounter > attackCount) comboCounter = 0;

    // The lunge of this step goes forward only while a direction is held.
    const std::size_t step = static_cast<std::size_t>(comboCounter);
    glm::vec2 lunge{0.0f, 0.0f};
    if (step < player.playerMove.size())
        lunge = player.playerMove[step];
    else if (engine::Log* log = player.Svc().log)
        log->Error("PlayerMovement on \"" + player.Object().Name() + "\": playerMove has no lunge for combo step " +
                   std::to_string(comboCounter) + "; the attack does not lunge");
    SetBodyVelocity({lunge.x * player.horizontal, lunge.y});

    // Cleared so that an event from an earlier attack cannot count for this one.
    player.trigger = false;
    SetAnimInteger("ComboCounter", comboCounter);
    SetAnimBool(true);
}

void AttackPlayerState::Update() {
    if (comboCounter == 0)
        SoundManager::PlaySfx(player.Svc(), player.attack1);
    else if (comboCounter == 1)
        SoundManager::PlaySfx(player.Svc(), player.attack2);

    player.SetZeroVelocity();
    if (player.trigger) player.StartSequence(player.ChangeStateEnum(attackAnimationLength), "ChangeStateEnum");
    if (player.Busy) return;

    if (player.IsGrounded())
        stateManager.ChangeState(*player.idlePlayerState);
    else
        stateManager.ChangeState(*player.airPlayerState);
}

void AttackPlayerState::Exit() {
    player.StopSequences("ChangeState");
    // Held before the clip's event came: the attack is not over yet.
    if (player.Busy && !player.trigger) return;
    SetAnimBool(false);
    comboCounter += 1;
    lastTimeAttack = Now();
    player.attackCoolDown = kAttackCoolDown;
}

void AttackPlayerState::AnimationTrigger() { player.trigger = true; }

}  // namespace game
