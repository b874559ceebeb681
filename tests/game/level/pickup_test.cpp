// The healing apple and the wobbling item.
#include <cmath>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "game/level/AppleHeal.h"
#include "game/level/ItemNudge.h"
#include "game/player/AttackHitTest.h"
#include "tests/game/level/level_test_support.h"

namespace {

using engine::AudioCall;
using game::AppleHeal;
using game::ItemNudge;
using level_test::CountingTemplate;

// Checks the healing apple and the wobbling plant in two ways: by calling their trigger handlers
// directly, which shows the state before another frame runs, and by sending real bodies through
// their trigger areas. The apple tests read the player's health, the recorded sounds and the
// number of effects built. The wobble tests sample the angle of the item's child frame by frame,
// and the last fixture repeats the touch with the shipped prefab on several layers.
class AppleTest : public level_test::LevelRig {
protected:
    AppleTest() { Level(); }

    AppleHeal& Apple(float x) {
        auto& apple = Trigger<AppleHeal>("Apple", {x, 0.5f}, {0.6f, 0.6f}, "Item");
        // Trigger has already finished construction here, so the sound and effect count only
        // because the apple reads them when it is eaten, not when it is created.
        apple.sound = engine::AudioClip("sfx/heal");
        apple.Effect = effect;
        return apple;
    }
    std::size_t Heals() { return OneShots("sfx/heal"); }

    // Shares its template with the prefab below, so built counts what the apple spawned. It has to
    // be declared first because members are initialised in order.
    std::shared_ptr<CountingTemplate> effectT = std::make_shared<CountingTemplate>("HealEffect");
    engine::Prefab effect = effectT;
};

TEST_F(AppleTest, At90HealthAnAppleHealsBeyondTheMaximumUntilThePlayersNextFrame) {
    AppleHeal& apple = Apple(4.0f);
    player->health = 90.0f;
    // Calling the handler directly runs no frame, so the sum 90 + 25 = 115 can be seen before the
    // player's own update brings it back to 100.
    apple.OnTriggerEntered(*player->coll);
    EXPECT_FLOAT_EQ(player->health, 115.0f) << "the apple does not limit the sum";
    EXPECT_FALSE(apple.Object().ActiveSelf());
    EXPECT_EQ(effectT->built, 1);
    engine::GameObject* puff = S().FindByPath("HealEffect");
    ASSERT_NE(puff, nullptr);
    EXPECT_NEAR(puff->GetTransform().Position().x, 4.0f, 1e-5f);
    auto heals = Audio().CallsOf(AudioCall::Op::PlayOneShot, "sfx/heal");
    ASSERT_EQ(heals.size(), 1u);
    EXPECT_FLOAT_EQ(heals[0].volumeScale, sound->SoundVolume(w.Svc()) * 0.5f);
    Step();
    EXPECT_FLOAT_EQ(player->health, 100.0f);
}

TEST_F(AppleTest, AtFullHealthAnAppleSetsExactlyOneHundredAndStays) {
    AppleHeal& first = Apple(4.0f);
    AppleHeal& second = Apple(8.0f);
    player->health = 90.0f;
    first.OnTriggerEntered(*player->coll);
    ASSERT_FLOAT_EQ(player->health, 115.0f);
    // No Step may come before this call: the player's frame would itself lower 115 to 100 and hide
    // that the apple sets the value.
    second.OnTriggerEntered(*player->coll);  // still 100 or more
    EXPECT_FLOAT_EQ(player->health, 100.0f);
    EXPECT_TRUE(second.Object().ActiveSelf());
    EXPECT_EQ(Heals(), 1u);
}

TEST_F(AppleTest, WalkingIntoAnAppleAtFullHealthChangesNothing) {
    AppleHeal& apple = Apple(4.0f);
    PlayerTo({4.0f, 0.0f}, 10);
    EXPECT_FLOAT_EQ(player->health, 100.0f);
    EXPECT_TRUE(apple.Object().ActiveSelf());
    EXPECT_EQ(Heals(), 0u);
    EXPECT_EQ(effectT->built, 0);
}

TEST_F(AppleTest, WalkingIntoAnAppleHurtHealsAndEatsIt) {
    AppleHeal& apple = Apple(4.0f);
    player->health = 50.0f;
    PlayerTo({4.0f, 0.0f}, 10);
    // 50 + 25 stays below 100, so the player's limit plays no part in this result.
    EXPECT_FLOAT_EQ(player->health, 75.0f);
    EXPECT_FALSE(apple.Object().ActiveSelf());
}

TEST_F(AppleTest, AnythingWithoutPlayerMovementLeavesTheAppleAlone) {
    AppleHeal& apple = Apple(4.0f);
    // Starts above the apple, which reaches from 0.2 to 0.8, and has sixty frames to fall through
    // it.
    Loose("Enemy", {4.0f, 2.0f});
    Step(60);
    EXPECT_TRUE(apple.Object().ActiveSelf());
    EXPECT_EQ(Heals(), 0u);
}

// ---- ItemNudge ----

class ItemNudgeTest : public level_test::LevelRig {
protected:
    // The fields and the child are set up before FinishConstruction because the item builds its
    // wait from time when it is created. A later change to time has no effect, as
    // EachStepWaitsTheTimeReadWhenCreated shows.
    ItemNudge& Item(float time = 0.1f, float rotation = 2.0f) {
        engine::GameObject& o = S().CreateConstructing("Plant");
        o.GetTransform().SetPosition({5.0f, 0.0f, 0.0f});
        auto& box = o.AddBehaviour<engine::BoxCollider>();
        box.isTrigger = true;
        auto& item = o.AddBehaviour<ItemNudge>();
        item.time = time;
        item.rotation = rotation;
        item.daParticle = puff;
        child = &S().CreateConstructing("Sprite", &o.GetTransform());
        S().FinishConstruction(o);
        return item;
    }

