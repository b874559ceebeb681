// The touch input holder: held direction and the 0.1 s action pulses.
#include <gtest/gtest.h>

#include "engine/core/Scene.h"
#include "game/persistence/GameEventsManager.h"
#include "game/player/InputController.h"
#include "tests/fixtures/HeadlessWorld.h"

namespace {

using game::InputController;
using testing_support::HeadlessWorld;

// 1/64 s is exact in binary, so the 0.1 s pulse ends on a known frame: the 7th
// (6.4 frames), read after that frame's sequences ran.
constexpr float kFrame = 1.0f / 64.0f;

// Drives one live InputController through its button methods and reads its public fields, with
// frames of exactly 1/64 s so that pulse ends can be counted in frames.
class InputControllerTest : public ::testing::Test {
protected:
    // The one step lets the holder have its first frame before a test presses anything.
    InputControllerTest() : ic(w.Scene().CreateObject("Controls").AddBehaviour<InputController>()) { Step(); }

    void Step(int frames = 1) { w.Step(frames, kFrame); }

    // Must stay declared above ic: members are initialised in declaration order, and ic is made
    // from this world's scene.
    HeadlessWorld w;
    InputController& ic;
};

// One action button as a table row, so the same pulse checks run for jump, dash and attack. The
// flag comes back by reference because a test also writes to it.
struct Action {
    const char* name;
    void (*down)(InputController&);
    void (*up)(InputController&);
    bool& (*flag)(InputController&);
};
const Action kActions[] = {
    {"jump", [](InputController& c) { c.JumpDown(); }, [](InputController& c) { c.JumpUp(); },
     [](InputController& c) -> bool& { return c.jumping; }},
    {"dash", [](InputController& c) { c.DashDown(); }, [](InputController& c) { c.DashUp(); },
     [](InputController& c) -> bool& { return c.dashing; }},
    {"attack", [](InputController& c) { c.AttackDown(); }, [](InputController& c) { c.AttackUp(); },
     [](InputController& c) -> bool& { return c.attacking; }},
};

TEST_F(InputControllerTest, APressHoldsItsFlagForOneTenthOfAScaledSecondThenDropsItWhileStillHeld) {
    for (const Action& a : kActions) {
        SCOPED_TRACE(a.name);
        a.down(ic);
        EXPECT_TRUE(a.flag(ic)) << "raised at once";
        // Six frames are 6/64 = 0.094 s, just short of the pulse; the seventh brings 0.109 s and
        // ends it.
        Step(6);
        EXPECT_TRUE(a.flag(ic)) << "0.094 s after the press";
        Step();
        EXPECT_FALSE(a.flag(ic)) << "0.109 s after the press, button still held";
        // Holding on must not start another pulse.
        Step(10);
        EXPECT_FALSE(a.flag(ic));
        a.up(ic);
    }
    EXPECT_FALSE(ic.jumping || ic.dashing || ic.attacking);
}

// Counted from the first press: release on frame 3, new press on frame 4, check on frame 9, which
// is past frame 7 where the first pulse would have ended. The new pulse ends on frame 4 + 7 = 11.
TEST_F(InputControllerTest, AReleaseDropsTheFlagAtOnceAndStopsThatPressesPulse) {
    for (const Action& a : kActions) {
        SCOPED_TRACE(a.name);
        a.down(ic);
        Step(3);
        a.up(ic);
        EXPECT_FALSE(a.flag(ic));
        Step();
        // A new press 4 frames after the first: the first press's pulse would have
        // cleared the flag on frame 7; it must not.
        a.down(ic);
        Step(5);
        EXPECT_TRUE(a.flag(ic)) << "the stopped pulse left the new one alone";
        Step(2);
        EXPECT_FALSE(a.flag(ic)) << "the new pulse ended on its own";
    }
}

// A second press without a release starts its own pulse but does not stop the first, so the flag
// drops on frame 7, only four frames after the second press.
TEST_F(InputControllerTest, TwoPressesCloseTogetherEndWhenTheFirstPulseEnds) {
    for (const Action& a : kActions) {
        SCOPED_TRACE(a.name);
        a.down(ic);
        Step(3);
        a.down(ic);
        Step(3);
        EXPECT_TRUE(a.flag(ic));
        Step();
        EXPECT_FALSE(a.flag(ic)) << "0.1 s after the first press, though the second was 0.06 s ago";
        a.flag(ic) = true;  // the second pulse still clears the flag when it ends
        // The second press came on frame 3, so its pulse ends on frame 3 + 7 = 10, three frames
        // after the flag was raised by hand.
        Step(3);
        EXPECT_FALSE(a.flag(ic));
        a.up(ic);
    }
}

TEST_F(InputControllerTest, DuringHitStopAPulseLastsLongerInRealTime) {
    // At a scale of 0.05, 120 frames count as 6 and 136 as 6.8, on either side of the 6.4 frames a
    // pulse lasts.
    w.Time().SetTimeScale(0.05f);
    ic.JumpDown();
    Step(120);  // 1.9 real seconds, 0.094 scaled
    EXPECT_TRUE(ic.jumping);
    Step(16);  // 2.1 real seconds, 0.106 scaled
    EXPECT_FALSE(ic.jumping);
}

TEST_F(InputControllerTest, MoveButtonsSetTheDirectionAndEitherReleaseStops) {
    EXPECT_EQ(ic.input, glm::vec2(0.0f, 0.0f));
    ic.MoveLeft();
    EXPECT_EQ(ic.input, glm::vec2(-1.0f, 0.0f));
    ic.MoveRight();  // left still held
    EXPECT_EQ(ic.input, glm::vec2(1.0f, 0.0f));
    // Despite its name this is the release handler: it clears the direction, whichever of the two
    // buttons was let go.
    ic.MoveUp();  // either button let go
    EXPECT_EQ(ic.input, glm::vec2(0.0f, 0.0f));
    ic.MoveRight();
    // Thirty frames are 0.47 s, several times the length of an action pulse.
    Step(30);
    EXPECT_EQ(ic.input, glm::vec2(1.0f, 0.0f)) << "a held direction does not wear off";
}

TEST_F(InputControllerTest, TheNewestHolderWinsAndTheOlderBehaviourGoesButNotItsObject) {
    EXPECT_EQ(InputController::Instance(w.Svc()).Get(), &ic);
    engine::Ref<InputController> older(&ic);
    // Watched apart from the behaviour, since the behaviour is removed and the object that carried
    // it stays.
    engine::Ref<engine::GameObject> olderObject(&ic.Object());
    auto& newer = w.Scene().CreateObject("MoreControls").AddBehaviour<InputController>();
    EXPECT_EQ(InputController::Instance(w.Svc()).Get(), &newer) << "readers see the new one at once";
    newer.MoveLeft();
    EXPECT_EQ(InputController::Instance(w.Svc())->input.x, -1.0f);
    // The instance changes hands at once, but the older behaviour is gone only after a frame has
    // run.
    Step();
    EXPECT_FALSE(older);
    EXPECT_TRUE(olderObject);
    EXPECT_EQ(InputController::Instance(w.Svc()).Get(), &newer);
}

// The instance must read as empty rather than point at a destroyed holder, and the next holder
// must be able to take the place.
TEST_F(InputControllerTest, AHolderOfAnUnloadedSceneLeavesTheInstanceEmpty) {
    w.Scene().UnloadNonPersistent();
    Step();
    EXPECT_FALSE(InputController::Instance(w.Svc()));
    auto& next = w.Scene().CreateObject("Controls").AddBehaviour<InputController>();
    EXPECT_EQ(InputController::Instance(w.Svc()).Get(), &next);
}

// Worlds side by side (tests, tools) each keep their own holder and their own hub:
// the newest-wins rule and the first-wins rule both stay inside one world.
TEST(InputControllerWorlds, TwoWorldsSideBySideKeepTheirOwnHolderAndHub) {
    HeadlessWorld a;
    HeadlessWorld b;
    // World a is filled first and b second. If the rules reached across worlds, newest-wins would
    // remove the holder of a, and first-wins would remove the hub of b; those are the two asserted
    // alive below.
    auto& controlsA = a.Scene().CreateObject("Controls").AddBehaviour<InputController>();
    auto& hubA = a.Scene().CreateObject("Events").AddBehaviour<game::GameEventsManager>();
    engine::Ref<InputController> refA(&controlsA);
    engine::Ref<game::GameEventsManager> hubRefA(&hubA);
    auto& controlsB = b.Scene().CreateObject("Controls").AddBehaviour<InputController>();
    auto& hubB = b.Scene().CreateObject("Events").AddBehaviour<game::GameEventsManager>();
    engine::Ref<game::GameEventsManager> hubRefB(&hubB);
    // Removal takes a frame, as the newest-holder test shows, so both worlds step before the
    // survivors are checked.
    a.Step(2, kFrame);
    b.Step(2, kFrame);

    ASSERT_TRUE(refA) << "the newer holder of another world leaves this one's alone";
    ASSERT_TRUE(hubRefB) << "a hub is the first of its own world, whatever another world holds";
    EXPECT_EQ(InputController::Instance(a.Svc()).Get(), &controlsA);
    EXPECT_EQ(InputController::Instance(b.Svc()).Get(), &controlsB);
    EXPECT_EQ(game::GameEventsManager::instance(a.Svc()).Get(), hubRefA.Get());
    EXPECT_EQ(game::GameEventsManager::instance(b.Svc()).Get(), &hubB);

    // A press in b must leave the input of a at zero, so the state itself is separate and not just
    // the pointers to it.
    controlsB.MoveLeft();
    EXPECT_EQ(InputController::Instance(a.Svc())->input, glm::vec2(0.0f, 0.0f));
    EXPECT_EQ(InputController::Instance(b.Svc())->input.x, -1.0f);
}

}  // namespace
