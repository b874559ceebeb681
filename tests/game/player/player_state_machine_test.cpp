// The player's state machine: the manager, how the player drives it, and the
// shared grounded and air rules.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/game/player/player_test_support.h"

namespace {

using engine::Key;
using game::PlayerMovement;
using game::PlayerStateManager;
using game::PlayerStates;
using player_test::PlayerRig;

// Writes every hook it receives into a shared journal.
class JournalState : public PlayerStates {
public:
    // The name ends up in the base state's anim, which the hooks below use as the prefix of their
    // entries. The journal comes in by reference so that several states write into one list and
    // the order between them can be checked.
    JournalState(PlayerMovement& p, PlayerStateManager& m, std::string name, std::vector<std::string>& journal)
        : PlayerStates(p, m, std::move(name)), journal_(journal) {}
    void Enter() override { journal_.push_back(anim + ".Enter"); }
    void Exit() override { journal_.push_back(anim + ".Exit"); }

private:
    // Not owned: the vector must outlive every state that writes to it.
    std::vector<std::string>& journal_;
};

TEST(PlayerStateManagerTest, InitialiseEntersWithoutExitAndChangeAlwaysExitsThenEntersEvenTheSameState) {
    PlayerMovement owner;
    PlayerStateManager m;
    std::vector<std::string> journal;
    JournalState a(owner, m, "A", journal);
    JournalState b(owner, m, "B", journal);
    EXPECT_EQ(m._currentState, nullptr);

    // The start writes only A.Enter. The first change adds A.Exit and B.Enter, and the second adds
    // B.Exit and B.Enter, because a change to the state that is already current is carried out in
    // full and not skipped.
    m.IntitializeState(a);
    m.ChangeState(b);
    m.ChangeState(b);
    EXPECT_EQ(m._currentState, &b);
    EXPECT_EQ(journal, (std::vector<std::string>{"A.Enter", "A.Exit", "B.Enter", "B.Exit", "B.Enter"}));
}

TEST(PlayerStatesTest, TheBaseStateStoresItsOwnersAndParameterAndDoesNothing) {
    PlayerMovement owner;
    PlayerStateManager m;
    PlayerStates s(owner, m, "Run");
    EXPECT_EQ(&s.player, &owner);
    EXPECT_EQ(&s.stateManager, &m);
    EXPECT_EQ(s.anim, "Run");
    EXPECT_FALSE(s.trigger);
    // The hooks have no result to compare. The calls pass by returning normally with an owner that
    // belongs to no scene and has no body or probes.
    s.Enter();
    s.Update();
    s.PhysicsUpdate();
    s.AnimationTrigger();
    s.Exit();
}

class PlayerMachineTest : public PlayerRig {};

TEST_F(PlayerMachineTest, CreationMakesTheManagerAndTheEightStatesWithTheirParameters) {
    Ground();
    Services();
    PlayerMovement& pm = MakePlayer();
    ASSERT_TRUE(pm.playerStateManager);
    EXPECT_EQ(pm.playerStateManager->CurrentState(), nullptr) << "no state before the first frame";
    // Jump and air are separate states that share the parameter "Jump", so the parameter alone
    // does not identify a state.
    const std::vector<std::pair<PlayerStates*, std::string>> expected = {
        {pm.playerGroundedState.get(), "Fall"}, {pm.movePlayerState.get(), "Run"},
        {pm.idlePlayerState.get(), "Idle"},     {pm.jumpPlayerState.get(), "Jump"},
        {pm.airPlayerState.get(), "Jump"},      {pm.dashPlayerState.get(), "Dash"},
        {pm.wallSlidePlayerState.get(), "Slide"}, {pm.attackPlayerState.get(), "Attack"}};
    for (const auto& [state, anim] : expected) {
        ASSERT_NE(state, nullptr);
        EXPECT_EQ(state->anim, anim);
        EXPECT_EQ(&state->player, &pm);
        // Addresses are compared, not values: each state has to refer to the player's own manager,
        // or its state changes would go to another one.
        EXPECT_EQ(&state->stateManager, pm.playerStateManager.get());
    }
    // The idle and run states carry the grounded rules.
    EXPECT_NE(dynamic_cast<game::PlayerGroundedState*>(pm.idlePlayerState.get()), nullptr);
    EXPECT_NE(dynamic_cast<game::PlayerGroundedState*>(pm.movePlayerState.get()), nullptr);
}

TEST_F(PlayerMachineTest, TheFirstFrameStartsInTheGroundedStateWhoseFirstUpdateMovesOnToIdle) {
    Ground();
    Services();
    PlayerMovement& pm = MakePlayer();
    // Before the first frame an animation event has no state to reach.
    pm.AnimationTrigger();
    // A single frame is enough to see both steps. The player stands still with no input, so the
    // grounded state's first update already picks idle.
    Step();
    // The first frame initialises the grounded state and then runs its update.
    EXPECT_EQ(Current(), pm.idlePlayerState.get());
}

TEST_F(PlayerMachineTest, TheMachineTicksTheCurrentStateEveryFrameAndEveryPhysicsStep) {
    PlayerMovement& pm = Level();
    input->MoveRight();
    // The condition is tested before each frame and the wait ends after 10 frames at the latest.
    // The assertion that follows tells a real change to the run state from a wait that ran out.
    StepUntil([&] { return Current() == pm.movePlayerState.get(); }, 10);
    ASSERT_EQ(Current(), pm.movePlayerState.get());
    // The run state's physics step sets the run velocity: horizontal × speed × step.
    Step(3);
    // The expected value is built from engine::Time::fixedStep, so it follows a change of the step
    // length. The 200 is the speed the player has without any setting from the rig; a new default
    // speed has to be repeated here.
    EXPECT_FLOAT_EQ(Body().Velocity().x, 1.0f * 200.0f * engine::Time::fixedStep);
}

// ---- the grounded rules ----

struct GroundedCase {
    // Shown in failure messages, while the test itself is named by its index. The table uses
    // designated initializers, so its rows must name the fields in the order they are declared
    // here.
    const char* name;
    bool busy = false;
    bool airborne = false;
    glm::vec2 velocity{0.0f, 0.0f};
void PrintTo(const GroundedCase& c, std::ostream* os) { *os << c.name; }

