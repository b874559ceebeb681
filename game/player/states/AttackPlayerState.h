#pragma once

#include <vector>

#include "engine/anim/Animator.h"
#include "game/player/states/PlayerStates.h"

namespace game {

/// The melee attack and its two-step combo. The state starts the attack clip
/// through its parameter; the clip's first-frame event (AnimationTrigger) can hold
/// the machine Busy for the clip's length. Parameter "Attack".
class AttackPlayerState : public PlayerStates {
public:
    using PlayerStates::PlayerStates;

    /// Combo step of the next or current attack.
    int comboCounter = 0;
    /// Scaled game time at which the last attack ended, s.
    float lastTimeAttack = 0.0f;
    /// How long after an attack's end the next one continues the combo, s.
    const float comboWindow = 2.0f;
    /// Highest combo step; a counter above it starts the combo over.
    const int attackCount = 1;
    /// The animator's clips on its first layer at the last entry.
    std::vector<engine::AnimatorClipInfo> clipInfo;
    /// Length of the attack clip found at the last entry, s.
    float attackAnimationLength = 0.0f;

    /// Attack cool-down set on a full exit, s (only the touch attack waits for it).
    static constexpr float kAttackCoolDown = 0.2974066f;

    void Enter() override;
    void Exit() override;
    void Update() override;
    void AnimationTrigger() override;

private:
    static bool IsAttackClip(const std::string& name);
    float Now() const;
};

}  // namespace game
