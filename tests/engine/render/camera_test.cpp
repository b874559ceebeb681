#include <cmath>

#include <gtest/gtest.h>

#include "engine/render/Camera.h"
#include "engine/render/FollowCamera.h"
#include "tests/fixtures/HeadlessWorld.h"

namespace {

using engine::Camera;
using engine::FollowCamera;
using engine::GameObject;
using testing_support::kFrame;

class FollowCameraTest : public ::testing::Test {
protected:
    FollowCameraTest() {
        GameObject& cam = hw_.Scene().CreateObject("Main Camera");
        cam.SetTag("MainCamera");
        camera_ = &cam.AddBehaviour<Camera>();
        cam.GetTransform().SetPosition({0.0f, 0.0f, -10.0f});
        target_ = &hw_.Scene().CreateObject("Player");
        GameObject& rig = hw_.Scene().CreateObject("Virtual Camera");
        follow_ = &rig.AddBehaviour<FollowCamera>();
        follow_->target = target_;
    }

    glm::vec2 CameraAt() const {
        glm::vec3 p = camera_->GetTransform().Position();
        return {p.x, p.y};
    }
    void MoveTarget(float x, float y) { target_->GetTransform().SetPosition({x, y, 0.0f}); }

    testing_support::HeadlessWorld hw_;
    Camera* camera_ = nullptr;
    GameObject* target_ = nullptr;
    FollowCamera* follow_ = nullptr;
};

TEST_F(FollowCameraTest, SnapsToTheTargetOnItsFirstFrameAndKeepsTheCameraDepth) {
    follow_->offset = {1.0f, 2.0f};
    MoveTarget(5.0f, 3.0f);
    hw_.Step();
    EXPECT_EQ(CameraAt(), glm::vec2(6.0f, 5.0f));
    EXPECT_FLOAT_EQ(camera_->GetTransform().Position().z, -10.0f);
}

TEST_F(FollowCameraTest, DampingApproachesTheTargetExponentially) {
    follow_->damping = {0.5f, 0.5f};
    hw_.Step();
    MoveTarget(10.0f, 0.0f);
    hw_.Step();
    const float expected = 10.0f * (1.0f - std::exp(-kFrame / 0.5f));
    EXPECT_NEAR(CameraAt().x, expected, 1e-4f);
    // Never overshoots, and gets there.
    float last = CameraAt().x;
    for (int i = 0; i < 300; ++i) {
        hw_.Step();
        EXPECT_GE(CameraAt().x, last);
        EXPECT_LE(CameraAt().x, 10.0f);
        last = CameraAt().x;
    }
    EXPECT_NEAR(CameraAt().x, 10.0f, 1e-3f);
}

TEST_F(FollowCameraTest, ZeroDampingSticksToTheTarget) {
    follow_->damping = {0.0f, 0.0f};
    hw_.Step();
    MoveTarget(-4.0f, 7.0f);
    hw_.Step();
    EXPECT_EQ(CameraAt(), glm::vec2(-4.0f, 7.0f));
}

TEST_F(FollowCameraTest, DeadZoneLetsTheTargetMoveFreelyInside) {
    follow_->damping = {0.0f, 0.0f};
    follow_->deadZone = {4.0f, 2.0f};
    hw_.Step();
    struct Case {
        glm::vec2 target;
        glm::vec2 camera;
    };
    // Each case starts from the previous camera position.
    const Case cases[] = {
        {{1.5f, 0.0f}, {0.0f, 0.0f}},    // inside the 4×2 box
        {{3.0f, 0.0f}, {1.0f, 0.0f}},    // past the right edge by 1
        {{3.0f, 0.9f}, {1.0f, 0.0f}},    // inside vertically
        {{3.0f, -2.0f}, {1.0f, -1.0f}},  // below the box by 1
        {{-2.0f, -1.0f}, {0.0f, -1.0f}}, // past the left edge
    };
    for (const Case& c : cases) {
        MoveTarget(c.target.x, c.target.y);
        hw_.Step();
        EXPECT_NEAR(CameraAt().x, c.camera.x, 1e-5f) << c.target.x << "," << c.target.y;
        EXPECT_NEAR(CameraAt().y, c.camera.y, 1e-5f) << c.target.x << "," << c.target.y;
    }
}

TEST_F(FollowCameraTest, BoundsKeepTheWholeViewInsideTheLevel) {
    follow_->damping = {0.0f, 0.0f};
    follow_->useBounds = true;
    follow_->boundsMin = {0.0f, 0.0f};
    follow_->boundsMax = {40.0f, 20.0f};
    // The default view is 20 × 11.25 units.
    struct Case {
        glm::vec2 target;
        glm::vec2 camera;
    };
    const Case cases[] = {
        {{-5.0f, 3.0f}, {10.0f, 5.625f}},
        {{100.0f, 100.0f}, {30.0f, 14.375f}},
        {{20.0f, 10.0f}, {20.0f, 10.0f}},
    };
    for (const Case& c : cases) {
        MoveTarget(c.target.x, c.target.y);
        hw_.Step();
        EXPECT_NEAR(CameraAt().x, c.camera.x, 1e-4f);
        EXPECT_NEAR(CameraAt().y, c.camera.y, 1e-4f);
    }
}

TEST_F(FollowCameraTest, LevelSmallerThanTheViewIsCentred) {
    follow_->damping = {0.0f, 0.0f};
    follow_->useBounds = true;
    follow_->boundsMin = {0.0f, 0.0f};
    follow_->boundsMax = {8.0f, 4.0f};
    MoveTarget(7.0f, 1.0f);
    hw_.Step(3);
    EXPECT_EQ(CameraAt(), glm::vec2(4.0f, 2.0f));
}

TEST_F(FollowCameraTest, NoiseAmplitudeZeroIsStill) {
    MoveTarget(3.0f, 2.0f);
    follow_->noiseFrequency = 2.0f;
    for (int i = 0; i < 120; ++i) {
        hw_.Step();
        EXPECT_EQ(CameraAt(), glm::vec2(3.0f, 2.0f));
    }
}

TEST_F(FollowCameraTest, NoiseShakesSmoothlyInProportionToTheAmplitude) {
    hw_.Step();
    follow_->SetNoiseAmplitude(0.5f);
    float largest = 0.0f;
    glm::vec2 last = CameraAt();
    for (int i = 0; i < 120; ++i) {
        hw_.Step();
        const glm::vec2 now = CameraAt();
        const glm::vec2 offset = now - follow_->BasePosition();
        largest = std::max(largest, glm::length(offset));
        // Bounded by the amplitude on each axis.
        EXPECT_LE(std::abs(offset.x), 0.5f + 1e-5f);
        EXPECT_LE(std::abs(offset.y), 0.5f + 1e-5f);
        // Smooth: no frame jumps more than the noise's steepest slope allows.
        EXPECT_LT(glm::length(now - last), 0.2f);
        last = now;
    }
    EXPECT_GT(largest, 0.2f);
    // Back to 0: still again at once.
    follow_->SetNoiseAmplitude(0.0f);
    hw_.Step();
    EXPECT_EQ(CameraAt(), follow_->BasePosition());
}

TEST_F(FollowCameraTest, DoubleAmplitudeDoublesTheOffset) {
    // The noise depends only on time: two runs, same frames, amplitudes 1 and 2.
    for (float amplitude : {1.0f, 2.0f}) {
        testing_support::HeadlessWorld hw;
        GameObject& cam = hw.Scene().CreateObject("Main Camera");
        cam.SetTag("MainCamera");
        Camera& c = cam.AddBehaviour<Camera>();
        FollowCamera& f = hw.Scene().CreateObject("Rig").AddBehaviour<FollowCamera>();
        f.SetNoiseAmplitude(amplitude);
        hw.Step(30);
        const glm::vec3 p = c.GetTransform().Position();
        const glm::vec2 expected = amplitude * FollowCamera::Noise(30 * kFrame);
        EXPECT_NEAR(p.x, expected.x, 1e-4f);
        EXPECT_NEAR(p.y, expected.y, 1e-4f);
    }
}

TEST_F(FollowCameraTest, NoiseKeepsShakingDuringAHitStop) {
    hw_.Step();
    follow_->SetNoiseAmplitude(1.0f);
    hw_.Time().SetTimeScale(0.0f);
    hw_.Step();
    const glm::vec2 a = CameraAt();
    hw_.Step(5);
    EXPECT_NE(CameraAt(), a);
}

TEST_F(FollowCameraTest, FrozenTimeFreezesTheFollow) {
    follow_->damping = {0.5f, 0.5f};
    hw_.Step();
    hw_.Time().SetTimeScale(0.0f);
    MoveTarget(10.0f, 0.0f);
    hw_.Step(10);
    EXPECT_EQ(CameraAt(), glm::vec2(0.0f, 0.0f));
}

TEST_F(FollowCameraTest, OrthographicSizeIsHandedToTheCamera) {
    follow_->orthographicSize = 8.0f;
    hw_.Step();
    EXPECT_FLOAT_EQ(camera_->OrthographicSize(), 8.0f);
    EXPECT_FLOAT_EQ(camera_->HalfWidth(), 8.0f * 16.0f / 9.0f);
}

TEST_F(FollowCameraTest, LostTargetOrCameraIsHarmless) {
    hw_.Step();
    MoveTarget(2.0f, 0.0f);
    hw_.Scene().DestroyImmediate(*target_);
    hw_.Step(2);
    EXPECT_EQ(CameraAt(), glm::vec2(0.0f, 0.0f));
    hw_.Scene().Destroy(camera_->Object());
    hw_.Step(2);
    EXPECT_EQ(hw_.Errors(), 0u);
}

TEST(MainCamera, PrefersTheTaggedCamera) {
    testing_support::HeadlessWorld hw;
    Camera& untagged = hw.Scene().CreateObject("Other").AddBehaviour<Camera>();
    EXPECT_EQ(Camera::Main(hw.Scene()), &untagged);
    GameObject& main = hw.Scene().CreateObject("Main Camera");
    main.SetTag("MainCamera");
    Camera& tagged = main.AddBehaviour<Camera>();
    EXPECT_EQ(Camera::Main(hw.Scene()), &tagged);
    main.SetActive(false);
    EXPECT_EQ(Camera::Main(hw.Scene()), &untagged);
}

TEST(MainCamera, LooksPastTaggedObjectsWithoutALiveCamera) {
    testing_support::HeadlessWorld hw;
    Camera& untagged = hw.Scene().CreateObject("Other").AddBehaviour<Camera>();
    GameObject& bare = hw.Scene().CreateObject("Tagged, no camera");
    bare.SetTag("MainCamera");
    GameObject& off = hw.Scene().CreateObject("Tagged, camera switched off");
    off.SetTag("MainCamera");
    Camera& offCamera = off.AddBehaviour<Camera>();
    offCamera.SetEnabled(false);
    EXPECT_EQ(Camera::Main(hw.Scene()), &untagged) << "no tagged object has a live camera";
    GameObject& later = hw.Scene().CreateObject("Tagged, with camera");
    later.SetTag("MainCamera");
    Camera& tagged = later.AddBehaviour<Camera>();
    EXPECT_EQ(Camera::Main(hw.Scene()), &tagged);
    offCamera.SetEnabled(true);
    EXPECT_EQ(Camera::Main(hw.Scene()), &offCamera) << "the first tagged object with a live camera wins";
}

}  // namespace
