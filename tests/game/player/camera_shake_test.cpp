// Camera jolts through the virtual camera's noise, and the object that rides beside the view.
#include <algorithm>
#include <optional>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Camera.h"
#include "engine/render/FollowCamera.h"
#include "engine/scene/SceneManager.h"
#include "game/GameTypes.h"
#include "game/player/CameraShake.h"
#include "game/player/FolowCam.h"
#include "tests/fixtures/HeadlessWorld.h"

namespace {

using game::CameraShake;
using game::FolowCam;
using testing_support::HeadlessWorld;

// Exact in binary: 0.3 s is 19.2 frames.
constexpr float kFrame = 1.0f / 64.0f;

// Sets up a main camera and a rig whose FollowCamera and CameraShake share one object, with a full
// amplitude of 2 and an after-jolt delay of 0.3 s.
class CameraShakeTest : public ::testing::Test {
protected:
    CameraShakeTest() {
        engine::GameObject& cam = w.Scene().CreateObject("Main Camera");
        cam.SetTag("MainCamera");
        cam.AddBehaviour<engine::Camera>();
        engine::GameObject& rig = w.Scene().CreateObject("CameraRig");
        vcam = &rig.AddBehaviour<engine::FollowCamera>();
        shake = &rig.AddBehaviour<CameraShake>();
        shake->hitamplytude = 2.0f;
        shake->shakeDelay = 0.3f;
        // One frame runs before any test body, so the behaviours have started and the shaker has
        // found its virtual camera by the time Shake is called.
        Step();
    }

    void Step(int frames = 1) { w.Step(frames, kFrame); }

    // Steps `frames` frames and returns the amplitude each one left for drawing.
    std::vector<float> Amplitudes(int frames) {
        std::vector<float> out;
        for (int i = 0; i < frames; ++i) {
            Step();
            out.push_back(vcam->NoiseAmplitude());
        }
        return out;
    }

    // Frame indexes (1-based, from the call) with a non-zero amplitude.
    static std::vector<int> JoltFrames(const std::vector<float>& amps) {
        // Reports positions counted from 1, so the value at index 20 of the vector is frame 21.
        std::vector<int> out;
        for (std::size_t i = 0; i < amps.size(); ++i)
            if (amps[i] != 0.0f) out.push_back(static_cast<int>(i) + 1);
        return out;
    }

