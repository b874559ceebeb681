// Checkpoints: the respawn point, the take-once trigger, and the prefab.
#include <string>

#include <gtest/gtest.h>

#include "engine/audio/AudioSystem.h"
#include "engine/audio/RecordingBackend.h"
#include "engine/core/Log.h"
#include "engine/core/ObjectTemplate.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/SceneManager.h"
#include "game/GameTypes.h"
#include "game/player/CheckPointer.h"
#include "game/player/PlayerMovement.h"
#include "game/sound/SoundManager.h"
#include "tests/fixtures/HeadlessWorld.h"

namespace {

using game::CheckPointer;
using game::PlayerMovement;
using game::SoundManager;
using testing_support::HeadlessWorld;

// The checkpoint's effect: one plain object, counted by name.
class SparkleTemplate final : public engine::ObjectTemplate {
public:
    // Both tests that look the effect up with FindByPath use this same text, so renaming it here
    // means renaming it there.
    const std::string& Name() const override { return name_; }
    // Hands the object back as CreateConstructing made it, without finishing its construction
    // here, and leaves the error string untouched since this build has no failure path.
    engine::GameObject* Build(engine::Scene& scene, engine::Transform* parent, std::string&) const override {
        return &scene.CreateConstructing(name_, parent);
    }

private:
    std::string name_ = "Sparkle";
};

// Builds small worlds by hand so that a test decides what exists when a checkpoint wakes. Tests
// place a player and a checkpoint apart, step a frame so that both start, then teleport a body
// into the trigger and step again to let the contact arrive. Results are read from the player's
// checkpointPos, the audio recorder, the log and the scene's objects.
class CheckpointTest : public ::testing::Test {
protected:
    // Registration comes before any test body, so the tests that load the Checkpoint prefab find
    // the game's types known to the world.
    CheckpointTest() { game::RegisterGameTypes(w.World().Types()); }

    engine::Scene& S() { return w.Scene(); }
    // Dereferences without a check, so it relies on the headless world's audio running on a
    // recording backend.
    engine::RecordingBackend& Recorder() { return *w.World().Svc().audio->Recording(); }

    // The two clips get different names so that the recorder can tell which was played. Call it
    // before MakeCheckpoint when the checkpoint needs sounds: the entering test expects the link
    // to be there as soon as the checkpoint is built.
    SoundManager& MakeSounds() {
        auto& m = S().CreateObject("SoundManager").AddBehaviour<SoundManager>();
        m.soundGameFinish = engine::AudioClip("sfx/finish");
        m.soundGameover = engine::AudioClip("sfx/gameover");
        return m;
    }

    // A floating player body (no gravity) tagged "Player".
    PlayerMovement& MakePlayer() {
        // The object stays under construction until FinishConstruction, so the tag and the rb and
        // coll references are in place before PlayerMovement goes live.
        engine::GameObject& p = S().CreateConstructing("Player");
        p.SetTag("Player");
        auto& body = p.AddBehaviour<engine::RigidBody>();
        // Without gravity the player stays exactly where Teleport puts it, which lets the tests
        // compare checkpointPos with the teleport target and no tolerance.
        body.gravityScale = 0.0f;
        auto& box = p.AddBehaviour<engine::BoxCollider>();
        box.size = {0.8f, 1.0f};
        auto& pm = p.AddBehaviour<PlayerMovement>();
        pm.rb.Reset(&body);
        pm.coll.Reset(&box);
        S().FinishConstruction(p);
        return pm;
    }

    // Builds a checkpoint with a trigger 1 wide and 2 high. Pass active = false for one that must
    // not wake until the test calls SetActive(true).
    engine::GameObject& MakeCheckpoint(glm::vec2 at, bool active = true) {
        engine::GameObject& c = S().CreateConstructing("Checkpoint");
        c.GetTransform().SetPosition({at, 0.0f});
        auto& box = c.AddBehaviour<engine::BoxCollider>();
        box.isTrigger = true;
        box.size = {1.0f, 2.0f};
        c.AddBehaviour<CheckPointer>().particlePrefab = std::make_shared<SparkleTemplate>();
        // Set before FinishConstruction, so an inactive checkpoint doesn't look for the player or
        // run a first frame on the way.
        c.SetActive(active);
        S().FinishConstruction(c);
        return c;
    }

