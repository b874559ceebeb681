// A small headless stage for the enemies' tests: static ground whose top is at
// y = 0, walls, a sound manager with the enemy-hit clip, a stand-in player (a
// tagged box on the layer "Player") or the real player, and enemies dressed as the
// prefabs dress them (body, box, probe markers, blow marker).
#pragma once

#include <fstream>
#include <functional>
#include <memory>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorGraph.h"
#include "engine/assets/AssetLibrary.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/RecordingBackend.h"
#include "engine/core/ObjectTemplate.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/ParticleEffect.h"
#include "game/GameTypes.h"
#include "game/enemies/Enemy.h"
#include "game/player/PlayerMovement.h"
#include "game/sound/SoundManager.h"
#include "tests/fixtures/HeadlessWorld.h"

namespace enemy_test {

using testing_support::kFrame;

/// Builds an object named after the template, with a particle effect of
/// `particleSeconds` when that is above 0; counts the builds.
class EffectTemplate : public engine::ObjectTemplate {
public:
    explicit EffectTemplate(std::string name, float particleSeconds = 0.0f)
        : name_(std::move(name)), particleSeconds_(particleSeconds) {}
    const std::string& Name() const override { return name_; }
    engine::GameObject* Build(engine::Scene& scene, engine::Transform* parent, std::string&) const override {
        ++built;
        engine::GameObject& o = scene.CreateConstructing(name_, parent);
        if (particleSeconds_ > 0.0f) o.AddBehaviour<engine::ParticleEffect>().duration = particleSeconds_;
        return &o;
    }
    mutable int built = 0;

private:
    std::string name_;
    float particleSeconds_;
};

/// How an enemy built in code moves.
enum class BodyKind { Dynamic, Kinematic, None };

class EnemyRig : public ::testing::Test {
protected:
    EnemyRig() {
        game::RegisterGameTypes(W().Types());
        // The tests reason in plain Earth gravity, whatever the project sets.
        Physics().SetGravity({0.0f, -9.81f});
    }

    engine::Scene& S() { return w.Scene(); }
    engine::World& W() { return w.World(); }
    engine::PhysicsWorld& Physics() { return W().Physics(); }
    engine::Time& Time() { return w.Time(); }
    engine::Log& Log() { return w.Log(); }
    int Layer(const char* name) { return Physics().GetLayers().NameToLayer(name); }
    void Step(int frames = 1, float dt = kFrame) { w.Step(frames, dt); }

    /// A static box centred at `center` (units).
    engine::GameObject& Box(const std::string& name, glm::vec2 center, glm::vec2 size, const char* layer = "Ground",
                            bool trigger = false) {
        engine::GameObject& o = S().CreateConstructing(name);
        o.GetTransform().SetPosition({center, 0.0f});
        o.SetLayer(Layer(layer));
        auto& box = o.AddBehaviour<engine::BoxCollider>();
        box.size = size;
        box.isTrigger = trigger;
        S().FinishConstruction(o);
        return o;
    }
    /// Ground from x = `left` to x = `right`, its top at y = 0.
    engine::GameObject& Ground(float left = -30.0f, float right = 30.0f) {
        return Box("Ground", {(left + right) * 0.5f, -0.5f}, {right - left, 1.0f});
    }
    /// A wall standing on the ground whose near face is at x = `face`, on the side
    /// `side` (+1: the wall is to the right of the face).
    engine::GameObject& Wall(float face, float side = 1.0f) {
        return Box("Wall", {face + side * 0.5f, 2.0f}, {1.0f, 4.0f});
    }

    /// The scene's sound manager with the enemy-hit clip.
    game::SoundManager& Sounds() {
        sound = &S().CreateObject("SoundManager").AddBehaviour<game::SoundManager>();
        sound->sounddamageEnemy = engine::AudioClip("sfx/enemyhit");
        return *sound;
    }

    /// A stand-in player: an object tagged "Player" on the layer "Player" with a
    /// static 0.6 x 1.2 box whose bottom is at `feet`; no PlayerMovement.
    engine::GameObject& Dummy(glm::vec2 feet) {
        engine::GameObject& o = S().CreateConstructing("Player");
        o.SetTag("Player");
        o.SetLayer(Layer("Player"));
        o.GetTransform().SetPosition({feet, 0.0f});
        auto& box = o.AddBehaviour<engine::BoxCollider>();
        box.size = {0.6f, 1.2f};
        box.offset = {0.0f, 0.6f};
        S().FinishConstruction(o);
        dummy = &o;
        return o;
    }

    /// The real player, dressed as its prefab is; it puts itself at the origin on
    /// its first frame.
    game::PlayerMovement& MakePlayer() {
        engine::GameObject& p = S().CreateConstructing("Player");
        p.SetTag("Player");
        p.SetLayer(Layer("Player"));
        auto& pm = p.AddBehaviour<game::PlayerMovement>();
        auto& body = p.AddBehaviour<engine::RigidBody>();
        body.fixedRotation = true;
        auto& box = p.AddBehaviour<engine::BoxCollider>();
        box.size = {0.6f, 1.2f};
        box.offset = {0.0f, 0.6f};
        box.friction = 0.0f;
        engine::GameObject& feet = S().CreateConstructing("GroundCheck", &p.GetTransform());
        feet.GetTransform().SetLocalPosition({0.0f, 0.05f, 0.0f});
        engine::GameObject& front = S().CreateConstructing("WallCheck", &p.GetTransform());
        front.GetTransform().SetLocalPosition({0.0f, 0.6f, 0.0f});
        pm.rb.Reset(&body);
        pm.coll.Reset(&box);
        pm.groundCheck.Reset(&feet);
        pm.wallCheck.Reset(&front);
        pm.groundLayer = engine::LayerMask::Named({"Ground"});
        pm.HitPrefab = playerHit;
        pm.HitPrefab1 = playerHit;
        pm.pushbackPos = {6.0f, 4.0f};
        pm.pushbacktime = 0.2f;
        S().FinishConstruction(p);
        player = &pm;
        return pm;
    }