    HeadlessWorld w;
    engine::FollowCamera* vcam = nullptr;
    CameraShake* shake = nullptr;
};

// Shake sets the full amplitude at once, before any frame runs, and the first update clears it, so
// the recorded frames hold only the after-jolt. That one is a fifth of the full jolt: 2.0 / 5 =
// 0.4.
TEST_F(CameraShakeTest, AShakeIsAFullJoltThenOneFifthAfterShakeDelayRealSeconds) {
    EXPECT_EQ(shake->noise.Get(), vcam) << "the virtual camera on the shaker's own object";
    EXPECT_FALSE(shake->restorehit);
    shake->Shake();
    EXPECT_FLOAT_EQ(vcam->NoiseAmplitude(), 2.0f);
    const std::vector<float> amps = Amplitudes(40);
    // The after-jolt flag is set by the sequence on frame 20 (0.3125 s) and used on frame 21.
    ASSERT_EQ(JoltFrames(amps), std::vector<int>{21});
    EXPECT_FLOAT_EQ(amps[20], 0.4f);
}

TEST_F(CameraShakeTest, HitStopDoesNotStretchTheAfterJolt) {
    // At this scale 40 frames of 1/64 s advance game time by only 0.03125 s, far short of the 0.3
    // s delay. The after-jolt can still come on frame 21 only if the wait runs on real time.
    w.Time().SetTimeScale(0.05f);
    shake->Shake();
    const std::vector<float> amps = Amplitudes(40);
    ASSERT_EQ(JoltFrames(amps), std::vector<int>{21});
    EXPECT_FLOAT_EQ(amps[20], 0.4f);
}

TEST_F(CameraShakeTest, ANewShakeRestartsSoOnlyTheLastOneHasAnAfterJolt) {
    shake->Shake();
    std::vector<float> amps = Amplitudes(6);  // ~0.1 s
    shake->Shake();
    EXPECT_FLOAT_EQ(vcam->NoiseAmplitude(), 2.0f);
    const std::vector<float> later = Amplitudes(40);
    amps.insert(amps.end(), later.begin(), later.end());
    // The second shake starts after frame 6, so its after-jolt falls on frame 27. Had the first
    // sequence gone on running, frame 21 would be listed too.
    ASSERT_EQ(JoltFrames(amps), std::vector<int>{6 + 21});
}

// An amplitude set from elsewhere does not last: the shaker's next frame update overwrites it with
// zero when no jolt is due.
TEST_F(CameraShakeTest, TheFrameUpdateOwnsTheAmplitude) {
    vcam->SetNoiseAmplitude(5.0f);
    Step();
    EXPECT_FLOAT_EQ(vcam->NoiseAmplitude(), 0.0f);
}

TEST_F(CameraShakeTest, AGivenVirtualCameraElsewhereIsTheOneShaken) {
    engine::GameObject& other = w.Scene().CreateObject("OtherRig");
    auto& otherCam = other.AddBehaviour<engine::FollowCamera>();
    engine::GameObject& shakerObj = w.Scene().CreateObject("Shaker");
    auto& shaker = shakerObj.AddBehaviour<CameraShake>();
    // Assigned before the first step, because that is when the shaker settles which camera it
    // drives. Its own object has no FollowCamera, so the assigned one is the only candidate there.
    shaker.virtualCamera.Reset(&otherCam);
    shaker.hitamplytude = 3.0f;
    Step();
    EXPECT_EQ(shaker.noise.Get(), &otherCam);
    shaker.Shake();
    EXPECT_FLOAT_EQ(otherCam.NoiseAmplitude(), 3.0f);
}

TEST_F(CameraShakeTest, WithoutAVirtualCameraAShakeDoesNothingButWarn) {
    auto& lonely = w.Scene().CreateObject("Lonely").AddBehaviour<CameraShake>();
    Step();
    EXPECT_EQ(w.Log().Count(engine::LogLevel::Warning), 1u);
    lonely.Shake();
    Step(30);
    // The rig's camera staying still shows that a shaker without a camera does not fall back on
    // another one in the scene.
    EXPECT_FLOAT_EQ(vcam->NoiseAmplitude(), 0.0f);
}

TEST(FolowCamTest, RidesAnOrthographicSizeRightOfTheViewCentreAtItsOwnHeight) {
    HeadlessWorld w;
    engine::GameObject& camObj = w.Scene().CreateObject("Main Camera");
    auto& cam = camObj.AddBehaviour<engine::Camera>();
    cam.SetOrthographicSize(5.0f);
    camObj.GetTransform().SetPosition({12.0f, 3.0f, -10.0f});

    engine::GameObject& parent = w.Scene().CreateObject("Backdrop");
    // An offset parent tells world from local coordinates: the expected positions are in world
    // space, so a rider that wrote local ones would end up shifted by the parent.
    parent.GetTransform().SetPosition({-4.0f, 1.0f, 0.0f});
    engine::GameObject& rider = w.Scene().CreateObject("Fog", &parent.GetTransform());
    rider.GetTransform().SetPosition({0.0f, 7.0f, 2.0f});
    rider.AddBehaviour<FolowCam>().camera.Reset(&cam);

    w.Step();
    // Only x follows the camera: 12 + 5 = 17, while y and z stay at the rider's own 7 and 2.
    EXPECT_EQ(rider.GetTransform().Position(), glm::vec3(17.0f, 7.0f, 2.0f));

    camObj.GetTransform().SetPosition({-2.5f, 40.0f, -10.0f});
    cam.SetOrthographicSize(7.0f);
    w.Step();
    // Position and size are both read anew each frame: -2.5 + 7 = 4.5. The camera's jump to a
    // height of 40 leaves the rider at 7.
    EXPECT_EQ(rider.GetTransform().Position(), glm::vec3(4.5f, 7.0f, 2.0f));
}

TEST(FolowCamTest, WithoutACameraItWarnsOnceAndStaysPut) {
    HeadlessWorld w;
    engine::GameObject& rider = w.Scene().CreateObject("Fog");
    rider.GetTransform().SetPosition({1.0f, 2.0f, 0.0f});
    rider.AddBehaviour<FolowCam>();
    // Three frames with one warning in total show that the missing camera is not reported again
    // every frame.
    w.Step(3);
    EXPECT_EQ(w.Log().Count(engine::LogLevel::Warning), 1u);
    EXPECT_EQ(rider.GetTransform().Position(), glm::vec3(1.0f, 2.0f, 0.0f));
}

}  // namespace

