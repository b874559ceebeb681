// Breakable objects and their barriers: the hits it takes, the delayed
// disappearance with a single burst, barriers that clear on their own delays and
// kill on touch, the health bar, and the player's blow reaching them.
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/audio/RecordingBackend.h"
#include "engine/core/Log.h"
#include "game/hazards/Destructible.h"
#include "game/hazards/HealthDestructible.h"
#include "game/hazards/Targets.h"
#include "game/player/AttackHitTest.h"
#include "tests/game/level/level_test_support.h"

namespace {

using game::Destructible;
using game::Targets;
using level_test::CountingTemplate;

// Steps breakables and barriers through exact frame counts at 60 a second and checks health,
// sounds, bursts and what is still active. Each Damage call takes 20 health; the hit that reaches
// zero starts the delayed disappearance, which the breakable's targets join with delays of their
// own. Aim connects a breakable to its targets, and the counting templates record how many bursts
// were built. The breakable's first frame resets its health to 100, so tests that want a nearly
// broken one must step once before lowering it.
class DestructibleTest : public level_test::LevelRig {
protected:
    DestructibleTest() { Services(); }

    Destructible& Breakable(float deactivateTime = 1.0f) {
        // The object is held in construction while its fields are filled in, so the delay, burst
        // and sound are set before FinishConstruction completes it.
        engine::GameObject& o = S().CreateConstructing("Crate");
        o.GetTransform().SetPosition({2.0f, 1.0f, 0.0f});
        auto& d = o.AddBehaviour<Destructible>();
        d.deactivateTime = deactivateTime;
        d.DestroyParticle = burst;
        d.sound = engine::AudioClip("sfx/break");
        S().FinishConstruction(o);
        return d;
    }

    Targets& Barrier(const std::string& name, float deactivateTime, glm::vec2 at = {6.0f, 0.0f}) {
        engine::GameObject& o = S().CreateConstructing(name);
        o.GetTransform().SetPosition({at, 0.0f});
        auto& t = o.AddBehaviour<Targets>();
        t.deactivateTime = deactivateTime;
        t.DestroyParticle = barrierBurst;
        S().FinishConstruction(o);
        return t;
    }

    // Replaces the old list instead of adding to it, so an empty list leaves the breakable with no
    // targets.
    static void Aim(Destructible& d, std::initializer_list<engine::GameObject*> targets) {
        d.targets.clear();
        for (engine::GameObject* t : targets) d.targets.emplace_back(t);
    }

