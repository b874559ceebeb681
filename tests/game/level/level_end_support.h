#pragma once

// A level with a goal for the level-end tests: the scene's loader (from the test
// build), a sound manager, the player (a floating body tagged "Player"), the goal
// with its advert and burst, and the hidden level-clear panel with its stars.

#include <string>

#include "engine/ads/AdService.h"
#include "engine/core/ObjectTemplate.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/ParticleEffect.h"
#include "game/ads/RewardedAdsLevelEnd.h"
#include "game/level/EndLevel.h"
#include "game/level/LevelClear.h"
#include "game/player/PlayerMovement.h"
#include "tests/game/flow/flow_test_support.h"

namespace level_end_testing {

using namespace flow_testing;

/// A spawn template that builds one empty object and counts its uses.
class MarkerTemplate : public engine::ObjectTemplate {
public:
    explicit MarkerTemplate(std::string name) : name_(std::move(name)) {}
    const std::string& Name() const override { return name_; }
    engine::GameObject* Build(engine::Scene& scene, engine::Transform* parent, std::string&) const override {
        ++built;
        return &scene.CreateConstructing(name_, parent);
    }
    mutable int built = 0;

private:
    std::string name_;
};

class LevelEndTest : public FlowTest {
protected:
    static constexpr float kGoalX = 20.0f;

    /// Loads `level` and builds the goal, the player and the panel with `starCount`
    /// stars; runs the first frame.
    void MakeLevel(const std::string& level, int starCount = 3) {
        Load(level);
        Sound();
        W().Svc().ads->Initialize("emberleap-test", true, nullptr, nullptr);

        panel = &S().CreateConstructing("LevelClearPanel");
        panel->SetActive(false);
        clear = &panel->AddBehaviour<game::LevelClear>();
        for (int i = 0; i < starCount; ++i) {
            engine::GameObject& star = S().CreateConstructing("Star" + std::to_string(i + 1), &panel->GetTransform());
            clear->stars.emplace_back(&star);
        }
        S().FinishConstruction(*panel);

        engine::GameObject& p = S().CreateConstructing("Player");
        p.SetTag("Player");
        body = &p.AddBehaviour<engine::RigidBody>();
        body->gravityScale = 0.0f;
        playerCollider = &p.AddBehaviour<engine::BoxCollider>();
        playerMovement = &p.AddBehaviour<game::PlayerMovement>();
        playerMovement->SetEnabled(false);  // only its object matters here
        S().FinishConstruction(p);
        player = &p;

        // The burst plays on awake, so it must come to life before the goal stops it.
        boom = &Obj("Boom").AddBehaviour<engine::ParticleEffect>();
        engine::GameObject& g = S().CreateConstructing("Goal");
        g.GetTransform().SetPosition({kGoalX, 0.0f, 0.0f});
        auto& area = g.AddBehaviour<engine::BoxCollider>();
        area.isTrigger = true;
        area.size = {2.0f, 2.0f};
        advert = &g.AddBehaviour<game::RewardedAdsLevelEnd>();
        goal = &g.AddBehaviour<game::EndLevel>();
        goal->particleBoom = boom;
        goal->player = playerMovement;
        goal->levelClear = panel;
        goal->confeti = confetti;
        S().FinishConstruction(g);
        Step();
    }

    /// Moves `who` into the goal's area and lets the physics notice.
    void Enter(engine::RigidBody& who, glm::vec2 at = {kGoalX, 0.5f}) {
        who.SetPosition(at);
        Step(2);
    }

    engine::AdService& Ads() { return *W().Svc().ads; }

    std::shared_ptr<MarkerTemplate> confetti = std::make_shared<MarkerTemplate>("Confetti");
    engine::GameObject* panel = nullptr;
    game::LevelClear* clear = nullptr;
    engine::GameObject* player = nullptr;
    engine::RigidBody* body = nullptr;
    engine::BoxCollider* playerCollider = nullptr;
    game::PlayerMovement* playerMovement = nullptr;
    game::EndLevel* goal = nullptr;
    game::RewardedAdsLevelEnd* advert = nullptr;
    engine::ParticleEffect* boom = nullptr;
};

}  // namespace level_end_testing