    float horizontal = 0.0f;
    bool keyQ = false;
    bool keyF = false;
    bool jumpButton = false;
    bool touchAttack = false;
    bool touchJump = false;
    bool touchDash = false;
    // Both cool-downs start below zero, which means they have run out. A row sets a positive value
    // to make the touch button wait.
    float attackCoolDown = -1.0f;
    float cooldown = -1.0f;
    // One of the names StateNamed knows. A misspelt name gives null there, which fails the
    // comparison instead of passing unnoticed.
    const char* expected = "";
};

class GroundedRulesTest : public PlayerRig, public ::testing::WithParamInterface<GroundedCase> {
protected:
    // Reads the rig's player, so it can be used only after the player has been made.
    PlayerStates* StateNamed(const std::string& name) {
        PlayerMovement& pm = *player;
        if (name == "grounded") return pm.playerGroundedState.get();
        if (name == "idle") return pm.idlePlayerState.get();
        if (name == "run") return pm.movePlayerState.get();
        if (name == "jump") return pm.jumpPlayerState.get();
        if (name == "air") return pm.airPlayerState.get();
        if (name == "dash") return pm.dashPlayerState.get();
        if (name == "attack") return pm.attackPlayerState.get();
        return nullptr;
    }
};

TEST_P(GroundedRulesTest, PicksTheStateOfTheFirstRuleThatApplies) {
    const GroundedCase& c = GetParam();
    PlayerMovement& pm = Level();
    // The body is moved after the level has settled and no frame follows, so it is still 5 units
    // up, far beyond the 0.2 ground check distance, when the rules run.
    if (c.airborne) Body().SetPosition({0.0f, 5.0f});
    engine::Input& in = W().GetInput();
    if (c.keyQ) in.KeyDown(Key::Q);
    if (c.keyF) in.KeyDown(Key::F);
    if (c.jumpButton) in.KeyDown(Key::Space);
    input->attacking = c.touchAttack;
    input->jumping = c.touchJump;
    input->dashing = c.touchDash;
    // These fields are written straight into the player, and no frame runs before the update
    // below. The rules therefore see exactly the values of the row, not ones the player has
    // recomputed or counted down.
    pm.Busy = c.busy;
    pm.horizontal = c.horizontal;
    pm.attackCoolDown = c.attackCoolDown;
    pm.cooldown = c.cooldown;
    pm.playerStateManager->IntitializeState(*pm.playerGroundedState);
    // Set after the state is entered, so that nothing done on entry can change the velocity the
    // row asks for.
    Body().SetVelocity(c.velocity);

    // Called directly instead of through a frame, so exactly one pass of the grounded rules is
    // judged, without physics or a second state's update after it.
    pm.playerGroundedState->Update();
    EXPECT_EQ(Current(), StateNamed(c.expected)) << c.name << ": expected " << c.expected;
}

// Each row departs from a player at rest on the ground with no input. The falling rows show that
// the fall does not end the update: with velocity (0, -1) and no input idle replaces air, with (2,
// -1) and a direction held run replaces it, and with (0, -1) and a direction held neither applies,
// so air stays. The cool-down rows come in pairs: a key acts even at 0.5, while the touch button
// is refused until the value is below zero.
INSTANTIATE_TEST_SUITE_P(
    Table, GroundedRulesTest,
    ::testing::Values(
        GroundedCase{.name = "standing still", .expected = "idle"},
        GroundedCase{.name = "busy blocks every rule, the fall check too", .busy = true, .airborne = true,
                     .velocity = {0, -3}, .keyQ = true, .expected = "grounded"},
        GroundedCase{.name = "falling against a wall: the fall stands", .velocity = {0, -1}, .horizontal = 1,
                     .expected = "air"},
        GroundedCase{.name = "falling, no input: idle overrides", .velocity = {0, -1}, .expected = "idle"},
        GroundedCase{.name = "falling while running: run overrides", .velocity = {2, -1}, .horizontal = 1,
                     .expected = "run"},
        GroundedCase{.name = "running", .velocity = {2, 0}, .horizontal = 1, .expected = "run"},
        GroundedCase{.name = "direction held, not yet moving: no change", .horizontal = 1, .expected = "grounded"},
        GroundedCase{.name = "off the ground", .airborne = true, .expected = "air"},
        GroundedCase{.name = "key Q ignores the attack cool-down", .keyQ = true, .attackCoolDown = 0.5f,
                     .expected = "attack"},
        GroundedCase{.name = "touch attack waits for the cool-down", .touchAttack = true, .attackCoolDown = 0.2f,
                     .expected = "idle"},
        GroundedCase{.name = "touch attack refused, later rules still apply", .touchAttack = true,
                     .touchJump = true, .attackCoolDown = 0.2f, .expected = "jump"},
        GroundedCase{.name = "touch attack beats touch jump", .touchAttack = true, .touchJump = true,
                     .expected = "attack"},
        GroundedCase{.name = "the Jump button", .jumpButton = true, .expected = "jump"},
        GroundedCase{.name = "touch jump", .touchJump = true, .expected = "jump"},
        GroundedCase{.name = "jump beats dash", .keyF = true, .touchJump = true, .expected = "jump"},
        GroundedCase{.name = "key F ignores the dash cool-down", .keyF = true, .cooldown = 0.5f, .expected = "dash"},
        GroundedCase{.name = "touch dash waits for the cool-down", .touchDash = true, .cooldown = 0.5f,
                     .expected = "idle"},
        GroundedCase{.name = "touch dash", .touchDash = true, .cooldown = -0.01f, .expected = "dash"},
        GroundedCase{.name = "an action from the air too", .airborne = true, .keyQ = true, .expected = "attack"}),
    [](const ::testing::TestParamInfo<GroundedCase>& info) { return "Case" + std::to_string(info.index); });

// ---- the air rules ----

struct AirCase {
    const char* name;
    bool onGround = false;
    bool wall = false;
    bool busy = false;
    bool keyQ = false;
    bool touchAttack = false;
    // Below zero the touch attack is free. Key Q does not look at this value.
    float attackCoolDown = -1.0f;
    // Either "idle", "slide" or "attack"; the test takes any other text to mean the air state.
    const char* expected = "";
};
void PrintTo(const AirCase& c, std::ostream* os) { *os << c.name; }


class AirRulesTest : public PlayerRig, public ::testing::WithParamInterface<AirCase> {};

TEST_P(AirRulesTest, LandsBeforeItLooksForAWallAndOnlyTheAttackWaitsForBusy) {
    const AirCase& c = GetParam();
    Ground();
    // Its face 0.35 units right of the player's centre: inside the wall probe.
    if (c.wall) Box("Wall", {0.75f, 3.0f}, {0.8f, 6.0f});
    Services();
    PlayerMovement& pm = MakePlayer();
    // The player settles on the ground first, so the rows with onGround need no further setup.
    Step(10);
    // Lifted to y = 3 without a frame in between. The wall reaches from y = 0 to y = 6, so the
    // wall probe, half a unit above the feet at y = 3.5, still faces it.
    if (!c.onGround) Body().SetPosition({0.0f, 3.0f});
    if (c.keyQ) W().GetInput().KeyDown(Key::Q);
    input->attacking = c.touchAttack;
    pm.attackCoolDown = c.attackCoolDown;
    pm.Busy = c.busy;
    pm.playerStateManager->IntitializeState(*pm.airPlayerState);
    // Counted after the air state is entered, so only puffs built by the update below make up the
    // difference.
    const int puffs = jumpPuffT->built;

    pm.airPlayerState->Update();
    // The cast gives the innermost choice the base pointer type, because the attack and air
    // pointers have no common type of their own. The outer choices then convert to it.
    PlayerStates* want = std::string(c.expected) == "idle"    ? pm.idlePlayerState.get()
                         : std::string(c.expected) == "slide" ? pm.wallSlidePlayerState.get()
                         : std::string(c.expected) == "attack" ? static_cast<PlayerStates*>(pm.attackPlayerState.get())
                                                               : pm.airPlayerState.get();
    EXPECT_EQ(Current(), want) << c.name;
    // Landing plays the landing puff.
    EXPECT_EQ(jumpPuffT->built - puffs, std::string(c.expected) == "idle" ? 1 : 0) << c.name;
}

// The rows with two conditions fix the order of the rules: a wall touched while grounded gives
// idle, not slide. Busy holds back the attack but neither landing nor sliding. Key Q attacks at a
// cool-down of 0.3, while the touch button is refused at 0.1.
INSTANTIATE_TEST_SUITE_P(
    Table, AirRulesTest,
    ::testing::Values(AirCase{.name = "coasting", .expected = "air"},
                      AirCase{.name = "landing", .onGround = true, .expected = "idle"},
                      AirCase{.name = "a wall ahead", .wall = true, .expected = "slide"},
                      AirCase{.name = "a wall while grounded: land first", .onGround = true, .wall = true,
                              .expected = "idle"},
                      AirCase{.name = "busy still lands", .onGround = true, .busy = true, .expected = "idle"},
                      AirCase{.name = "busy still slides", .wall = true, .busy = true, .expected = "slide"},
                      AirCase{.name = "busy blocks the attack", .busy = true, .keyQ = true, .expected = "air"},
                      AirCase{.name = "key Q", .keyQ = true, .attackCoolDown = 0.3f, .expected = "attack"},
                      AirCase{.name = "touch attack in cool-down", .touchAttack = true, .attackCoolDown = 0.1f,
                              .expected = "air"},
                      AirCase{.name = "touch attack", .touchAttack = true, .expected = "attack"}),
    [](const ::testing::TestParamInfo<AirCase>& info) { return "Case" + std::to_string(info.index); });

TEST_F(PlayerMachineTest, AirControlIsThePlainProductOfAirmoveAndHorizontal) {
    PlayerMovement& pm = Level();
    // High above the ground and with no wall near, so neither landing nor sliding ends the air
    // state before it steers.
    Body().SetPosition({0.0f, 5.0f});
    Body().SetVelocity({7.0f, -2.5f});
    pm.airmove = 3.0f;
    pm.horizontal = -1.0f;
    pm.playerStateManager->IntitializeState(*pm.airPlayerState);
    pm.airPlayerState->Update();
    // 3 × -1 = -3 replaces the old 7: nothing is added to it, and the step length plays no part.
    // The vertical speed stays at -2.5 because no physics step runs in which gravity could act.
    EXPECT_FLOAT_EQ(Body().Velocity().x, -3.0f);
    EXPECT_FLOAT_EQ(Body().Velocity().y, -2.5f);
}

}  // namespace