    // Has no rigid body and serves only as the argument of direct handler calls. Its x against the
    // item's 5 picks the side: 6 is right, 4 is left.
    engine::BoxCollider& Passer(float x) {
        engine::GameObject& o = S().CreateObject("Passer");
        o.GetTransform().SetPosition({x, 0.0f, 0.0f});
        return o.AddBehaviour<engine::BoxCollider>();
    }

    float Angle() const { return child->GetTransform().LocalEulerZ(); }

    /// The child's angles, one per change, until the wobble ends.
    std::vector<int> Angles(ItemNudge& item) {
        // Starts with the angle already reached, so a turn made inside the handler call is
        // recorded before any frame runs. The 200-frame limit is generous: ten waits of 0.1 s take
        // about 60 frames.
        std::vector<int> out{static_cast<int>(std::lround(Angle()))};
        for (int f = 0; f < 200 && item.isAnimating; ++f) {
            Step();
            const int a = static_cast<int>(std::lround(Angle()));
            if (a != out.back()) out.push_back(a);
        }
        return out;
    }

    engine::GameObject* child = nullptr;
    std::shared_ptr<CountingTemplate> puffT = std::make_shared<CountingTemplate>("Leaves");
    engine::Prefab puff = puffT;
};

TEST_F(ItemNudgeTest, EnteringFromTheRightWobblesAnticlockwiseAndEndsWhereItStarted) {
    ItemNudge& item = Item();
    Step();
    item.OnTriggerEntered(Passer(6.0f));
    EXPECT_TRUE(item.isAnimating);
    // Ten turns of 2 degrees: four up to 8, five down to -2 and one back, so 8 - 10 + 2 = 0. The
    // leading 2 is applied at once by the handler.
    EXPECT_EQ(Angles(item), (std::vector<int>{2, 4, 6, 8, 6, 4, 2, 0, -2, 0}));
    EXPECT_FALSE(item.isAnimating);
    EXPECT_EQ(item.GetTransform().LocalEulerZ(), 0.0f) << "the item itself does not turn";
}

TEST_F(ItemNudgeTest, EnteringFromTheLeftWobblesClockwise) {
    ItemNudge& item = Item();
    Step();
    item.OnTriggerEntered(Passer(4.0f));
    EXPECT_EQ(Angles(item), (std::vector<int>{-2, -4, -6, -8, -6, -4, -2, 0, 2, 0}));
}

TEST_F(ItemNudgeTest, LeavingMirrorsTheSidesAndIsIgnoredDuringAWobble) {
    ItemNudge& item = Item();
    Step();
    engine::BoxCollider& left = Passer(4.0f);
    item.OnTriggerLeft(left);  // left of the item: anticlockwise
    // Five frames are fewer than the six of a 0.1 s wait, so the first turn still stands and
    // Angles records the whole wobble from 2.
    Step(5);
    item.OnTriggerLeft(Passer(6.0f));
    item.OnTriggerEntered(left);
    EXPECT_EQ(Angles(item), (std::vector<int>{2, 4, 6, 8, 6, 4, 2, 0, -2, 0})) << "not mirrored, not restarted";
}

TEST_F(ItemNudgeTest, EachStepWaitsTheTimeReadWhenCreated) {
    ItemNudge& item = Item(0.5f);
    item.time = 0.05f;  // too late: the wait was made when created
    Step();
    item.OnTriggerEntered(Passer(6.0f));
    // 0.5 s is 30 frames: after 29 only the immediate first turn shows, after 31 the second has
    // followed. With the later 0.05 s the item would be far ahead by now.
    Step(29);
    EXPECT_NEAR(Angle(), 2.0f, 1e-4f);
    Step(2);
    EXPECT_NEAR(Angle(), 4.0f, 1e-4f);
    const int frames = StepUntil([&] { return !item.isAnimating; }, 600);
    // The 31 frames already run count too, so the whole wobble is ten waits of 30 frames, or 300,
    // give or take two.
    EXPECT_NEAR(frames + 31, 10 * 30, 2) << "ten waits of 0.5 s in all";
}

TEST_F(ItemNudgeTest, APassingBodyWobblesIt) {
    Ground();
    ItemNudge& item = Item();
    Step();
    Loose("Crate", {5.5f, 3.0f});
    StepUntil([&] { return item.isAnimating; }, 120);
    EXPECT_TRUE(item.isAnimating);
}

TEST_F(ItemNudgeTest, SwitchedOffMidWobbleItComesBackUprightAndReady) {
    ItemNudge& item = Item();
    Step();
    item.OnTriggerEntered(Passer(6.0f));
    Step(20);
    // Twenty frames in, the child is tilted and the wobble still running. Switching off has to
    // clear both the angle and isAnimating at once, because a flag left on would make the item
    // ignore every later touch.
    item.Object().SetActive(false);
    EXPECT_FALSE(item.isAnimating);
    EXPECT_NEAR(Angle(), 0.0f, 1e-4f);
    item.Object().SetActive(true);
    item.OnTriggerEntered(Passer(6.0f));
    EXPECT_TRUE(item.isAnimating);
}

TEST_F(ItemNudgeTest, AHitPuffsParticlesAboveTheItemForTwoSeconds) {
    ItemNudge& item = Item();
    Step(3);
    EXPECT_EQ(game::AttackHitTest::Strike(Physics(), {5.0f, 0.0f}, 0.8f), 1);
    EXPECT_EQ(puffT->built, 1);
    engine::GameObject* leaves = S().FindByPath("Leaves");
    ASSERT_NE(leaves, nullptr);
    EXPECT_EQ(leaves->GetTransform().Position(), glm::vec3(5.0f, 0.5f, 0.0f));
    EXPECT_TRUE(item.Object().ActiveSelf());
    // At 60 frames a second two seconds are 120 frames, so 119 is just before the end and two more
    // are just past it.
    Step(119);
    EXPECT_EQ(Named("Leaves"), 1u);
    Step(2);
    EXPECT_EQ(Named("Leaves"), 0u);
}


// The shipped plant on the project's own collision matrix: anything that moves
// through it sets it wobbling, while the ground it stands in does not.
class PlantPrefabTest : public level_test::LevelRig {
protected:
    ItemNudge& Plant(float x) {
        engine::GameObject* plant = S().Instantiate(W().Scenes().LoadPrefab("Plant"), {x, 0.0f, 0.0f});
        EXPECT_NE(plant, nullptr);
        return *plant->Get<ItemNudge>();
    }
};

TEST_F(PlantPrefabTest, PlayersAndEnemiesOfEitherLayerWobbleItAndTheGroundItStandsInDoesNot) {
    Ground();
    float x = 0.0f;
    for (const char* layer : {"Player", "Enemy", "Default"}) {
        SCOPED_TRACE(layer);
        // The plants stand 6 units apart, so a passer left over from one layer cannot touch the
        // plant of the next.
        x += 6.0f;
        ItemNudge& plant = Plant(x);
        // Gives the plant half a second in contact with the ground before the passer arrives, so a
        // wobble caused by the ground would show first.
        Step(30);
        EXPECT_FALSE(plant.isAnimating) << "standing in the ground is no touch";
        Loose("Passer", {x + 0.2f, 3.0f}, {0.6f, 0.6f}, layer);
        StepUntil([&] { return plant.isAnimating; }, 120);
        EXPECT_TRUE(plant.isAnimating);
    }
}

}  // namespace
