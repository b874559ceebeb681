// Lives in the level's HUD, the moment a lost life gets (a pit fall and a last hit
// alike) and the checkpoint's lit flag, flames and chime, in the real Level3.
#include <string>

#include <gtest/gtest.h>

#include "engine/audio/AudioSystem.h"
#include "engine/audio/RecordingBackend.h"
#include "engine/core/Scene.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/SceneManager.h"
#include "engine/store/SettingsStore.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"
#include "game/GameTypes.h"
#include "game/persistence/DeathCountText.h"
#include "game/persistence/GlobalDbValue.h"
#include "game/player/LivesHud.h"
#include "game/player/PlayerMovement.h"
#include "tests/fixtures/HeadlessWorld.h"

namespace {

using game::GlobalDbValue;
using testing_support::kFrame;

// The start banner hides the HUD for its two seconds.
constexpr int kBannerFrames = 125;

// Plays the real Level3 with a chosen number of lives. Load writes the lives to the store, loads
// the level and waits out the banner; a test then causes a loss, a gain or a pickup, steps, and
// reads the HUD by object path. The HUD follows the stored value with a frame's delay at most,
// which is why tests step once between changing the lives and reading the hearts.
class LevelHud : public ::testing::Test {
protected:
    LevelHud() { game::RegisterGameTypes(w.World().Types()); }

    void Load(int lives) {
        // Written before the level loads, so the HUD starts from this number and doesn't see it as
        // a change.
        GlobalDbValue::SetGlobal_Lives(Store(), lives);
        ASSERT_TRUE(w.World().Scenes().LoadInitial("Level3"));
        w.Step(kBannerFrames);
        // Looked up again on each Load, since the hearts test loads the level several times and
        // the earlier pointers belong to a scene that has been replaced.
        hud = w.Scene().FindBehaviour<game::LivesHud>();
        player = w.Scene().FindBehaviour<game::PlayerMovement>();
        ASSERT_NE(hud, nullptr);
        ASSERT_NE(player, nullptr);
    }
    engine::SettingsStore& Store() { return w.World().Store(); }
    int Lives() { return GlobalDbValue::Global_Lives(Store()); }
    // The lookup has to reach inactive objects too: Hearts reads the image of hearts that are
    // hidden.
    engine::GameObject* At(const std::string& path) { return w.Scene().FindByPath(path, true); }
    bool Shown(const std::string& path) {
        engine::GameObject* o = At(path);
        // A missing object counts as not shown, the same as an inactive one or one under an
        // inactive parent.
        return o && o->ActiveInHierarchy();
    }
    // "full", "empty" or "hidden" for each of the five hearts.
    std::string Hearts() {
        std::string out;
        for (int i = 1; i <= 5; ++i) {
            const std::string path = "MenuManager/Gui/LivesHud/Hearts/Heart" + std::to_string(i);
            const auto* heart = At(path)->Get<engine::UiImage>();
            // Hidden is decided first, whatever the sprite: \"-\" for hidden, \"F\" for the full
            // sprite, \"E\" for another sprite. One life left thus reads \"FEE--\".
            out += !Shown(path) ? "-" : heart->sprite.name == "ui/heart_full" ? "F" : "E";
        }
        return out;
    }
    float FlashAlpha() { return At("MenuManager/Gui/LivesHud/Flash")->Get<engine::UiImage>()->color.a; }
    void DropIntoPit() {
        engine::GameObject* pit = At("PitDeadZones/Pit1");
        ASSERT_NE(pit, nullptr);
        const glm::vec3 at = pit->GetTransform().Position();
        // Two units above the pit's dead zone and at rest, so the player falls in by gravity with
        // no leftover speed to carry it past.
        player->rb->SetPosition({at.x, at.y + 2.0f});
        player->rb->SetVelocity({0.0f, 0.0f});
    }
    std::size_t Plays(const std::string& clip) {
        // Counts from the start of the recording, including whatever was played while the level
        // loaded.
        return w.World().Svc().audio->Recording()->CallsOf(engine::AudioCall::Op::PlayOneShot, clip).size();
    }

