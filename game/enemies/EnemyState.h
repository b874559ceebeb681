#pragma once

#include <string>

namespace game {

class Enemy;
class EnemyStateMachine;

/// One state of a ground enemy's state machine: made once with its enemy and
/// reused on every visit, so its countdown keeps its value between visits unless
/// Enter sets it. Concrete states call these versions first.
class EnemyState {
public:
    EnemyState(EnemyStateMachine& enemystateMachine, Enemy& enemyBase, std::string animBoolName);
    virtual ~EnemyState() = default;
    EnemyState(const EnemyState&) = delete;
    EnemyState& operator=(const EnemyState&) = delete;

    /// Clears triggerCalled and switches this state's animation bool on.
    virtual void Enter();
    /// Switches this state's animation bool off.
    virtual void Exit();
    /// Counts stateTimer down by the frame's scaled duration.
    virtual void Update();
    /// Sets triggerCalled.
    virtual void AnimationTrigger();

    EnemyStateMachine* enemystateMachine;
    Enemy* enemyBase;
    /// The animation controller's bool parameter that is true while this state is current.
    std::string animBoolName;
    bool triggerCalled = false;
    /// The state's own countdown, scaled s; keeps running below 0.
    float stateTimer = 0.0f;

private:
    void SetAnimBool(bool value) const;
};

}  // namespace game
