// Helpers shared by the level-object and hazard tests: the player's test level
// (ground, services, the player) plus trigger areas, loose bodies and touches.
#pragma once

#include <string>

#include <glm/glm.hpp>

#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/RigidBody.h"
#include "tests/game/player/player_test_support.h"

namespace level_test {

using player_test::CountingTemplate;
using player_test::kFrame;

class LevelRig : public player_test::PlayerRig {
protected:
    /// A static trigger box centred at `center` carrying a behaviour T.
    template <class T>
    T& Trigger(const std::string& name, glm::vec2 center, glm::vec2 size, const char* layer = "Default") {
        engine::GameObject& o = S().CreateConstructing(name);
        o.GetTransform().SetPosition({center, 0.0f});
        o.SetLayer(Layer(layer));
        auto& box = o.AddBehaviour<engine::BoxCollider>();
        box.isTrigger = true;
        box.size = size;
        T& t = o.AddBehaviour<T>();
        S().FinishConstruction(o);
        return t;
    }

    /// A dynamic box (an enemy, a crate: anything without PlayerMovement).
    engine::GameObject& Loose(const std::string& name, glm::vec2 center, glm::vec2 size = {0.8f, 0.8f},
                              const char* layer = "Default") {
        engine::GameObject& o = S().CreateConstructing(name);
        o.GetTransform().SetPosition({center, 0.0f});
        o.SetLayer(Layer(layer));
        o.AddBehaviour<engine::RigidBody>().fixedRotation = true;
        o.AddBehaviour<engine::BoxCollider>().size = size;
        S().FinishConstruction(o);
        return o;
    }

    /// Puts a body's object at (x, y) now; physics follows at the next step.
    static void Place(engine::GameObject& o, glm::vec2 at) { o.GetTransform().SetPosition({at, 0.0f}); }

    /// Moves the player to `at` with no velocity and runs `frames` frames.
    void PlayerTo(glm::vec2 at, int frames = 2) {
        Place(player->Object(), at);
        if (engine::RigidBody* body = player->rb.Get()) body->SetVelocity({0.0f, 0.0f});
        Step(frames);
    }
};

}  // namespace level_test