    testing_support::HeadlessWorld w;
    game::LivesHud* hud = nullptr;
    game::PlayerMovement* player = nullptr;
};

TEST_F(LevelHud, ShowsTheLivesAsHeartsInsteadOfACounterThatNeverMoves) {
    struct Case {
        int lives;
        const char* hearts;
        bool extra;
    };
    // Three hearts are the least shown, spent ones empty. More lives add hearts up to five, and
    // the rest becomes a number: 7 lives give five full hearts and \"+2\".
    for (const Case& c : {Case{3, "FFF--", false}, Case{1, "FEE--", false}, Case{0, "EEE--", false},
                          Case{4, "FFFF-", false}, Case{7, "FFFFF", true}}) {
        SCOPED_TRACE(c.lives);
        Load(c.lives);
        EXPECT_EQ(Hearts(), c.hearts);
        EXPECT_EQ(Shown("MenuManager/Gui/LivesHud/Hearts/Extra"), c.extra);
        if (c.extra) {
            EXPECT_EQ(At("MenuManager/Gui/LivesHud/Hearts/Extra")->Get<engine::UiText>()->text, "+2");
        }
        EXPECT_FALSE(Shown("MenuManager/Gui/LivesHud/Flash"));
        EXPECT_FALSE(Shown("MenuManager/Gui/LivesHud/LossText"));
        EXPECT_EQ(w.Scene().FindBehaviour<game::DeathCountText>(), nullptr) << "no skull counter in the HUD";
    }
}

TEST_F(LevelHud, APitFallCostsALifeThePlayerSees) {
    Load(3);
    DropIntoPit();
    int frames = 0;
    // Stops on the very frame the life goes, so the times below run from the loss; the limit of
    // 120 ends the loop if the pit never takes one.
    while (Lives() == 3 && frames < 120) {
        w.Step();
        ++frames;
    }
    ASSERT_EQ(Lives(), 2) << "the pit took a life";
    w.Step();  // the death sequence took it after the HUD's frame
    EXPECT_EQ(Hearts(), "FFE--") << "the third heart went out";
    EXPECT_TRUE(hud->MomentPlaying());
    EXPECT_TRUE(Shown("MenuManager/Gui/LivesHud/Flash"));
    EXPECT_GT(FlashAlpha(), 0.4f);
    ASSERT_TRUE(Shown("MenuManager/Gui/LivesHud/LossText"));
    // The literal is split because a hex escape takes in all the hex digits that follow it, and
    // the 1 would become part of the last one.
    EXPECT_EQ(At("MenuManager/Gui/LivesHud/LossText")->Get<engine::UiText>()->text, "\xE2\x88\x92" "1 life");
    // A copy taken at the start of the moment, to compare with the larger scale six frames later.
    const glm::vec3 pop = At("MenuManager/Gui/LivesHud/Hearts/Heart3")->GetTransform().LocalScale();
    w.Step(6);
    EXPECT_GT(At("MenuManager/Gui/LivesHud/Hearts/Heart3")->GetTransform().LocalScale().x, pop.x) << "the heart pops";
    // About 0.6 s after the loss the flash is gone but the words remain; one more second ends the
    // whole moment and returns the heart to scale 1.
    w.Step(static_cast<int>(0.5 / kFrame));
    EXPECT_FALSE(Shown("MenuManager/Gui/LivesHud/Flash")) << "the flash is short";
    EXPECT_TRUE(Shown("MenuManager/Gui/LivesHud/LossText")) << "the words stay to be read";
    w.Step(static_cast<int>(1.0 / kFrame));
    EXPECT_FALSE(hud->MomentPlaying());
    EXPECT_FALSE(Shown("MenuManager/Gui/LivesHud/LossText"));
    EXPECT_EQ(At("MenuManager/Gui/LivesHud/Hearts/Heart3")->GetTransform().LocalScale().x, 1.0f);
    EXPECT_EQ(Hearts(), "FFE--");
}

TEST_F(LevelHud, TheLastHitOfTheLastLifeHasItsMomentAndTheGameOverPanel) {
    Load(1);
    // One hit takes 10, so this makes the next one fatal.
    player->health = 10.0f;
    player->Damage();
    w.Step();
    EXPECT_EQ(Lives(), 0);
    EXPECT_EQ(Hearts(), "EEE--");
    EXPECT_TRUE(hud->MomentPlaying());
    EXPECT_TRUE(Shown("MenuManager/GameOverPanel"));
}

// The count goes from 0 to 1. The hearts follow any change, but the flash and the words belong to
// a drop.
TEST_F(LevelHud, ALifeBoughtBackShowsWithoutTheMomentOfALoss) {
    Load(0);
    GlobalDbValue::SetGlobal_Lives(Store(), 1);
    w.Step();
    EXPECT_EQ(Hearts(), "FEE--");
    EXPECT_FALSE(hud->MomentPlaying());
}

TEST_F(LevelHud, ATakenCheckpointLightsItsFlagWithFlamesAndAChime) {
    Load(3);
    engine::GameObject* checkpoint = At("Checkpoint1");
    ASSERT_NE(checkpoint, nullptr);
    // Copied now, because the checkpoint is gone by the time the effect's position is compared
    // with it.
    const glm::vec3 at = checkpoint->GetTransform().Position();
    player->rb->SetPosition({at.x, at.y + 0.5f});
    w.Step(3);
    EXPECT_EQ(At("Checkpoint1"), nullptr) << "a checkpoint is taken once";
    EXPECT_EQ(Plays("sfx/checkpoint"), 1u);
    EXPECT_EQ(Plays("sfx/finish"), 1u) << "the checkpoint's own sound as before";
    engine::GameObject* lit = At("CheckpointEffect");
    ASSERT_NE(lit, nullptr);
    EXPECT_EQ(lit->GetTransform().Position(), at);
    EXPECT_NE(At("CheckpointEffect/Flames"), nullptr);
    // Three seconds on, the effect must still be there: unlike a hit effect, it is meant to
    // outlast its own flames.
    w.Step(static_cast<int>(3.0 / kFrame));
    EXPECT_NE(At("CheckpointEffect"), nullptr) << "the lit flag stays where the checkpoint stood";
    EXPECT_EQ(w.Errors(), 0u);
}

}  // namespace
