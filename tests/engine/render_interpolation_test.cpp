#include <cmath>

#include <gtest/gtest.h>

#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Camera.h"
#include "engine/render/FollowCamera.h"
#include "engine/render/SpriteRenderer.h"
#include "tests/engine/render_test_support.h"

namespace {

using engine::GameObject;
using engine::RigidBody;

class Interpolation : public render_test::RenderWorld {
protected:
    // A body gliding right at 10 units/s, no gravity.
    RigidBody& MakeBody(bool interpolate) {
        GameObject& o = Scene().CreateObject("Ball");
        o.SetActive(false);
        auto& body = o.AddBehaviour<RigidBody>();
        body.gravityScale = 0.0f;
        body.interpolate = interpolate;
        o.SetActive(true);
        body.SetVelocity({10.0f, 0.0f});
        return body;
    }
    float DrawnX(const GameObject& o) { return Renderer().DrawPosition(o.GetTransform()).x; }
};

TEST_F(Interpolation, DynamicBodiesAreDrawnBetweenTheirLastTwoSteps) {
    RigidBody& body = MakeBody(true);
    GameObject& child = Scene().CreateObject("Shadow", &body.GetTransform());
    child.GetTransform().SetLocalPosition({0.0f, -1.0f, 0.0f});
    World().Step(0.02f);
    World().Step(0.03f);  // one more step and half a step left over
    const float real = body.GetTransform().Position().x;
    EXPECT_NEAR(real, 0.4f, 1e-4f);  // the game sees the real position
    EXPECT_NEAR(DrawnX(body.Object()), 0.3f, 1e-4f);
    EXPECT_NEAR(DrawnX(child), 0.3f, 1e-4f);
    EXPECT_NEAR(Renderer().DrawPosition(child.GetTransform()).y, -1.0f, 1e-5f);
}

TEST_F(Interpolation, BodiesWithoutInterpolationDrawWhereTheyAre) {
    RigidBody& body = MakeBody(false);
    World().Step(0.03f);
    EXPECT_FLOAT_EQ(DrawnX(body.Object()), body.GetTransform().Position().x);
}

// At 60 and 144 frames a second the drawn position advances by the same amount
// every frame (velocity × frame time), although physics steps at 50 Hz.
TEST_F(Interpolation, MotionIsEvenAtSixtyAndAtOneHundredFortyFourHertz) {
    for (float hz : {60.0f, 144.0f}) {
        SCOPED_TRACE(hz);
        RigidBody& body = MakeBody(true);
        const float dt = 1.0f / hz;
        // Past the first physics steps, which have no earlier step to blend from.
        for (int i = 0; i < 10; ++i) World().Step(dt);
        float last = DrawnX(body.Object());
        float worstReal = 0.0f;
        float lastReal = body.GetTransform().Position().x;
        for (int i = 0; i < 100; ++i) {
            World().Step(dt);
            const float now = DrawnX(body.Object());
            EXPECT_NEAR(now - last, 10.0f * dt, 2e-3f) << "frame " << i;
            last = now;
            const float real = body.GetTransform().Position().x;
            worstReal = std::max(worstReal, std::abs((real - lastReal) - 10.0f * dt));
            lastReal = real;
        }
        // The real positions move in whole physics steps: uneven at these rates.
        EXPECT_GT(worstReal, 0.05f);
        Scene().DestroyImmediate(body.Object());
    }
}

TEST_F(Interpolation, FollowCameraMovesAsSmoothlyAsTheDrawnTarget) {
    GameObject& cam = Scene().CreateObject("Main Camera");
    cam.SetTag("MainCamera");
    cam.AddBehaviour<engine::Camera>();
    RigidBody& body = MakeBody(true);
    auto& follow = Scene().CreateObject("Rig").AddBehaviour<engine::FollowCamera>();
    follow.target = &body.Object();
    follow.damping = {0.0f, 0.0f};
    const float dt = 1.0f / 144.0f;
    for (int i = 0; i < 10; ++i) World().Step(dt);
    float last = cam.GetTransform().Position().x;
    for (int i = 0; i < 60; ++i) {
        World().Step(dt);
        const float now = cam.GetTransform().Position().x;
        EXPECT_NEAR(now - last, 10.0f * dt, 2e-3f) << "frame " << i;
        last = now;
    }
}

}  // namespace