    /// A ground enemy of type E with its feet at `at`, facing right: a 0.8 x 1.0 box,
    /// the ground probe 0.3 ahead at the feet (ray 0.3 down), the wall probe 0.3
    /// ahead at 0.5 (ray 0.3), the player probe 0.3 ahead at 0.6 (ray 5), the blow's
    /// marker 0.8 ahead at 0.5 (radius 0.6), attackDistance 1.5, the test templates
    /// as effects. `dress` may change fields before the enemy comes to life.
    template <class E>
    E& MakeEnemy(glm::vec2 at, BodyKind kind = BodyKind::Dynamic, const std::function<void(E&)>& dress = {}) {
        engine::GameObject& o = S().CreateConstructing("Enemy");
        o.GetTransform().SetPosition({at, 0.0f});
        E& e = o.template AddBehaviour<E>();
        if (kind != BodyKind::None) {
            auto& body = o.AddBehaviour<engine::RigidBody>();
            body.fixedRotation = true;
            if (kind == BodyKind::Kinematic) body.bodyType = "kinematic";
        }
        auto& box = o.AddBehaviour<engine::BoxCollider>();
        box.size = {0.8f, 1.0f};
        box.offset = {0.0f, 0.5f};
        box.friction = 0.0f;
        e.groundCheck.Reset(&Marker(o, "GroundCheck", {0.3f, 0.1f}));
        e.wallCheck.Reset(&Marker(o, "WallCheck", {0.3f, 0.5f}));
        e.playerCheck.Reset(&Marker(o, "PlayerCheck", {0.3f, 0.6f}));
        e.attackposition.Reset(&Marker(o, "AttackPoint", {0.8f, 0.5f}));
        e.groundCheckDistance = 0.3f;
        e.wallCheckDistance = 0.3f;
        e.playerCheckDistance = 5.0f;
        e.groundLayer = engine::LayerMask::Named({"Ground"});
        e.playerLayer = engine::LayerMask::Named({"Player"});
        e.attackDistance = 1.5f;
        e.circleradius = 0.6f;
        e.HitPrefab = hitA;
        e.HitPrefab1 = hitB;
        e.DestroyEfect = death;
        if (dress) dress(e);
        S().FinishConstruction(o);
        return e;
    }

    /// An empty child marker at a local position.
    engine::GameObject& Marker(engine::GameObject& parent, const char* name, glm::vec2 local) {
        engine::GameObject& m = S().CreateConstructing(name, &parent.GetTransform());
        m.GetTransform().SetLocalPosition({local, 0.0f});
        return m;
    }

    /// Gives `enemy` an animation controller running the game's graph `name`
    /// (assets/anim/<name>.json), found again by the enemy's creation hook.
    engine::Animator& Animate(game::Enemy& enemy, const std::string& name) {
        auto& anim = enemy.Object().AddBehaviour<engine::Animator>();
        auto file = W().Svc().assets->Find("anim/" + name + ".json");
        EXPECT_TRUE(file.has_value()) << name;
        if (file) {
            std::ifstream in(*file);
            std::string error;
            auto graph = engine::AnimatorGraph::Parse(nlohmann::json::parse(in), name, error);
            EXPECT_TRUE(graph) << error;
            anim.SetGraph(graph);
        }
        enemy.animator.Reset(&anim);
        return anim;
    }

    engine::RecordingBackend& Audio() { return *W().Svc().audio->Recording(); }
    std::size_t OneShots(const char* clip) { return Audio().CallsOf(engine::AudioCall::Op::PlayOneShot, clip).size(); }
    /// Root objects of that name not on their way out.
    std::size_t Named(const std::string& name) {
        std::size_t n = 0;
        for (engine::GameObject* root : S().Roots())
            if (root->Name() == name && !root->IsDestroyPending()) ++n;
        return n;
    }
    std::size_t Infos(const char* text) { return Log().CountOf(engine::LogLevel::Info, text); }

    testing_support::HeadlessWorld w;
    std::shared_ptr<EffectTemplate> hitAT = std::make_shared<EffectTemplate>("HitA", 0.4f);
    std::shared_ptr<EffectTemplate> hitBT = std::make_shared<EffectTemplate>("HitB", 0.25f);
    std::shared_ptr<EffectTemplate> deathT = std::make_shared<EffectTemplate>("Death", 0.6f);
    std::shared_ptr<EffectTemplate> playerHitT = std::make_shared<EffectTemplate>("PlayerHit", 0.3f);
    engine::Prefab hitA = hitAT;
    engine::Prefab hitB = hitBT;
    engine::Prefab death = deathT;
    engine::Prefab playerHit = playerHitT;
    game::SoundManager* sound = nullptr;
    engine::GameObject* dummy = nullptr;
    game::PlayerMovement* player = nullptr;
};

}  // namespace enemy_test