namespace {

TEST(CameraRigPrefab, ShakesItsVirtualCameraAndTheViewShowsTheJolt) {
    HeadlessWorld w;
    // The prefab contains game behaviours such as CameraShake, so their types are registered
    // before it is loaded.
    game::RegisterGameTypes(w.World().Types());
    engine::Prefab prefab = w.World().Scenes().LoadPrefab("CameraRig");
    ASSERT_TRUE(prefab);
    engine::GameObject* rig = w.Scene().Instantiate(prefab, {0.0f, 0.0f, 0.0f});
    ASSERT_NE(rig, nullptr);
    w.Step();
    EXPECT_EQ(w.Errors(), 0u);
    engine::GameObject* vcamObj = w.Scene().FindByPath("CameraRig/VirtualCamera");
    engine::GameObject* camObj = w.Scene().FindByPath("CameraRig/MainCamera");
    ASSERT_TRUE(vcamObj && camObj);
    auto* shake = vcamObj->Get<CameraShake>();
    ASSERT_NE(shake, nullptr);
    auto* vcam = vcamObj->Get<engine::FollowCamera>();
    EXPECT_EQ(shake->noise.Get(), vcam);
    // The main camera lookup must find the prefab's own camera, since that is the one whose
    // position is measured below.
    EXPECT_EQ(engine::Camera::Main(w.Scene()), camObj->Get<engine::Camera>());
    shake->Shake();
    EXPECT_FLOAT_EQ(vcam->NoiseAmplitude(), shake->hitamplytude);
    w.Step();
    const glm::vec2 drawn(camObj->GetTransform().Position());
    // BasePosition is where the follow alone would put the view, so any distance from it comes
    // from the noise.
    EXPECT_GT(glm::length(drawn - vcam->BasePosition()), 1e-3f) << "the view jolted";
}

// Asks for a shake from its frame hook, as the player's dash does.
class ShakeRequester : public engine::Behaviour {
public:
    // Not owned, and used without a null check, so it must be set before due becomes true.
    CameraShake* shaker = nullptr;
    bool due = false;
    void OnFrame() override {
        if (!due) return;
        // Cleared before the call, so each request produces a single shake.
        due = false;
        shaker->Shake();
    }
};

// Calls for a shake on the first contact with any collider, as a hit does.
class ContactShaker : public engine::Behaviour {
public:
    CameraShake* shaker = nullptr;
    // Lets the test tell a contact that never happened from a jolt that was not drawn.
    int contacts = 0;
    void OnTriggerEntered(engine::Collider&) override {
        ++contacts;
        shaker->Shake();
    }
};

// The view's offset from where the follow alone puts it, one entry per frame.
std::vector<float> Jolts(HeadlessWorld& w, const engine::FollowCamera& vcam, const engine::Camera& cam, int frames) {
    std::vector<float> out;
    for (int i = 0; i < frames; ++i) {
        w.Step(1, kFrame);
        // Subtracting the follow's own position keeps ordinary camera movement from counting as a
        // jolt. The offset is two-dimensional, so the camera's depth plays no part.
        out.push_back(glm::length(glm::vec2(cam.GetTransform().Position()) - vcam.BasePosition()));
    }
    return out;
}

// Runs the same scene twice, changing only whether the requester is created before or after the
// rig, so the result must not depend on which object comes first.
TEST(CameraShakeOrder, AJoltRequestedInAFrameIsDrawnInThatFrameWhicheverComesFirst) {
    for (bool requesterFirst : {true, false}) {
        SCOPED_TRACE(requesterFirst ? "requester before the rig" : "rig before the requester");
        HeadlessWorld w;
        engine::GameObject& camObj = w.Scene().CreateObject("Main Camera");
        camObj.SetTag("MainCamera");
        auto& cam = camObj.AddBehaviour<engine::Camera>();
        ShakeRequester* requester = nullptr;
        if (requesterFirst) requester = &w.Scene().CreateObject("Player").AddBehaviour<ShakeRequester>();
        engine::GameObject& rig = w.Scene().CreateObject("CameraRig");
        auto& vcam = rig.AddBehaviour<engine::FollowCamera>();
        vcam.noiseFrequency = 12.0f;
        auto& shake = rig.AddBehaviour<CameraShake>();
        shake.hitamplytude = 2.0f;
        shake.shakeDelay = 0.3f;
        if (!requesterFirst) requester = &w.Scene().CreateObject("Player").AddBehaviour<ShakeRequester>();
        requester->shaker = &shake;
        // Lets everything start and settle first. The request is then armed between frames, so the
        // requester's hook fires in the first measured frame, which is jolts[0].
        w.Step(3, kFrame);
        requester->due = true;
        const std::vector<float> jolts = Jolts(w, vcam, cam, 3);
        EXPECT_GT(jolts[0], 0.05f) << "the full jolt shows in the frame of the request";
        // Exactly zero, not merely small: once the amplitude is cleared, the camera must sit on
        // the follow position again.
        EXPECT_EQ(jolts[1], 0.0f) << "and only then";
        EXPECT_EQ(jolts[2], 0.0f);
    }
}

TEST(CameraShakeOrder, AJoltFromAContactIsDrawnInThatFrame) {
    HeadlessWorld w;
    engine::GameObject& camObj = w.Scene().CreateObject("Main Camera");
    camObj.SetTag("MainCamera");
    auto& cam = camObj.AddBehaviour<engine::Camera>();
    engine::GameObject& rig = w.Scene().CreateObject("CameraRig");
    auto& vcam = rig.AddBehaviour<engine::FollowCamera>();
    vcam.noiseFrequency = 12.0f;
    auto& shake = rig.AddBehaviour<CameraShake>();
    shake.hitamplytude = 2.0f;
    // Built in the constructing state so that the trigger flag and the shaker pointer are in place
    // before FinishConstruction completes the object.
    engine::GameObject& zone = w.Scene().CreateConstructing("Zone");
    zone.AddBehaviour<engine::BoxCollider>().isTrigger = true;
    auto& contactShaker = zone.AddBehaviour<ContactShaker>();
    contactShaker.shaker = &shake;
    w.Scene().FinishConstruction(zone);
    w.Step(3, kFrame);
    engine::GameObject& faller = w.Scene().CreateConstructing("Faller");
    // Starts above the zone's centre and is added only after the rig has run three frames, so the
    // contact happens while the shaker is already working.
    faller.GetTransform().SetPosition({0.0f, 0.6f, 0.0f});
    faller.AddBehaviour<engine::RigidBody>();
    faller.AddBehaviour<engine::BoxCollider>().size = {0.5f, 0.5f};
    w.Scene().FinishConstruction(faller);
    // Well before the after-jolt (0.3 s on): only the contact's own jolt can show here.
    float largest = 0.0f;
    // The largest of five frames is taken because the exact frame of the contact depends on the
    // physics. At 1/64 s each they span about 0.08 s.
    for (float jolt : Jolts(w, vcam, cam, 5)) largest = std::max(largest, jolt);
    // Checked first, since without exactly one contact the jolt size below would prove nothing.
    ASSERT_EQ(contactShaker.contacts, 1);
    EXPECT_GT(largest, 0.05f) << "the contact's jolt was drawn";
}

}  // namespace
