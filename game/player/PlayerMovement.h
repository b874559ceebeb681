#pragma once

#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/anim/Animator.h"
#include "engine/assets/AssetRefs.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Behaviour.h"
#include "engine/core/ObjectTemplate.h"
#include "engine/core/Ref.h"
#include "engine/core/Sequence.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/Collider.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/ParticleEffect.h"
#include "engine/render/SkinLibrary.h"
#include "engine/render/SpriteRenderer.h"

namespace game {

class AttackPlayerState;
class CameraShake;
class DashPlayerState;
class IdlePlayerState;
class JumpPlayerState;
class MovePlayerState;
class PlayerAirState;
class PlayerGroundedState;
class PlayerStateManager;
class SoundManager;
class WallSlidePlayerState;

/// The player character: tuning, sensing, movement primitives, effects, health and
/// respawn, and the owner of the player state machine, which it ticks every frame
/// and every physics step. Enemies and hazards hurt the player only through
/// Damage, StopTime and the push-back operations.
///
/// Units: world units (1 tile), seconds, units per second for velocities.
class PlayerMovement : public engine::Behaviour {
public:
    PlayerMovement();
    ~PlayerMovement() override;

    // ---- respawn point and sounds ----
    /// Where the player respawns (x, y); checkpoints write it.
    glm::vec2 checkpointPos{0.0f, 0.0f};
    /// Hurt sound.
    engine::AudioClip damage;
    /// Swing sounds of combo steps 0 and 1.
    engine::AudioClip attack1;
    engine::AudioClip attack2;
    engine::AudioClip dash;
    /// Footstep sound of Dust().
    engine::AudioClip walk;

    // ---- health ----
    float maxhealth = 100.0f;
    /// Current health; may go below 0. Others read and write it directly; any value
    /// above maxhealth is cut back on the next frame. Not level data.
    float health = 100.0f;

    // ---- movement effects ----
    /// Footstep dust puff (carries a ParticleEffect).
    engine::Prefab dustPrefabfx;
    /// Dust trail on the player, played while running and dashing.
    engine::Ref<engine::ParticleEffect> moveDustvfx;
    /// Puff spawned at take-off and landing.
    engine::Prefab JumpEfect;
    /// The character's sprite renderer (found when created).
    engine::Ref<engine::SpriteRenderer> sr;
    /// One after-image of the dash ghost trail.
    engine::Prefab dashPrefab;
    /// How long the ghost trail may last after a dash starts, scaled s.
    float ghostkabtak = 0.3f;
    /// The ghost trail is on.
    bool ghostbano = false;
    /// Time left for the ghost trail, scaled s; keeps running below 0.
    float ghostTimer = 0.0f;
    /// Delay from a trail frame to the spawn of its after-image, scaled s.
    float ghostInterva = 0.05f;

    // ---- hit-stop ----
    /// Rate at which the time scale recovers, per scaled second.
    float timeRestoreSpeed = 2.0f;
    /// How long the time scale is held, real s.
    float hitDelay = 0.1f;
    /// Time scale while held (must be above 0).
    float stopTimefor = 0.05f;
    /// The time scale is recovering.
    bool restoreTime = false;
    /// Hit effects spawned by Damage (each carries a ParticleEffect).
    engine::Prefab HitPrefab;
    engine::Prefab HitPrefab1;

    // ---- attack hit circle (read by AnimationTriggerScript) ----
    /// Radius of the blow's hit circle, units.
    float circleradius = 0.6f;
    /// Marker object at the centre of the hit circle.
    engine::Ref<engine::GameObject> attackposition;

    // ---- push-back ----
    /// Push-back is active: the frame tick is frozen after the hit-stop step.
    bool pushback = false;
    /// Push-back duration, scaled s.
    float pushbacktime = 0.2f;
    /// Push-back velocity (x along the source's facing), units/s.
    glm::vec2 pushbackPos{5.0f, 3.0f};
    /// Position of the last respawn (x, y).
    glm::vec2 m_Position{0.0f, 0.0f};

    // ---- attack and skins ----
    /// Attack lunge velocity per combo step, units/s (x scaled by `horizontal`).
    std::vector<glm::vec2> playerMove{{0.0f, 0.0f}, {0.0f, 0.0f}};
    /// One skin atlas per skin index (GlobalDbValue::Global_Skin).
    std::vector<engine::AtlasRef> asset;
    /// The sprite skin library that takes the skin.
    engine::Ref<engine::SkinLibrary> playerSkin;

    // ---- movement ----
    /// Horizontal input (-1, 0, 1), copied from InputController every frame.
    float horizontal = 0.0f;
    /// Run factor: run velocity = horizontal × speed × physics step (units/s); also
    /// the base of the dash speed (× dashpower × frame time).
    float speed = 200.0f;
    /// Vertical velocity of a jump, units/s.
    float jumpingPower = 16.0f;
    bool isFacingRight = true;
    /// +1 facing right, -1 facing left.
    float facingDir = 1.0f;
    /// Horizontal velocity in the air per unit of `horizontal`, units/s.
    float airmove = 1.0f;
    /// The attack's animation trigger arrived.
    bool trigger = false;
    engine::Ref<engine::RigidBody> rb;
    engine::Ref<engine::Collider> coll;
    /// Marker at the centre of the ground and platform probe.
    engine::Ref<engine::GameObject> groundCheck;
    /// Radius of the ground probe, units.
    float groundCheckDistance = 0.2f;
    /// Marker at the origin of the wall probe.
    engine::Ref<engine::GameObject> wallCheck;
    /// Length of the wall probe, units.
    float wallCheckDistance = 0.3f;
    /// Layers that count as ground and as wall.
    engine::LayerMask groundLayer;
    /// Layers that count as platform.
    engine::LayerMask platformLayer;
    /// Divides the vertical velocity every frame of a wall slide (not 0).
    float wallSpeed = 2.0f;
    /// The character's animation controller (found when created).
    engine::Ref<engine::Animator> animator;