    // The test keeps the shared pointer to read the built count, and the prefab handle below is
    // made from it. The templates must therefore be declared before the handles.
    std::shared_ptr<CountingTemplate> burstT = std::make_shared<CountingTemplate>("Burst");
    std::shared_ptr<CountingTemplate> barrierBurstT = std::make_shared<CountingTemplate>("BarrierBurst");
    engine::Prefab burst = burstT;
    engine::Prefab barrierBurst = barrierBurstT;
};

TEST_F(DestructibleTest, TheFifthHitBreaksItAndEveryHitSounds) {
    Destructible& d = Breakable(0.0f);
    d.health = 40.0f;  // the first frame resets it
    // The target is not decoration: without one that is present, the breakable would never vanish.
    Aim(d, {&Barrier("Gate", 0.0f).Object()});
    Step();
    EXPECT_FLOAT_EQ(d.health, 100.0f);
    for (int hit = 1; hit <= 4; ++hit) {
        d.Damage();
        Step(5);
        EXPECT_FLOAT_EQ(d.health, 100.0f - 20.0f * static_cast<float>(hit));
        EXPECT_TRUE(d.Object().ActiveSelf()) << "hit " << hit;
    }
    EXPECT_EQ(OneShots("sfx/break"), 4u);
    d.Damage();
    // No frame has run since the fifth hit, so the sound has to come from the Damage call itself.
    EXPECT_EQ(OneShots("sfx/break"), 5u);
    Step(2);
    EXPECT_FALSE(d.Object().ActiveSelf());
    EXPECT_EQ(burstT->built, 1);
}

TEST_F(DestructibleTest, TargetsVanishAfterTheirOwnDelayAndTheBreakableWithOneBurst) {
    Destructible& d = Breakable(1.0f);
    Targets& a = Barrier("BarrierA", 1.0f);
    Targets& b = Barrier("BarrierB", 1.5f, {8.0f, 0.0f});
    // With two targets the breakable runs its disappearing sequence twice, which gives two chances
    // to build its burst, yet only one may appear.
    Aim(d, {&a.Object(), &b.Object()});
    Step();
    d.health = 20.0f;
    d.Damage();  // the breaking hit at T
    // 59 frames are just short of the 1 s delay, and the single step after them completes it. This
    // pins the moment to the frame.
    Step(59);
    EXPECT_TRUE(d.Object().ActiveSelf());
    EXPECT_TRUE(a.Object().ActiveSelf());
    Step(1);  // T + 1 s
    EXPECT_FALSE(d.Object().ActiveSelf());
    EXPECT_FALSE(a.Object().ActiveSelf());
    EXPECT_TRUE(b.Object().ActiveSelf());
    EXPECT_EQ(burstT->built, 1) << "two copies of the sequence ended together; one burst";
    EXPECT_EQ(barrierBurstT->built, 1);
    Step(30);  // T + 1.5 s
    EXPECT_FALSE(b.Object().ActiveSelf());
    EXPECT_EQ(barrierBurstT->built, 2);
    EXPECT_EQ(burstT->built, 1);

    // The bursts sit half a unit above their owners and go after 2 s and 2.5 s.
    engine::GameObject* crateBurst = S().FindByPath("Burst");
    ASSERT_NE(crateBurst, nullptr);
    // The crate stands at y = 1, so half a unit above it is 1.5.
    EXPECT_NEAR(crateBurst->GetTransform().Position().y, 1.5f, 1e-5f);
    // 60 + 30 + 91 = 181 frames since the hit, one past 3 s. The crate's burst, built at 1 s, has
    // had its 2 s, while the gates' bursts were built at 1 s and 1.5 s and last 2.5 s.
    Step(91);  // just after T + 3 s: the crate's burst is 2 s old
    EXPECT_EQ(Named("Burst"), 0u);
    EXPECT_EQ(Named("BarrierBurst"), 2u);
    Step(30);  // T + 3.5 s: the first gate's burst is 2.5 s old
    EXPECT_EQ(Named("BarrierBurst"), 1u);
    // Now 241 frames, one past 4 s, when the second gate's burst of 1.5 s has also had its 2.5 s.
    Step(30);
    EXPECT_EQ(Named("BarrierBurst"), 0u);
}

TEST_F(DestructibleTest, WithNoPresentTargetItNeverVanishesAndKeepsSounding) {
    Destructible& empty = Breakable(0.0f);
    Destructible& orphaned = Breakable(0.0f);
    Targets& gone = Barrier("Gone", 0.0f);
    Aim(orphaned, {&gone.Object()});
    // Destroyed while still listed, so this breakable has an entry that leads nowhere, unlike the
    // other one, whose list is empty. Both must behave alike.
    S().Destroy(gone.Object());
    Step();
    for (int hit = 0; hit < 8; ++hit) {
        empty.Damage();
        orphaned.Damage();
        Step(3);
    }
    EXPECT_TRUE(empty.Object().ActiveSelf());
    EXPECT_TRUE(orphaned.Object().ActiveSelf());
    // Health is not held at zero: 100 - 8 x 20 = -60. Each of the two breakables sounds on all
    // eight hits, which makes the 16 below.
    EXPECT_FLOAT_EQ(empty.health, -60.0f);
    EXPECT_EQ(OneShots("sfx/break"), 16u);
    EXPECT_EQ(burstT->built, 0);
}

TEST_F(DestructibleTest, AnInactiveTargetStaysOffButTheBreakableStillGoes) {
    Destructible& d = Breakable(0.2f);
    Targets& off = Barrier("Off", 0.0f);
    Aim(d, {&off.Object()});
    Step();
    off.Object().SetActive(false);
    d.health = 20.0f;
    d.Damage();
    // 15 frames are 0.25 s, just past the breakable's delay of 0.2 s.
    Step(15);
    EXPECT_FALSE(d.Object().ActiveSelf());
    EXPECT_FALSE(off.Object().ActiveSelf());
    // A target that is switched off does not run its own sequence, so it leaves no burst even
    // though the breakable goes.
    EXPECT_EQ(barrierBurstT->built, 0);
}

TEST_F(DestructibleTest, ATargetWithoutTargetsIsReportedAndTheBreakableStillGoes) {
    Destructible& d = Breakable(0.0f);
    engine::GameObject& plain = S().CreateObject("Plain");
    // This object has no Targets behaviour. That is reported once, must not stop the breakable
    // from going, and leaves the object itself active.
    Aim(d, {&plain});
    Step();
    d.health = 20.0f;
    d.Damage();
    Step(2);
    EXPECT_EQ(w.Errors(), 1u);
    EXPECT_FALSE(d.Object().ActiveSelf());
    EXPECT_TRUE(plain.ActiveSelf());
}

TEST_F(DestructibleTest, TouchingABarrierAlwaysLeadsIntoThePlayersDeath) {
    MakePlayer();
    Ground();
    Step(10);
    // The checkpoint lies 7 units from the gate, so the final position can only match if the
    // player was really sent back.
    player->checkpointPos = {-3.0f, 0.0f};
    const int lives = Lives();
    Trigger<Targets>("Gate", {4.0f, 1.0f}, {0.8f, 2.0f});
    PlayerTo({4.0f, 0.0f}, 0);
    StepUntil([&] { return Lives() != lives; }, 10);
    EXPECT_EQ(Lives(), lives - 1) << "the life is lost: health went to -10";
    EXPECT_FLOAT_EQ(player->health, 100.0f) << "and the respawn refilled it";
    EXPECT_NEAR(Position().x, -3.0f, 1e-3f);
}

TEST_F(DestructibleTest, TheTargetsOwnDamageStartsItsDisappearance) {
    Targets& gate = Barrier("Gate", 0.5f);
    Step();
    gate.Damage();
    // The delay of 0.5 s is 30 frames, so the gate is still there after 29. No breakable takes
    // part: a barrier can be started directly.
    Step(29);
    EXPECT_TRUE(gate.Object().ActiveSelf());
    Step(1);
    EXPECT_FALSE(gate.Object().ActiveSelf());
}

TEST_F(DestructibleTest, TheHealthBarShowsTheShareLeftAndZeroFromTheBreakingHit) {
    Destructible& d = Breakable(1.0f);
    Aim(d, {&Barrier("Gate", 1.0f).Object()});
    engine::GameObject& fill = S().CreateObject("Fill");
    auto& bar = S().CreateObject("Bar").AddBehaviour<game::HealthDestructible>();
    bar.health.Reset(&fill);
    bar.enemy.Reset(&d);
    Step();
    // The bar writes the whole scale as (share, 1, 0), so the depth is 0 even when the bar is
    // full.
    EXPECT_EQ(fill.GetTransform().LocalScale(), glm::vec3(1.0f, 1.0f, 0.0f));
    d.Damage();
    Step();
    EXPECT_FLOAT_EQ(fill.GetTransform().LocalScale().x, 0.8f);
    d.health = 20.0f;
    d.Damage();
    Step();
    EXPECT_FLOAT_EQ(fill.GetTransform().LocalScale().x, 0.0f);
    // The breakable is still in its 1 s delay and can be hit again. Its health drops to -20, and
    // the bar must show 0 instead of a negative scale.
    d.Damage();
    Step();
    EXPECT_FLOAT_EQ(fill.GetTransform().LocalScale().x, 0.0f) << "never below zero";
    d.health = 150.0f;
    Step();
    EXPECT_FLOAT_EQ(fill.GetTransform().LocalScale().x, 1.5f) << "no upper clamp";
}

TEST_F(DestructibleTest, ThePlayersBlowHitsBreakablesButNotBarriers) {
    Destructible& d = Breakable(0.0f);
    d.Object().AddBehaviour<engine::BoxCollider>().SetTrigger(true);
    Targets& gate = Barrier("Gate", 0.0f, {2.5f, 1.0f});
    // The gate gets a trigger collider like the breakable's, so the blow passes it over for what
    // it is and not for lack of a collider.
    gate.Object().AddBehaviour<engine::BoxCollider>().SetTrigger(true);
    Step(3);
    // The blow lands between the two, 0.2 from the breakable and 0.3 from the gate, so distance
    // does not explain why only one is hit.
    const int hits = game::AttackHitTest::Strike(Physics(), {2.2f, 1.0f}, 1.0f);
    EXPECT_EQ(hits, 1);
    EXPECT_FLOAT_EQ(d.health, 80.0f);
    EXPECT_TRUE(gate.Object().ActiveSelf());
}

}  // namespace
