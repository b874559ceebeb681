// The level's goal: what reaching it stores and plays, the order of its steps, the
// cutscene request, and whether the level-clear screen or the main menu follows.

#include "tests/game/level/level_end_support.h"

namespace {

using namespace level_end_testing;

// Records, when the player's object is hidden, what the goal had stored by then.
class HideProbe : public engine::Behaviour {
public:
    // The test owns this record and the probe only writes through a pointer to it. The defaults
    // differ from the expected results, so a callback that never ran cannot pass for a correct
    // one.
    struct Seen {
        bool hidden = false;
        std::string position;
        int levelIndex = -1;
        std::size_t finishSounds = 0;
        bool boomPlaying = false;
    };
    Seen* seen = nullptr;
    engine::ParticleEffect* boom = nullptr;
    // Runs while the player's object is being deactivated, in the middle of the goal's handling.
    // Reading the same values after Enter would show only the final state and say nothing about
    // order. Both pointers must be set before the player can be hidden, as they are used without a
    // check.
    void OnDisabled() override {
        engine::SettingsStore& store = *Svc().store;
        seen->hidden = true;
        seen->position = GlobalDbValue::Global_Currentposition(store);
        seen->levelIndex = GlobalDbValue::Global_currentlevelIndex(store);
        seen->finishSounds = Svc().audio->Recording()->CallsOf(engine::AudioCall::Op::PlayOneShot, "sfx/finish").size();
        seen->boomPlaying = boom->IsPlaying();
    }
};

TEST_F(LevelEndTest, WhenCreatedTheGoalStopsItsBurstAndFindsItsSoundAndAdvert) {
    MakeLevel("Level1");
    EXPECT_FALSE(boom->IsPlaying());
    EXPECT_EQ(goal->soundManager.Get(), game::SoundManager::instance(w.Svc()).Get());
    EXPECT_EQ(goal->rewardedAdsLevelEnd.Get(), advert);
    EXPECT_FALSE(panel->ActiveSelf());
}

TEST_F(LevelEndTest, AColliderWithoutThePlayerTagChangesNothing) {
    MakeLevel("Level1");
    SetLevelIndex(1);
    engine::GameObject& crate = S().CreateConstructing("Crate");
    auto& crateBody = crate.AddBehaviour<engine::RigidBody>();
    // Without gravity the crate stays where Enter puts it, inside the goal's area, for both
    // frames.
    crateBody.gravityScale = 0.0f;
    crate.AddBehaviour<engine::BoxCollider>();
    S().FinishConstruction(crate);
    Step();
    Enter(crateBody);
    // The player's arrival would have turned this 1 into 2.
    EXPECT_EQ(LevelIndex(), 1);
    EXPECT_EQ(Plays("sfx/finish"), 0u);
    EXPECT_FALSE(boom->IsPlaying());
    EXPECT_TRUE(crate.ActiveSelf());
    EXPECT_FALSE(panel->ActiveSelf());
    EXPECT_EQ(GlobalDbValue::Global_Currentposition(Store()), "");
}

TEST_F(LevelEndTest, ThePositionAndTheIndexAreStoredAndTheEffectsPlayBeforeThePlayerHides) {
    MakeLevel("Level1");
    SetLevelIndex(1);
    GlobalDbValue::SetGlobal_CutsceneDone(Store(), 1);
    HideProbe::Seen seen;
    auto& probe = player->AddBehaviour<HideProbe>();
    probe.seen = &seen;
    probe.boom = boom;
    // The goal stands at (20, 0), so entering at (20.5, 0.25) shows that the stored position is
    // the player's and not the goal's. The point is still inside the 2 by 2 trigger.
    Enter(*body, {kGoalX + 0.5f, 0.25f});
    ASSERT_TRUE(seen.hidden);
    EXPECT_EQ(seen.position, R"({"x":20.5,"y":0.25,"z":0.0})");
    EXPECT_EQ(seen.levelIndex, 2);
    EXPECT_EQ(seen.finishSounds, 1u);
    EXPECT_TRUE(seen.boomPlaying);
    EXPECT_FALSE(player->ActiveSelf());
    EXPECT_FALSE(playerCollider->Enabled()) << "the entering collider is switched off";
    EXPECT_EQ(LevelIndex(), 2);
}

TEST_F(LevelEndTest, ANextLevelBringsUpTheClearScreenWithConfettiAndTheAdvertFiveSecondsLater) {
    MakeLevel("Level1");
    SetLevelIndex(1);
    GlobalDbValue::SetGlobal_CutsceneDone(Store(), 1);
    // Read after MakeLevel has run a frame, because the advert's first load happens on that frame.
    const std::uint64_t loadsBefore = Ads().LoadRequests();
    EXPECT_EQ(loadsBefore, 1u) << "the advert loads on its own first frame";
    Enter(*body);
    EXPECT_TRUE(panel->ActiveSelf());
    EXPECT_EQ(confetti->built, 1);
    engine::GameObject* spawned = S().FindByPath("Confetti");
    ASSERT_NE(spawned, nullptr);
    // The body entered at y 0.5, so a y of 0 shows that the confetti spawns at the goal and not at
    // the player.
    EXPECT_EQ(spawned->GetTransform().Position(), glm::vec3(kGoalX, 0.0f, 0.0f));
    EXPECT_EQ(Ads().LoadRequests(), loadsBefore + 1) << "loaded again when the screen opens";
    EXPECT_EQ(Ads().ShowRequests(), 0u);
    // 4.9 s and then 0.2 s more bracket the five-second delay: no show request before it, exactly
    // one after 5.1 s.
    StepSeconds(4.9);
    EXPECT_EQ(Ads().ShowRequests(), 0u);
    StepSeconds(0.2);
    EXPECT_EQ(Ads().ShowRequests(), 1u);
    EXPECT_EQ(Active(), "Level1") << "moving on is the advert's business";
}

TEST_F(LevelEndTest, WithTheCutsceneFlagAt0TheCutsceneIsRequestedAndTheClearScreenStillStarts) {
    MakeLevel("Level1");
    SetLevelIndex(1);
    GlobalDbValue::SetGlobal_CutsceneDone(Store(), 0);
    Enter(*body);
    EXPECT_TRUE(panel->ActiveSelf());
    EXPECT_EQ(confetti->built, 1);
    EXPECT_EQ(LevelIndex(), 2);
    // Well short of the advert's five seconds, so it is the cutscene request and not a finished
    // advert that changes the scene.
    StepSeconds(1.2);
    EXPECT_EQ(Active(), "cutScene") << "\"Cutscene\" reaches the cutscene scene";
}

TEST_F(LevelEndTest, AfterTheLastLevelTheMenuLoadsAndTheIndexStaysPastIt) {
    // The build's list also holds the menu and the cutscene, so its length is no
    // test for a next level: only the scene "Level" + index is.
    MakeLevel("Level3");
    SetLevelIndex(3);
    GlobalDbValue::SetGlobal_CutsceneDone(Store(), 1);
    // Guards the point of the test: the index becomes 4, and only while the list has more than
    // four entries would a goal that compared the index with its length wrongly see a next level.
    ASSERT_LT(4, Scenes().SceneCount());
    const std::uint64_t loadsBefore = Ads().LoadRequests();
    Enter(*body);
    EXPECT_EQ(LevelIndex(), 4);
    EXPECT_FALSE(player->ActiveSelf());
    EXPECT_FALSE(panel->ActiveSelf()) << "no level-clear screen";
    EXPECT_EQ(confetti->built, 0);
    // The reload belongs to opening the clear screen, so the count stays at the one load from the
    // advert's first frame.
    EXPECT_EQ(Ads().LoadRequests(), loadsBefore);
    StepSeconds(1.2);
    EXPECT_EQ(Active(), "MainMenu");
    EXPECT_EQ(LevelIndex(), 4) << "the progress survives: every level is unlocked";
    EXPECT_EQ(Ads().ShowRequests(), 0u);
}

TEST_F(LevelEndTest, WithoutAPlayerReferenceTheObjectThatReachedTheGoalIsTheOneHidden) {
    MakeLevel("Level1");
    // Clears the PlayerMovement reference, leaving the goal only the collider that entered. The
    // stored position, 20.0 and 0.5, is Enter's default point, so it too must come from that
    // object.
    goal->player.Reset();
    Enter(*body);
    EXPECT_FALSE(player->ActiveSelf());
    EXPECT_EQ(GlobalDbValue::Global_Currentposition(Store()), R"({"x":20.0,"y":0.5,"z":0.0})");
    // A missing reference is a supported setup, so it must not be logged as an error.
    EXPECT_EQ(Logged().Count(engine::LogLevel::Error), 0u);
}

}  // namespace
