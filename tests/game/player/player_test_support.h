// A small headless level for the player's tests: flat ground whose top is at y = 0
// (the player starts at the origin), an input holder, a sound manager with named
// clips, the menu manager with its game-over panel, and the player built as a
// level would build it.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/audio/AudioSystem.h"
#include "engine/audio/RecordingBackend.h"
#include "engine/core/ObjectTemplate.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/FollowCamera.h"
#include "engine/render/ParticleEffect.h"
#include "engine/store/SettingsStore.h"
#include "game/GameTypes.h"
#include "game/flow/MenuManager.h"
#include "game/persistence/GlobalDbValue.h"
#include "game/player/CameraShake.h"
#include "game/player/InputController.h"
#include "game/player/PlayerMovement.h"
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
#include "tests/fixtures/HeadlessWorld.h"

namespace player_test {

using testing_support::kFrame;

/// Builds an object named after the template, with an optional particle effect of
/// `particleSeconds`; counts how often it was built.
class CountingTemplate : public engine::ObjectTemplate {
public:
    explicit CountingTemplate(std::string name, float particleSeconds = 0.0f)
        : name_(std::move(name)), particleSeconds_(particleSeconds) {}
    const std::string& Name() const override { return name_; }
    engine::GameObject* Build(engine::Scene& scene, engine::Transform* parent, std::string&) const override {
        ++built;
        engine::GameObject& o = scene.CreateConstructing(name_, parent);
        if (particleSeconds_ > 0.0f) {
            auto& p = o.AddBehaviour<engine::ParticleEffect>();
            p.duration = particleSeconds_;
        }
        return &o;
    }
    mutable int built = 0;

private:
    std::string name_;
    float particleSeconds_;
};

/// Anything a push-back reads: a facing of +1 or -1.
class FakeAttacker : public engine::Behaviour {
public:
    static void Describe(engine::TypeBuilder&) {}
    float facingDir = 1.0f;
};

class PlayerRig : public ::testing::Test {
protected:
    PlayerRig() {
        engine::TypeRegistry& types = w.World().Types();
        game::RegisterGameTypes(types);
        types.Register<FakeAttacker>("FakeAttacker");
        // The behaviour tests reason in plain Earth gravity, whatever the project sets.
        Physics().SetGravity({0.0f, -9.81f});
    }

    engine::Scene& S() { return w.Scene(); }
    engine::World& W() { return w.World(); }
    engine::PhysicsWorld& Physics() { return W().Physics(); }
    engine::SettingsStore& Store() { return W().Store(); }
    engine::Time& Time() { return w.Time(); }
    engine::RecordingBackend& Audio() { return *W().Svc().audio->Recording(); }
    int Layer(const char* name) { return Physics().GetLayers().NameToLayer(name); }

    /// A solid box (static unless `dynamic`) centred at `center`.
    engine::GameObject& Box(const std::string& name, glm::vec2 center, glm::vec2 size, const char* layer = "Ground") {
        engine::GameObject& o = S().CreateConstructing(name);
        o.GetTransform().SetPosition({center, 0.0f});
        o.SetLayer(Layer(layer));
        o.AddBehaviour<engine::BoxCollider>().size = size;
        S().FinishConstruction(o);
        return o;
    }

    /// Ground from x = `left` to x = `right` with its top at y = 0.
    engine::GameObject& Ground(float left = -30.0f, float right = 30.0f) {
        return Box("Ground", {(left + right) * 0.5f, -0.5f}, {right - left, 1.0f});
    }

    /// The level's services: the input holder, the sound manager, the menu manager.
    void Services() {
        input = &S().CreateObject("Controls").AddBehaviour<game::InputController>();
        sound = &S().CreateObject("SoundManager").AddBehaviour<game::SoundManager>();
        sound->soundClick = engine::AudioClip("sfx/click");
        sound->soundGameover = engine::AudioClip("sfx/gameover");
        // The menu manager with just the game-over panel (hidden when it is created).
        engine::GameObject& menuObject = S().CreateConstructing("Menu");
        gameOver = &S().CreateConstructing("GameOver", &menuObject.GetTransform());
        menu = &menuObject.AddBehaviour<game::MenuManager>();
        menu->GameOver.Reset(gameOver);
        S().FinishConstruction(menuObject);
        engine::GameObject& rig = S().CreateObject("CameraRig");
        camera = &rig.AddBehaviour<engine::FollowCamera>();
        shaker = &rig.AddBehaviour<game::CameraShake>();
        shaker->hitamplytude = 2.0f;
    }

