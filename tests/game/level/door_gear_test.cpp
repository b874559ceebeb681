// Doors that open for a while and close by themselves, and gears whose touch fires
// the operations bound in the level data, then re-arms after a delay.
#include <string>

#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/physics/BoxCollider.h"
#include "game/level/Door.h"
#include "game/level/Gear.h"
#include "tests/game/level/level_test_support.h"

namespace {

using engine::AudioCall;

// The Door and Gear prefabs, wired as a level wires them: the gear opens the door.
class DoorGearTest : public level_test::LevelRig {
protected:
    // The scene comes from level text, so the gear's binding to the door's Open goes through the
    // same loader as a real level. Hand and Stick differ in layer, Player against Enemy, and wait
    // at (40, 40), far from the gear, because the tests pass their colliders to the gear's handler
    // directly.
    DoorGearTest() {
        const std::string error = W().Scenes().LoadSceneFromText(R"({"format": 1, "name": "Doors", "objects": [
            {"prefab": "SoundManager", "name": "SoundManager"},
            {"prefab": "Door", "name": "Door", "position": [6, 0]},
            {"prefab": "Gear", "name": "Gear", "position": [2, 1],
             "overrides": {".:Gear": {"customEvent": [{"target": "Door", "op": "Open"}], "time": 5}}},
            {"name": "Hand", "layer": "Player", "position": [40, 40],
             "components": [{"type": "BoxCollider", "isTrigger": true}]},
            {"name": "Stick", "layer": "Enemy", "position": [40, 40],
             "components": [{"type": "BoxCollider", "isTrigger": true}]}]})",
                                                                  "Doors.json");
        EXPECT_EQ(error, "");
        door = S().FindBehaviour<game::Door>();
        gear = S().FindBehaviour<game::Gear>();
        hand = S().FindByPath("Hand")->Get<engine::BoxCollider>();
        stick = S().FindByPath("Stick")->Get<engine::BoxCollider>();
        Step();
    }

    // The door blocks the way while its collider is enabled, so the effect of Open can be checked
    // without running a frame.
    bool Solid() { return door->col->Enabled(); }
    std::string DoorState() { return door->animator->CurrentStateName(); }
    std::size_t DoorSounds() { return OneShots("sfx/door"); }
    // Turns seconds into whole frames at 60 a second. Adding a half rounds to the nearest frame,
    // so 4.3 s gives 258 even if the float product falls just short of it.
    void Seconds(float s) { Step(static_cast<int>(s * 60.0f + 0.5f)); }

    game::Door* door = nullptr;
    game::Gear* gear = nullptr;
    engine::BoxCollider* hand = nullptr;
    engine::BoxCollider* stick = nullptr;
};

TEST_F(DoorGearTest, ADoorOpensForItsTimeThenClosesWithSoundAndAnimation) {
    ASSERT_TRUE(door && door->col);
    EXPECT_EQ(door->col.Get(), door->Object().Get<engine::BoxCollider>());
    EXPECT_TRUE(Solid());
    EXPECT_EQ(DoorState(), "Closed");
    door->Open();
    EXPECT_FALSE(Solid()) << "passable at once";
    EXPECT_EQ(DoorSounds(), 1u);
    Step(3);
    EXPECT_EQ(DoorState(), "Opening");
    Step(40);
    EXPECT_EQ(DoorState(), "Open");
    // With the 3 and 40 frames above this makes 301, one past the 300 frames of 5 s.
    Seconds(4.3f);  // 5 s after opening
    EXPECT_TRUE(Solid());
    EXPECT_EQ(DoorSounds(), 2u);
    Step(40);
    EXPECT_EQ(DoorState(), "Closed");
}

TEST_F(DoorGearTest, OpenedTwiceTwoSecondsApartItClosesAtFiveAndAgainAtSeven) {
    door->Open();
    Seconds(2.0f);
    door->Open();
    EXPECT_EQ(DoorSounds(), 2u);
    // Frame 294 after the first opening, six short of its 5 s. The door is still passable, so the
    // second Open has not closed it early.
    Seconds(2.9f);
    EXPECT_FALSE(Solid());
    Seconds(0.2f);  // 5 s after the first opening
    EXPECT_TRUE(Solid()) << "the first timer closes it";
    EXPECT_EQ(DoorSounds(), 3u);
    Step(40);
    EXPECT_EQ(DoorState(), "Closed");
    // Frame 306 + 40 + 72 = 418, two short of the second timer's end at 120 + 300 = 420, so no
    // fourth sound has played yet.
    Seconds(1.2f);
    EXPECT_EQ(DoorSounds(), 3u);
    Seconds(0.2f);  // 7 s: the second timer closes it again
    EXPECT_EQ(DoorSounds(), 4u);
    EXPECT_TRUE(Solid());
    Step(3);
    EXPECT_EQ(DoorState(), "Closing") << "the close animation plays again";
}

TEST_F(DoorGearTest, AGearFiresItsEventOnTheFirstTouchByThePlayerLayer) {
    // The handler is called directly and no frame runs before the checks, so the flag, the sound
    // and the bound Open must all happen within the call.
    gear->OnTriggerEntered(*hand);
    EXPECT_TRUE(gear->isOpen);
    EXPECT_EQ(OneShots("sfx/gear"), 1u);
    EXPECT_FALSE(Solid()) << "the bound Open ran";
}

TEST_F(DoorGearTest, AGearIgnoresOtherLayers) {
    gear->OnTriggerEntered(*stick);
    Step(5);
    EXPECT_FALSE(gear->isOpen);
    EXPECT_EQ(OneShots("sfx/gear"), 0u);
    EXPECT_TRUE(Solid());
}

TEST_F(DoorGearTest, TouchingAFiredGearTwiceStartsTwoDelaysAndTheFirstReArmsIt) {
    gear->OnTriggerEntered(*hand);  // fires
    Seconds(1.0f);
    gear->OnTriggerEntered(*hand);  // first delay: re-armed at 6 s
    Seconds(1.0f);
    gear->OnTriggerEntered(*hand);  // second delay: ends at 7 s
    EXPECT_EQ(OneShots("sfx/gear"), 1u) << "touches while fired do not fire";
    // Frame 354, or 5.9 s. A gear still open here shows that the firing touch at 0 s started no
    // delay of its own, which would have ended at 5 s.
    Seconds(3.9f);
    EXPECT_TRUE(gear->isOpen);
    Seconds(0.2f);  // just past 6 s
    EXPECT_FALSE(gear->isOpen) << "re-armed by the first delay";
    gear->OnTriggerEntered(*hand);
    EXPECT_TRUE(gear->isOpen);
    EXPECT_EQ(OneShots("sfx/gear"), 2u) << "fires again";
    Seconds(1.0f);  // the second delay ends now, 7 s: it re-arms the gear early
    EXPECT_FALSE(gear->isOpen);
}

TEST_F(DoorGearTest, ThePlayerWalkingIntoTheGearOpensTheDoor) {
    Services();
    MakePlayer();
    Ground();
    Step(5);
    // Zero frames: the player is only placed here, and StepUntil then runs the frames in which
    // physics finds the overlap. MakePlayer must come first, because PlayerTo dereferences the
    // player.
    PlayerTo({2.0f, 0.0f}, 0);
    StepUntil([&] { return gear->isOpen; }, 20);
    EXPECT_TRUE(gear->isOpen);
    EXPECT_FALSE(Solid());
}

}  // namespace
