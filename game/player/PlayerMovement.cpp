#include "game/player/PlayerMovement.h"

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/physics/Contact.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/SceneManager.h"
#include "engine/store/SettingsStore.h"
#include "game/flow/MenuManager.h"
#include "game/level/EffectLifetime.h"
#include "game/persistence/GlobalDbValue.h"
#include "game/player/CameraShake.h"
#include "game/player/InputController.h"
#include "game/player/states/AttackPlayerState.h"
#include "game/player/states/DashPlayerState.h"
#include "game/player/states/IdlePlayerState.h"
#include "game/player/states/JumpPlayerState.h"
#include "game/player/states/MovePlayerState.h"
#include "game/player/states/PlayerAirState.h"
#include "game/player/states/PlayerGroundedState.h"
#include "game/player/states/PlayerStateManager.h"
#include "game/player/states/WallSlidePlayerState.h"
#include "game/sound/SoundManager.h"

namespace game {

namespace {

// Health one hit of Damage() takes.
constexpr float kHitDamage = 10.0f;
// Where the puffs, hit effects and after-images appear above the player's origin, units.
constexpr float kJumpPuffHeight = 0.25f;
constexpr float kHitEffectHeight = 0.5f;
constexpr float kGhostHeight = 0.6f;
// How long an after-image of the ghost trail stays, scaled s.
constexpr double kGhostLife = 0.3;
// Horizontal take-off speed of a jump per unit of input, units/s.
constexpr float kJumpHorizontalSpeed = 10.0f;
// How long the death freeze lasts before the life is taken, scaled s.
constexpr double kDeathFreeze = 0.4;

}  // namespace

// Defined here rather than in the header because the unique_ptr members point to state classes
// that are only forward-declared there; destroying them needs the full types included above.
PlayerMovement::PlayerMovement() = default;
PlayerMovement::~PlayerMovement() = default;

// Registers the fields and operations under string names. The names are looked up as text, so
// their spelling has to stay in step with the data that uses them. Health is left out on purpose
// of the field list: OnFirstFrame fills it from maxhealth.
void PlayerMovement::Describe(engine::TypeBuilder& t) {
    t.Field("checkpointPos", &PlayerMovement::checkpointPos);
    t.Field("damage", &PlayerMovement::damage);
    t.Field("attack1", &PlayerMovement::attack1);
    t.Field("attack2", &PlayerMovement::attack2);
    t.Field("dash", &PlayerMovement::dash);
    t.Field("walk", &PlayerMovement::walk);
    t.Field("maxhealth", &PlayerMovement::maxhealth);
    t.Field("dustPrefabfx", &PlayerMovement::dustPrefabfx);
    t.Field("moveDustvfx", &PlayerMovement::moveDustvfx);
    t.Field("JumpEfect", &PlayerMovement::JumpEfect);
    t.Field("sr", &PlayerMovement::sr);
    t.Field("dashPrefab", &PlayerMovement::dashPrefab);
    t.Field("ghostkabtak", &PlayerMovement::ghostkabtak);
    t.Field("ghostbano", &PlayerMovement::ghostbano);
    t.Field("ghostTimer", &PlayerMovement::ghostTimer);
    t.Field("ghostInterva", &PlayerMovement::ghostInterva);
    t.Field("timeRestoreSpeed", &PlayerMovement::timeRestoreSpeed);
    t.Field("hitDelay", &PlayerMovement::hitDelay);
    t.Field("stopTimefor", &PlayerMovement::stopTimefor);
    t.Field("restoreTime", &PlayerMovement::restoreTime);
    t.Field("HitPrefab", &PlayerMovement::HitPrefab);
    t.Field("HitPrefab1", &PlayerMovement::HitPrefab1);
    t.Field("circleradius", &PlayerMovement::circleradius);
    t.Field("attackposition", &PlayerMovement::attackposition);
    t.Field("pushback", &PlayerMovement::pushback);
    t.Field("pushbacktime", &PlayerMovement::pushbacktime);
    t.Field("pushbackPos", &PlayerMovement::pushbackPos);
    t.Field("m_Position", &PlayerMovement::m_Position);
    t.Field("playerMove", &PlayerMovement::playerMove);
    t.Field("asset", &PlayerMovement::asset);
    t.Field("playerSkin", &PlayerMovement::playerSkin);
    t.Field("horizontal", &PlayerMovement::horizontal);
    t.Field("speed", &PlayerMovement::speed);
    t.Field("jumpingPower", &PlayerMovement::jumpingPower);
    t.Field("isFacingRight", &PlayerMovement::isFacingRight);
    t.Field("facingDir", &PlayerMovement::facingDir);
    t.Field("airmove", &PlayerMovement::airmove);
    t.Field("trigger", &PlayerMovement::trigger);
    t.Field("rb", &PlayerMovement::rb);
    t.Field("coll", &PlayerMovement::coll);
    t.Field("groundCheck", &PlayerMovement::groundCheck);
    t.Field("groundCheckDistance", &PlayerMovement::groundCheckDistance);
    t.Field("wallCheck", &PlayerMovement::wallCheck);
    t.Field("wallCheckDistance", &PlayerMovement::wallCheckDistance);
    t.Field("groundLayer", &PlayerMovement::groundLayer);
    t.Field("platformLayer", &PlayerMovement::platformLayer);
    t.Field("wallSpeed", &PlayerMovement::wallSpeed);
    t.Field("animator", &PlayerMovement::animator);
    t.Field("cameraShakeobj", &PlayerMovement::cameraShakeobj);
    t.Field("dashTime", &PlayerMovement::dashTime);
    t.Field("cooldown", &PlayerMovement::cooldown);
    t.Field("dashTimerSet", &PlayerMovement::dashTimerSet);
    t.Field("dashpower", &PlayerMovement::dashpower);
    t.Field("dashcoolDownTime", &PlayerMovement::dashcoolDownTime);
    t.Field("attackCoolDown", &PlayerMovement::attackCoolDown);
    t.Field("Busy", &PlayerMovement::Busy);
    t.Field("skinNumber", &PlayerMovement::skinNumber);
    t.Field("wallJumpForce", &PlayerMovement::wallJumpForce);
    t.Field("second", &PlayerMovement::second);

    // What scene data may bind (animation events, buttons). AnimationTrigger is left
    // out: the forwarder on the animated object calls it, and binding it here too
    // would deliver one event twice when both sit on one object.
    t.Operation("Dust", &PlayerMovement::Dust);
    t.Operation("DustEffect", &PlayerMovement::DustEffect);
    t.Operation("QuitApp", &PlayerMovement::QuitApp);
    t.Operation("ChangeSkinPlayer", &PlayerMovement::ChangeSkinPlayer);
    t.Operation("Damage", &PlayerMovement::Damage);
    t.Operation("StopTime", &PlayerMovement::StopTime);
    t.Operation("Respawn", &PlayerMovement::Respawn);
}

// ---- lifecycle ----

void PlayerMovement::OnCreated() {
    // Both references are registered fields too, but the search through the children replaces
    // whatever they held before.
    sr.Reset(Object().GetInChildren<engine::SpriteRenderer>());
    animator.Reset(Object().GetInChildren<engine::Animator>());

    // The manager comes first because each state is constructed with a reference to it. It is also
    // declared before the states in the class, so it is destroyed after them and their references
    // do not dangle during teardown.
    playerStateManager = std::make_unique<PlayerStateManager>();
    PlayerStateManager& m = *playerStateManager;
    playerGroundedState = std::make_unique<PlayerGroundedState>(*this, m, "Fall");
    movePlayerState = std::make_unique<MovePlayerState>(*this, m, "Run");
    idlePlayerState = std::make_unique<IdlePlayerState>(*this, m, "Idle");
    jumpPlayerState = std::make_unique<JumpPlayerState>(*this, m, "Jump");
    airPlayerState = std::make_unique<PlayerAirState>(*this, m, "Jump");
    dashPlayerState = std::make_unique<DashPlayerState>(*this, m, "Dash");
    wallSlidePlayerState = std::make_unique<WallSlidePlayerState>(*this, m, "Slide");
    attackPlayerState = std::make_unique<AttackPlayerState>(*this, m, "Attack");
}

void PlayerMovement::OnFirstFrame() {
    soundManager.Reset(GetScene().FindBehaviour<SoundManager>());
    ghostbano = false;
    restoreTime = false;
    // Has to happen here and not in the member initialiser, so that a maxhealth set for this
    // object also becomes the starting health.
    health = maxhealth;
    playerStateManager->IntitializeState(*playerGroundedState);
    ApplySkin();
    if (engine::ParticleEffect* dust = moveDustvfx.Get()) dust->Stop();
    // Every level starts the player at the world origin.
    MoveTo({0.0f, 0.0f});
    // Overwrites any registered checkpoint value, so a death before a checkpoint is reached leads
    // back to the same origin.
    checkpointPos = {0.0f, 0.0f};
}

void PlayerMovement::OnFrame() {
    const float dt = FrameTime();
    if (health > maxhealth) health = maxhealth;
    ghostTimer -= dt;
    GhostBanao();
    if (restoreTime) RecoverTimeScale();
    // Push-back freezes the state, the input, the turning and the countdowns.
    if (pushback) return;
    if (PlayerStates* state = playerStateManager->CurrentState()) state->Update();
    // Read after the update, so the states see last frame's input.
    const InputController* input = InputController::Instance(Svc()).Get();
    horizontal = input ? input->input.x : 0.0f;
    Flip();
    dashTime -= dt;
    cooldown -= dt;
    attackCoolDown -= dt;
}

void PlayerMovement::OnPhysicsStep() {
    if (!playerStateManager) return;
    if (PlayerStates* state = playerStateManager->CurrentState()) state->PhysicsUpdate();
    // The states go on during the death freeze (their air control, a run, a dash
    // would carry the body off); whatever they asked of the body this step, it hangs.
    if (DeathFreezeRunning())
        if (engine::RigidBody* body = rb.Get()) body->SetVelocity({0.0f, 0.0f});
}

void PlayerMovement::OnCollided(const engine::Contact& contact) {
    if (!contact.collider) return;
    const engine::PhysicsWorld* physics = Svc().physics;
    if (!physics) return;
    const int enemyLayer = physics->GetLayers().NameToLayer("Enemy");
    // The layer of the body's object counts (a collider may sit on a child of it).
    const engine::RigidBody* body = contact.collider->AttachedBody();
    const engine::GameObject& toucher = body ? body->Object() : contact.collider->Object();
    // The index is tested for being non-negative first, so a project without an "Enemy" layer
    // cannot match by accident.
    if (enemyLayer >= 0 && toucher.Layer() == enemyLayer) StartSequence(HandleDeath(), "HandleDeath");
}

void PlayerMovement::OnDisabled() {
    // Deactivation stops this behaviour's sequences before they could clear their
    // flags; clear them here so the player is not frozen or held when it returns.
    if (IsSequenceRunning(stopRestoreTime_)) restoreTime = true;
    pushback = false;
    Busy = false;
}

// ---- sensing ----

bool PlayerMovement::IsGrounded() const {
    const engine::PhysicsWorld* physics = Svc().physics;
    const engine::GameObject* probe = groundCheck.Get();
    // Without a physics world or a probe marker the answer is false, so the player counts as
    // airborne. IsPlatform and IsWall answer the same way.
    if (!physics || !probe) return false;
    return physics->OverlapCircle(glm::vec2(probe->GetTransform().Position()), groundCheckDistance, groundLayer) !=
           nullptr;
}

bool PlayerMovement::IsPlatform() const {
    const engine::PhysicsWorld* physics = Svc().physics;
    const engine::GameObject* probe = groundCheck.Get();
    if (!physics || !probe) return false;
    return physics->OverlapCircle(glm::vec2(probe->GetTransform().Position()), groundCheckDistance, platformLayer) !=
           nullptr;
}

bool PlayerMovement::IsWall() const {
    const engine::PhysicsWorld* physics = Svc().physics;
    const engine::GameObject* probe = wallCheck.Get();
    if (!physics || !probe) return false;
    // The ray needs a unit direction, so facingDir is reduced to its sign and wallCheckDistance
    // alone sets the reach.
    const glm::vec2 direction{facingDir > 0.0f ? 1.0f : -1.0f, 0.0f};
    return physics->Raycast(glm::vec2(probe->GetTransform().Position()), direction, wallCheckDistance, groundLayer)
        .has_value();
}

// ---- movement primitives ----

void PlayerMovement::Flip() {
    // Acts only when the input points against the current facing; an input of 0 keeps the last
    // facing. Facing right with horizontal -1 gives isFacingRight false, facingDir -1 and a
    // negated x scale. The three must change together, since the wall probe, the dash and the
    // after-images read facingDir while the sprite follows the scale.
    if (!((isFacingRight && horizontal < 0.0f) || (!isFacingRight && horizontal > 0.0f))) return;
    isFacingRight = !isFacingRight;
    facingDir = -facingDir;
    // Mirrors the sprite, the probes and the hit point with the object.
    engine::Transform& t = GetTransform();
    glm::vec3 scale = t.LocalScale();
    scale.x = -scale.x;
    t.SetLocalScale(scale);
}

void PlayerMovement::SetVelocity() {
    // Keeps the vertical velocity so gravity and jumps are unaffected. The frame time is a factor
    // of the speed itself: with speed 200 and a step of 0.02 s the run velocity is 200 × 0.02 = 4
    // units/s, so changing the step changes the speed.
    if (engine::RigidBody* body = rb.Get())
        body->SetVelocity({horizontal * speed * FrameTime(), body->Velocity().y});
}

void PlayerMovement::SetZeroVelocity() {
    if (engine::RigidBody* body = rb.Get()) body->SetVelocity({0.0f, 0.0f});
}

void PlayerMovement::Jump() {
    SoundManager::PlaySfx(Svc(), SharedClick(), 1.0f);
    SpawnJumpPuff();
    if (engine::RigidBody* body = rb.Get()) body->SetVelocity({horizontal * kJumpHorizontalSpeed, jumpingPower});
}

void PlayerMovement::DustEffect() {
    SoundManager::PlaySfx(Svc(), SharedClick());
    SpawnJumpPuff();
}

void PlayerMovement::Dust() {
    SoundManager::PlayMusic(Svc(), walk, 0.2f);
    engine::GameObject* puff = GetScene().Instantiate(dustPrefabfx, GetTransform().Position(),
                                                      glm::quat(1.0f, 0.0f, 0.0f, 0.0f), &GetTransform());
    if (puff) GetScene().Destroy(*puff, EffectLifetime(*puff));
}

void PlayerMovement::Dash() {
    SoundManager::PlaySfx(Svc(), dash, 4.0f);
    // Set once, from this frame's time: the dash's speed depends on the frame rate.
    if (engine::RigidBody* body = rb.Get())
        body->SetVelocity({facingDir * speed * dashpower * FrameTime(), body->Velocity().y});
    ghostbano = true;
    ghostTimer = ghostkabtak;
    ShakeCamera();
}

// Called every frame, and each frame in which both timers are positive schedules one after-image,
// so ghostInterva is a delay and not a spacing. The shorter timer ends the trail: with ghostTimer
// 0.3 and dashTime 0.25 it stops after about 0.25 s. ghostTimer also bounds it during a push-back,
// when dashTime stands still.
void PlayerMovement::GhostBanao() {
    if (ghostTimer > 0.0f && dashTime > 0.0f)
        Schedule(ghostInterva, [this] { GhostInterval(); }, "GhostInterval");
    else
        ghostbano = false;
}

void PlayerMovement::GhostInterval() {
    // After-images that come due once the trail has ended are dropped.
    if (!ghostbano) return;
    const glm::vec3 p = GetTransform().Position();
    engine::GameObject* ghost =
        GetScene().Instantiate(dashPrefab, {p.x, p.y + kGhostHeight, 0.0f}, GetTransform().Rotation());
    if (!ghost) return;
    // The after-image is the pose the hero strikes now, in the skin the player chose,
    // not the picture the template was made with.
    const engine::SpriteRenderer* hero = sr.Get();
    if (engine::SpriteRenderer* image = ghost->GetInChildren<engine::SpriteRenderer>(); image && hero && hero->GetSprite())
        image->SetSprite(hero->GetSprite());
    engine::Transform& t = ghost->GetTransform();
    glm::vec3 scale = t.LocalScale();
    scale.x *= facingDir;
    t.SetLocalScale(scale);
    GetScene().Destroy(*ghost, kGhostLife);
}

void PlayerMovement::QuitApp() {
    // Flushed before the scene change is requested, so settings changed during play, such as the
    // life count, are handed on first.
    if (engine::SettingsStore* store = Svc().store) store->Flush();
    if (engine::SceneManager* scenes = Svc().scenes) scenes->LoadSceneAsync("MainMenu");
}

void PlayerMovement::ChangeSkinPlayer() {}

void PlayerMovement::AnimationTrigger() {
    if (!playerStateManager) return;
    if (PlayerStates* state = playerStateManager->CurrentState()) state->AnimationTrigger();
}

// ---- damage, push-back, hit-stop, death ----

void PlayerMovement::Damage() {
    health -= kHitDamage;
    SoundManager::PlaySfx(Svc(), damage, 0.5f);
    SpawnHitEffect(HitPrefab);
    SpawnHitEffect(HitPrefab1);
    ShakeCamera();
    if (health > 0.0f) return;

    engine::SettingsStore* store = Svc().store;
    if (!store) return;
    const int lives = GlobalDbValue::Global_Lives(*store);
    if (lives >= 1) {
        GlobalDbValue::SetGlobal_Lives(*store, lives - 1);
        // The last life lost this way leaves the player where it fell.
        if (GlobalDbValue::Global_Lives(*store) > 0)
            Respawn();
        else
            ShowGameOver();
    } else {
        Respawn();
        ShowGameOver();
    }
}

void PlayerMovement::StopTime() {
    if (hitDelay > 0.0f) {
        // A hit during an earlier hold restarts it, so the hold lasts a full hitDelay from the
        // latest hit instead of ending with the first one.
        StopSequences("StopRestoreTime");
        stopRestoreTime_ = StartSequence(StopRestoreTime(), "StopRestoreTime");
    } else {
        restoreTime = true;
    }
    if (engine::Time* time = Svc().time) time->SetTimeScale(stopTimefor);
}

engine::SequenceId PlayerMovement::StartPushBack(float sourceFacingDir) {
    return StartSequence(PushBackSequence(sourceFacingDir), "PushBack");
}

void PlayerMovement::Respawn() {
    SoundManager::PlaySfx(Svc(), soundManager ? soundManager->soundGameover : engine::AudioClip{});
    health = maxhealth;
    m_Position = checkpointPos;
    if (engine::RigidBody* body = rb.Get()) body->SetGravityScale(1.0f);
    if (engine::Collider* collider = coll.Get()) collider->SetEnabled(true);
    MoveTo(m_Position);
    SetZeroVelocity();
    ApplySkin();
}

// ---- timed sequences ----

engine::Sequence PlayerMovement::ChangeState() {
    co_await engine::WaitSeconds{0.0};
    playerStateManager->ChangeState(*idlePlayerState);
}

engine::Sequence PlayerMovement::ChangeStateEnum(float seconds) {
    Busy = true;
    co_await engine::WaitSeconds{seconds};
    Busy = false;
}

engine::Sequence PlayerMovement::HandleDeath() {
    // Hang where it died, touching nothing, before the life is taken.
    if (engine::Collider* collider = coll.Get()) collider->SetEnabled(false);
    if (engine::RigidBody* body = rb.Get()) {
        body->SetGravityScale(0.0f);
        body->SetVelocity({0.0f, 0.0f});
    }
    co_await engine::WaitSeconds{kDeathFreeze};

    engine::SettingsStore* store = Svc().store;
    if (!store) co_return;
    // Read after the wait, so a life gained or lost during the freeze is counted.
    const int lives = GlobalDbValue::Global_Lives(*store);
    if (lives >= 1) {
        GlobalDbValue::SetGlobal_Lives(*store, lives - 1);
        const int left = GlobalDbValue::Global_Lives(*store);
        // Unlike in Damage, this happens even when the last life is gone, because only Respawn
        // turns the collider and gravity back on. With 1 life stored, left is 0: the player
        // returns to the checkpoint and then the panel opens.
        Respawn();
        if (left <= 0) ShowGameOver();
    } else {
        Respawn();
        ShowGameOver();
    }
}

engine::Sequence PlayerMovement::PushBackSequence(float sourceFacingDir) {
    pushback = true;
    // Only x takes the source's facing; y stays as tuned. With the default (5, 3) and a source
    // facing left (-1) the player is thrown at (-5, 3).
    if (engine::RigidBody* body = rb.Get()) body->SetVelocity({pushbackPos.x * sourceFacingDir, pushbackPos.y});
    // Counts scaled time, so a hit-stop running alongside stretches the push-back in real time.
    co_await engine::WaitSeconds{pushbacktime};
    pushback = false;
}

engine::Sequence PlayerMovement::StopRestoreTime() {
    // Has to be real time because StopTime has lowered the time scale: at 0.05, a scaled wait of
    // 0.1 s would take 2 real seconds.
    co_await engine::WaitRealSeconds{hitDelay};
    restoreTime = true;
}

// ---- helpers ----

bool PlayerMovement::DeathFreezeRunning() const {
    return GetScene().Sequences().CountNamed(this, "HandleDeath") > 0;
}

float PlayerMovement::FrameTime() const {
    const engine::Time* time = Svc().time;
    // With no clock the result is 0: countdowns stand still and the run and dash velocities that
    // multiply by it become 0 horizontally.
    return time ? time->DeltaTime() : 0.0f;
}

engine::AudioClip PlayerMovement::SharedClick() const {
    return soundManager ? soundManager->soundClick : engine::AudioClip{};
}

void PlayerMovement::MoveTo(glm::vec2 position) {
    // A jump, not a run: drawn at the new place at once.
    GetTransform().Teleport({position.x, position.y, 0.0f});
    // Teleport the body now, so probes and contacts see the new place at once.
    if (engine::RigidBody* body = rb.Get()) body->SetPosition(position);
}

void PlayerMovement::ApplySkin() {
    engine::SkinLibrary* library = playerSkin.Get();
    engine::SettingsStore* store = Svc().store;
    if (!library || !store) return;
    const int k = GlobalDbValue::Global_Skin(*store);
    // The negative test must precede the conversion to size_t below, which would turn -1 into a
    // huge index. With 3 atlases the indices 0 to 2 are accepted, and 3 is logged and ignored.
    if (k < 0 || k >= static_cast<int>(asset.size())) {
        // A skin index the level has no skin for keeps the current look.
        if (engine::Log* log = Svc().log)
            log->Error("PlayerMovement on \"" + Object().Name() + "\": no skin asset for skin index " +
                       std::to_string(k) + " (asset holds " + std::to_string(asset.size()) + ")");
        return;
    }
    library->SetSkin(asset[static_cast<std::size_t>(k)]);
}

void PlayerMovement::ShowGameOver() {
    if (MenuManager* menu = MenuManager::instance(Svc()).Get()) {
        menu->GameOverPanel();
        return;
    }
    if (engine::Log* log = Svc().log) log->Warning("PlayerMovement: no MenuManager to show the game-over panel");
}

void PlayerMovement::SpawnHitEffect(const engine::Prefab& prefab) {
    const glm::vec3 p = GetTransform().Position();
    engine::GameObject* effect = GetScene().Instantiate(prefab, {p.x, p.y + kHitEffectHeight, 0.0f});
    if (effect) GetScene().Destroy(*effect, EffectLifetime(*effect));
}

void PlayerMovement::SpawnJumpPuff() {
    const glm::vec3 p = GetTransform().Position();
    GetScene().Instantiate(JumpEfect, {p.x, p.y + kJumpPuffHeight, 0.0f});
}

void PlayerMovement::ShakeCamera() {
    if (CameraShake* shaker = cameraShakeobj.Get()) shaker->Shake();
}

void PlayerMovement::RecoverTimeScale() {
    engine::Time* time = Svc().time;
    // A pause holds the clock at 0, which the raise would store as the speed to come
    // back to: the recovery waits for the pause to end and goes on from there.
    if (!time || time->Paused()) return;
    // The raise uses the scaled frame time, so recovery speeds up as time returns.
    if (time->TimeScale() < 1.0f) {
        time->SetTimeScale(time->TimeScale() + FrameTime() * timeRestoreSpeed);
    } else {
        time->SetTimeScale(1.0f);
        restoreTime = false;
    }
}

}  // namespace game