    /// The player as a level builds it: body, collider (feet at the origin), probe
    /// markers, hit point; the behaviour's own defaults for every tuning value not named here.
    game::PlayerMovement& MakePlayer(glm::vec2 at = {0.0f, 0.0f}) {
        engine::GameObject& p = S().CreateConstructing("Player");
        p.SetTag("Player");
        p.SetLayer(Layer("Player"));
        p.GetTransform().SetPosition({at, 0.0f});
        auto& pm = p.AddBehaviour<game::PlayerMovement>();
        auto& body = p.AddBehaviour<engine::RigidBody>();
        body.fixedRotation = true;
        auto& box = p.AddBehaviour<engine::BoxCollider>();
        box.size = {0.6f, 1.0f};
        box.offset = {0.0f, 0.5f};
        box.friction = 0.0f;
        engine::GameObject& feet = S().CreateConstructing("GroundCheck", &p.GetTransform());
        feet.GetTransform().SetLocalPosition({0.0f, 0.05f, 0.0f});
        engine::GameObject& front = S().CreateConstructing("WallCheck", &p.GetTransform());
        front.GetTransform().SetLocalPosition({0.0f, 0.5f, 0.0f});
        engine::GameObject& hit = S().CreateConstructing("AttackPoint", &p.GetTransform());
        hit.GetTransform().SetLocalPosition({0.7f, 0.5f, 0.0f});
        engine::GameObject& dust = S().CreateConstructing("MoveDust", &p.GetTransform());
        auto& trail = dust.AddBehaviour<engine::ParticleEffect>();
        trail.looping = true;
        pm.rb.Reset(&body);
        pm.coll.Reset(&box);
        pm.groundCheck.Reset(&feet);
        pm.groundCheckDistance = 0.2f;
        pm.wallCheck.Reset(&front);
        pm.wallCheckDistance = 0.4f;
        pm.attackposition.Reset(&hit);
        pm.moveDustvfx.Reset(&trail);
        pm.groundLayer = engine::LayerMask::Named({"Ground"});
        pm.platformLayer = engine::LayerMask::Named({"Platform"});
        pm.damage = engine::AudioClip("sfx/hit");
        pm.attack1 = engine::AudioClip("sfx/swing1");
        pm.attack2 = engine::AudioClip("sfx/swing2");
        pm.dash = engine::AudioClip("sfx/dash");
        pm.walk = engine::AudioClip("sfx/footstep");
        pm.JumpEfect = jumpPuff;
        pm.dustPrefabfx = dustPuff;
        pm.dashPrefab = ghost;
        pm.HitPrefab = hitA;
        pm.HitPrefab1 = hitB;
        pm.playerMove = {{3.0f, 0.0f}, {4.0f, 0.0f}};
        if (shaker) pm.cameraShakeobj.Reset(shaker);
        if (dressPlayer) dressPlayer(p);
        S().FinishConstruction(p);
        player = &pm;
        return pm;
    }

    /// Ground, services and player, then the first frame (the player stands in the
    /// grounded state at the origin) and enough frames to settle on the ground.
    game::PlayerMovement& Level(int settleFrames = 10) {
        Ground();
        Services();
        MakePlayer();
        Step(settleFrames);
        return *player;
    }

    void Step(int frames = 1) { w.Step(frames); }
    /// One frame in which `feed` acts on the input (keys going down this frame).
    void Frame(const std::function<void(engine::Input&)>& feed) {
        W().Step(kFrame, [&](engine::World& world) { feed(world.GetInput()); });
    }
    /// One frame with `key` going down, released after the frame.
    void Tap(engine::Key key) {
        Frame([key](engine::Input& in) { in.KeyDown(key); });
        W().GetInput().KeyUp(key);
    }
    /// Steps until `done` holds or `limit` frames passed; returns the frames run.
    int StepUntil(const std::function<bool()>& done, int limit = 600) {
        int frames = 0;
        while (!done() && frames < limit) {
            Step();
            ++frames;
        }
        return frames;
    }

    game::PlayerStates* Current() { return player->playerStateManager->CurrentState(); }
    engine::RigidBody& Body() { return *player->rb; }
    glm::vec2 Position() { return glm::vec2(player->GetTransform().Position()); }
    bool GameOverShown() { return gameOver && gameOver->ActiveSelf(); }
    int Lives() { return game::GlobalDbValue::Global_Lives(Store()); }
    void SetLives(int lives) { game::GlobalDbValue::SetGlobal_Lives(Store(), lives); }
    std::size_t OneShots(const char* clip) { return Audio().CallsOf(engine::AudioCall::Op::PlayOneShot, clip).size(); }
    /// Root objects of that name not yet on their way out.
    std::size_t Named(const std::string& name) {
        std::size_t n = 0;
        for (engine::GameObject* root : S().Roots())
            if (root->Name() == name && !root->IsDestroyPending()) ++n;
        return n;
    }

    testing_support::HeadlessWorld w;
    std::shared_ptr<CountingTemplate> jumpPuffT = std::make_shared<CountingTemplate>("JumpPuff");
    std::shared_ptr<CountingTemplate> dustPuffT = std::make_shared<CountingTemplate>("DustPuff", 0.5f);
    std::shared_ptr<CountingTemplate> ghostT = std::make_shared<CountingTemplate>("Ghost");
    std::shared_ptr<CountingTemplate> hitAT = std::make_shared<CountingTemplate>("HitA", 0.4f);
    std::shared_ptr<CountingTemplate> hitBT = std::make_shared<CountingTemplate>("HitB", 0.6f);
    engine::Prefab jumpPuff = jumpPuffT;
    engine::Prefab dustPuff = dustPuffT;
    engine::Prefab ghost = ghostT;
    engine::Prefab hitA = hitAT;
    engine::Prefab hitB = hitBT;
    game::InputController* input = nullptr;
    game::SoundManager* sound = nullptr;
    game::MenuManager* menu = nullptr;
    engine::GameObject* gameOver = nullptr;
    engine::FollowCamera* camera = nullptr;
    game::CameraShake* shaker = nullptr;
    /// Adds to the player's tree before it comes to life (renderers, animators).
    std::function<void(engine::GameObject&)> dressPlayer;
    game::PlayerMovement* player = nullptr;
};

}  // namespace player_test