    // ---- the state machine (created with the behaviour, never replaced) ----
    std::unique_ptr<PlayerStateManager> playerStateManager;
    std::unique_ptr<PlayerGroundedState> playerGroundedState;
    std::unique_ptr<MovePlayerState> movePlayerState;
    std::unique_ptr<IdlePlayerState> idlePlayerState;
    std::unique_ptr<JumpPlayerState> jumpPlayerState;
    std::unique_ptr<PlayerAirState> airPlayerState;
    std::unique_ptr<DashPlayerState> dashPlayerState;
    std::unique_ptr<WallSlidePlayerState> wallSlidePlayerState;
    std::unique_ptr<AttackPlayerState> attackPlayerState;

    /// The camera shaker jolted by dashes and hits.
    engine::Ref<CameraShake> cameraShakeobj;

    // ---- dash and attack timing (countdowns keep running below 0) ----
    /// Time left of the current dash, scaled s.
    float dashTime = 0.0f;
    /// Time left of the dash cool-down, scaled s.
    float cooldown = 0.0f;
    /// Dash duration, scaled s.
    float dashTimerSet = 0.25f;
    /// Dash speed factor (see speed).
    float dashpower = 2.0f;
    /// Dash cool-down, scaled s.
    float dashcoolDownTime = 0.8f;
    /// Time left of the attack cool-down, scaled s.
    float attackCoolDown = 0.0f;
    /// An attack holds the state machine.
    bool Busy = false;

    // Declared by the character record; nothing reads them.
    int skinNumber = 0;
    glm::vec2 wallJumpForce{0.0f, 0.0f};
    float second = 0.0f;

    static void Describe(engine::TypeBuilder& t);

    // ---- sensing ----
    bool IsGrounded() const;
    bool IsPlatform() const;
    /// A ground-layer collider straight ahead (in the facing direction).
    bool IsWall() const;

    // ---- movement primitives ----
    void Flip();
    void SetVelocity();
    void SetZeroVelocity();
    void Jump();
    void Dash();
    void GhostBanao();
    void GhostInterval();
    void DustEffect();
    void Dust();
    /// Flushes the settings store and loads "MainMenu".
    void QuitApp();
    void ChangeSkinPlayer();
    /// Forwards the animation event to the current state.
    void AnimationTrigger();

    // ---- damage, push-back, hit-stop, death ----
    /// One hit of 10 health: sound, hit effects, shake, death check.
    void Damage();
    /// Starts a hit-stop: time scale stopTimefor for hitDelay real s, then recovery.
    void StopTime();
    /// Knocks the player the way `source` faces (anything with a float facingDir,
    /// normally an Enemy). The push-back runs on the player itself, so it always
    /// ends even if the source goes away; the returned id names that sequence.
    template <class Source>
    engine::SequenceId PushBack(const Source& source) {
        return StartPushBack(source.facingDir);
    }
    /// The same for a platform weapon (a DangerParent).
    template <class Source>
    engine::SequenceId DangerPushBack(const Source& source) {
        return StartPushBack(source.facingDir);
    }
    /// Starts the "PushBack" sequence on the player with the source's facing (+1/-1).
    engine::SequenceId StartPushBack(float sourceFacingDir);
    /// Puts the player back at the checkpoint with full health and the stored skin.
    void Respawn();

    // ---- timed sequences ----
    /// "ChangeState": one frame later, back to idle (the attack's exit).
    engine::Sequence ChangeState();
    /// "ChangeStateEnum": holds Busy for `seconds` scaled s.
    engine::Sequence ChangeStateEnum(float seconds);
    /// "HandleDeath": instant death on touching an enemy body.
    engine::Sequence HandleDeath();
    /// "PushBack": sets pushback, throws the player, clears it pushbacktime later.
    engine::Sequence PushBackSequence(float sourceFacingDir);
    /// "StopRestoreTime": ends the hold phase of the hit-stop.
    engine::Sequence StopRestoreTime();

    void OnCreated() override;
    void OnFirstFrame() override;
    void OnFrame() override;
    void OnPhysicsStep() override;
    /// A solid body on the layer "Enemy" touching the player kills it at once.
    void OnCollided(const engine::Contact& contact) override;
    void OnDisabled() override;

    /// Puts the object and its body at (x, y, 0), world units.
    void MoveTo(glm::vec2 position);

private:
    /// Frame time now: the last frame's scaled length, or the fixed step inside
    /// physics hooks, s.
    float FrameTime() const;
    /// The sound manager's click (jump and landing), or no clip.
    engine::AudioClip SharedClick() const;
    /// The skin atlas of the stored skin index goes to playerSkin.
    void ApplySkin();
    void ShowGameOver();
    void SpawnHitEffect(const engine::Prefab& prefab);
    void SpawnJumpPuff();
    void ShakeCamera();
    /// One frame of hit-stop recovery.
    void RecoverTimeScale();
    /// A "HandleDeath" sequence is in its freeze: the dead hero hangs where it died.
    bool DeathFreezeRunning() const;

    engine::Ref<SoundManager> soundManager;
    engine::SequenceId stopRestoreTime_;
};

}  // namespace game