    // Moves the transform and nothing else; a contact with a trigger is noticed in a later w.Step,
    // not here.
    void Teleport(engine::GameObject& o, glm::vec2 to) { o.GetTransform().SetPosition({to, 0.0f}); }

    HeadlessWorld w;
};

TEST_F(CheckpointTest, WithoutAPlayerTheFirstFrameLogs) {
    MakeCheckpoint({3.0f, 0.0f});
    w.Step();
    EXPECT_EQ(w.Log().CountOf(engine::LogLevel::Info, "Checkpoint cant find player"), 1u);
}

TEST_F(CheckpointTest, EnteringMovesTheRespawnPointPlaysTheFinishClipSpawnsTheEffectAndGoes) {
    MakeSounds();
    PlayerMovement& pm = MakePlayer();
    engine::GameObject& cp = MakeCheckpoint({3.0f, 0.0f});
    // The Ref turns false once the object is destroyed, so it can be tested after the pickup, when
    // the raw reference cp may no longer be used.
    engine::Ref<engine::GameObject> checkpoint(&cp);
    auto& pointer = *cp.Get<CheckPointer>();
    EXPECT_EQ(pointer.player.Get(), &pm);
    ASSERT_TRUE(pointer.soundManager);
    w.Step();
    // The checkpoint's first frame sets the respawn point to where the player starts, here the
    // origin.
    EXPECT_EQ(pm.checkpointPos, glm::vec2(0.0f, 0.0f));

    // Forgets calls made during start-up, so the count of one below belongs to the pickup.
    Recorder().Clear();
    // Off the checkpoint's own (3, 0) on purpose: the respawn point must come out as (3.25, 0.5)
    // and the effect at (3, 0), so a mix-up of the two positions would show.
    Teleport(pm.Object(), {3.25f, 0.5f});
    w.Step();
    EXPECT_EQ(pm.checkpointPos, glm::vec2(3.25f, 0.5f)) << "where the player stood on entering";
    EXPECT_EQ(Recorder().CallsOf(engine::AudioCall::Op::PlayOneShot, "sfx/finish").size(), 1u);
    engine::GameObject* sparkle = S().FindByPath("Sparkle");
    ASSERT_NE(sparkle, nullptr);
    EXPECT_EQ(sparkle->GetTransform().Position(), glm::vec3(3.0f, 0.0f, 0.0f)) << "at the checkpoint, not the player";
    EXPECT_FALSE(checkpoint) << "taken once";

    // A later death puts the player back there.
    Teleport(pm.Object(), {-6.0f, 2.0f});
    w.Step();
    // The player stands at (-6, 2) by now, so ending at (3.25, 0.5) can come from the stored point
    // alone.
    pm.Respawn();
    EXPECT_EQ(glm::vec2(pm.GetTransform().Position()), glm::vec2(3.25f, 0.5f));
}

// The crate has a body and a collider like the player but no tag, and a real player is in the
// scene, so the tag is what keeps the checkpoint standing.
TEST_F(CheckpointTest, OnlyThePlayerTagTakesACheckpoint) {
    PlayerMovement& pm = MakePlayer();
    engine::GameObject& cp = MakeCheckpoint({3.0f, 0.0f});
    engine::Ref<engine::GameObject> checkpoint(&cp);
    engine::GameObject& crate = S().CreateConstructing("Crate");
    // Starts clear of the trigger and of the player at the origin, so the teleport below is a true
    // entry.
    crate.GetTransform().SetPosition({-5.0f, 0.0f, 0.0f});
    crate.AddBehaviour<engine::RigidBody>().gravityScale = 0.0f;
    crate.AddBehaviour<engine::BoxCollider>();
    S().FinishConstruction(crate);
    w.Step();

    Teleport(crate, {3.0f, 0.0f});
    w.Step(2);
    EXPECT_TRUE(checkpoint);
    EXPECT_EQ(pm.checkpointPos, glm::vec2(0.0f, 0.0f));
    EXPECT_EQ(S().FindByPath("Sparkle"), nullptr);
}

// Taking the first checkpoint moves the respawn point to (3, 0). The second one then wakes, and
// its first frame puts the point back to the start (0, 0), although the player never went near it.
TEST_F(CheckpointTest, ACheckpointWakingLaterResetsTheRespawnPointToTheStart) {
    PlayerMovement& pm = MakePlayer();
    MakeCheckpoint({3.0f, 0.0f});
    engine::GameObject& late = MakeCheckpoint({20.0f, 0.0f}, false);
    w.Step();
    Teleport(pm.Object(), {3.0f, 0.0f});
    w.Step();
    ASSERT_EQ(pm.checkpointPos, glm::vec2(3.0f, 0.0f));

    // Activation finds the player at once, but the respawn point is reset in the step that
    // follows.
    late.SetActive(true);
    EXPECT_EQ(late.Get<CheckPointer>()->player.Get(), &pm) << "found when it first became live";
    w.Step();
    EXPECT_EQ(pm.checkpointPos, glm::vec2(0.0f, 0.0f));
}

// The tag lets the stray body through, but with no PlayerMovement to receive a respawn point the
// checkpoint logs again and stays.
TEST_F(CheckpointTest, APlayerTaggedBodyWithNoPlayerBehaviourInTheSceneLeavesTheCheckpointStanding) {
    engine::GameObject& cp = MakeCheckpoint({3.0f, 0.0f});
    engine::Ref<engine::GameObject> checkpoint(&cp);
    engine::GameObject& stray = S().CreateConstructing("Stray");
    stray.SetTag("Player");
    stray.GetTransform().SetPosition({-5.0f, 0.0f, 0.0f});
    stray.AddBehaviour<engine::RigidBody>().gravityScale = 0.0f;
    stray.AddBehaviour<engine::BoxCollider>();
    S().FinishConstruction(stray);
    w.Step();
    Teleport(stray, {3.0f, 0.0f});
    w.Step(2);
    EXPECT_TRUE(checkpoint);
    EXPECT_EQ(w.Log().CountOf(engine::LogLevel::Info, "Checkpoint cant find player"), 2u)
        << "once on its first frame, once on the contact";
    EXPECT_EQ(w.Errors(), 0u);
}

TEST_F(CheckpointTest, ThePrefabIsATriggerCheckpoint) {
    engine::Prefab prefab = w.World().Scenes().LoadPrefab("Checkpoint");
    ASSERT_TRUE(prefab);
    engine::GameObject* cp = S().Instantiate(prefab, {4.0f, 1.0f, 0.0f});
    ASSERT_NE(cp, nullptr);
    ASSERT_NE(cp->Get<CheckPointer>(), nullptr);
    auto* trigger = cp->Get<engine::BoxCollider>();
    ASSERT_NE(trigger, nullptr);
    EXPECT_TRUE(trigger->IsTrigger());
    EXPECT_EQ(w.Errors(), 0u);
}

// The shipped checkpoint stands in a column of air up to above a full jump's height,
// so a hero who hops over it on the way (about 3.4 u above the ground) takes it too.
TEST_F(CheckpointTest, TheShippedCheckpointIsTakenByAHeroJumpingOverIt) {
    engine::Prefab prefab = w.World().Scenes().LoadPrefab("Checkpoint");
    ASSERT_TRUE(prefab);
    // From the ground, through the 3.4 of a hop, to 4.5 above it. The respawn point keeps the
    // height, so the last round expects (4, 4.5).
    for (const float height : {0.0f, 1.5f, 3.4f, 4.5f}) {
        SCOPED_TRACE(height);
        PlayerMovement& pm = MakePlayer();
        engine::Ref<engine::GameObject> checkpoint(S().Instantiate(prefab, {4.0f, 0.0f, 0.0f}));
        ASSERT_TRUE(checkpoint);
        w.Step();
        Teleport(pm.Object(), {4.0f, height});
        w.Step();
        w.Step();
        EXPECT_FALSE(checkpoint) << "taken in passing";
        EXPECT_EQ(pm.checkpointPos, glm::vec2(4.0f, height));
        // Each round makes its own player and checkpoint. The old player must be gone, with a
        // frame to let it go, or the next checkpoint could find that one instead.
        S().Destroy(pm.Object());
        w.Step();
    }
    EXPECT_EQ(w.Errors(), 0u);
}

}  // namespace
