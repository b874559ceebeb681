// Rules checked on the shipped levels themselves, with their own order of objects
// and their own data: the view's jolt, a spent homing missile, what rides with the
// view and the hero's footstep puffs.
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/assets/AssetLibrary.h"
#include "engine/audio/AudioChannel.h"
#include "engine/render/Camera.h"
#include "engine/render/Drawable.h"
#include "engine/render/FollowCamera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/SceneManager.h"
#include "game/enemies/flying/HomingMissile.h"
#include "game/hazards/EnemyTrigger.h"
#include "game/level/AudioZoneArea.h"
#include "game/persistence/GlobalDbValue.h"
#include "game/player/CameraShake.h"
#include "game/player/FolowCam.h"
#include "game/sound/SoundManager.h"
#include "tests/game/level/level_test_support.h"

namespace {

// Load turns each name into a file name, so "Level1" becomes scenes/Level1.json; a name without
// such a file fails the assertion in Load.
const char* const kLevels[] = {"Level1", "Level2", "Level3", "Level4", "Level5"};

// The inherited rig supplies the world, the stepping and the player and input handles; Load fills
// those two handles, so a test has to call it before touching either.
class ShippedLevelTest : public level_test::LevelRig {
protected:
    /// Loads the level as the game does, on the project's own physics settings.
    void Load(const std::string& level) {
        // The physics settings go in before the scene is read, so the level's objects come up
        // under the project's values.
        auto project = W().Svc().assets->Find("project.json");
        // A failed ASSERT in this helper returns from Load alone, not from the test that called
        // it. The calling test then carries on with whatever handles were set before.
        ASSERT_TRUE(project.has_value());
        std::ifstream in(*project);
        ASSERT_EQ(Physics().Configure(nlohmann::json::parse(in)), "");
        auto file = W().Svc().assets->Find("scenes/" + level + ".json");
        ASSERT_TRUE(file.has_value()) << level;
        // The loader returns its error text and an empty string on success, so comparing with ""
        // prints the reason when a level fails to load.
        ASSERT_EQ(W().Scenes().LoadSceneFromFile(*file), "");
        // Both handles are looked up again on each call, because a test may load several levels in
        // a row and must not keep the hero of the one before.
        player = S().FindBehaviour<game::PlayerMovement>();
        ASSERT_NE(player, nullptr);
        input = game::InputController::Instance(w.Svc()).Get();
        // These frames pass before the test body sees the level; frame counts in the tests start
        // after them.
        Step(20);
    }

    engine::GameObject& At(const std::string& path) {
        engine::GameObject* o = S().FindByPath(path);
        if (!o) ADD_FAILURE() << "no " << path;
        return *o;
    }

    engine::FollowCamera& ViewRig() { return *At("CameraRig/VirtualCamera").Get<engine::FollowCamera>(); }

    /// How far the drawn view stands from where the follow alone puts it.
    float Jolt() {
        // Only x and y are compared, as the vec2 drops the camera's depth. With the follow at (10,
        // 4) and the camera at (10.3, 4.4) the result is 0.5. Without a main camera the result is
        // 0, the same as for a still view, so a test needs a greater-than check as well.
        const engine::Camera* cam = engine::Camera::Main(S());
        if (!cam) return 0.0f;
        return glm::length(glm::vec2(cam->GetTransform().Position()) - ViewRig().BasePosition());
    }
};

TEST_F(ShippedLevelTest, ADashJoltsTheDrawnViewThoughThePlayerComesBeforeTheCameraRig) {
    Load("Level1");
    auto* shaker = At("CameraRig/VirtualCamera").Get<game::CameraShake>();
    ASSERT_NE(shaker, nullptr);
    // This is the precondition that gives the test its meaning: the hero was created before the
    // camera rig. Should a level be reordered, the test stops here instead of passing on a
    // different order.
    ASSERT_LT(player->CreationIndex(), shaker->CreationIndex()) << "the order the levels ship with";
    Step(30);
    // Exact equality is meant. At rest the camera has to stand on the follow's base position with
    // no leftover offset.
    EXPECT_EQ(Jolt(), 0.0f) << "a still view before";
    // No Step comes between the tap and the two checks below, so they read the state and the view
    // just as Tap leaves them.
    Tap(engine::Key::F);
    ASSERT_EQ(Current(), player->dashPlayerState.get()) << "dashing";
    EXPECT_GT(Jolt(), 0.01f) << "the dash's jolt reached the drawn view in its frame";
    Step();
    EXPECT_EQ(Jolt(), 0.0f) << "for that one frame";
}

TEST_F(ShippedLevelTest, TheDashAfterImageIsTheHerosPoseInTheChosenSkin) {
    // The skin goes into the store before the level loads, so the hero is already set up with it
    // when the scene comes up.
    game::GlobalDbValue::SetGlobal_Skin(W().Store(), 2);
    Load("Level1");
    const engine::SpriteRenderer* hero = player->sr.Get();
    ASSERT_NE(hero, nullptr);
    Tap(engine::Key::F);
    ASSERT_EQ(Current(), player->dashPlayerState.get());
    Step(6);
    engine::GameObject* ghost = nullptr;
    // The loop has no break, so with several after-images out the last one in root order is taken.
    // Searching the roots also means the image must not hang under the hero.
    for (engine::GameObject* o : S().Roots())
        if (o->Name() == "GhostTrail") ghost = o;
    ASSERT_NE(ghost, nullptr) << "an after-image is out";
    const engine::SpriteRenderer* image = ghost->GetInChildren<engine::SpriteRenderer>();
    ASSERT_NE(image, nullptr);
    ASSERT_NE(image->GetSprite(), nullptr);
    ASSERT_NE(hero->GetSprite(), nullptr);
    EXPECT_EQ(image->GetSprite()->atlas, hero->GetSprite()->atlas) << "the chosen skin's atlas, not the first one's";
    // Equal atlases alone would also hold if both sprites wore the first skin, so the name is
    // checked to show that skin 2 is really in use.
    EXPECT_NE(image->GetSprite()->atlas->Name().find("verdant"), std::string::npos) << image->GetSprite()->atlas->Name();
}

TEST_F(ShippedLevelTest, AmbientZonesLoopTheirOwnSoundsAndNeverASong) {
    std::size_t zones = 0;
    for (const char* level : kLevels) {
        Load(level);
        for (const game::AudioZoneArea* zone : S().FindBehaviours<game::AudioZoneArea>(true)) {
            ++zones;
            // rfind with position 0 can match only at the start, which makes this a prefix test:
            // "sfx/water" gives 0, while a name with another prefix gives npos.
            EXPECT_EQ(zone->clip.Name().rfind("sfx/", 0), 0u) << level << ": " << zone->Object().Name() << " plays "
                                                            << zone->clip.Name();
        }
    }
    // Without this count the loop would pass even if no level held a zone.
    EXPECT_GT(zones, 0u);
    Load("Level4");
    const auto* falls = At("AudioZones/WaterfallSound").Get<game::AudioZoneArea>();
    ASSERT_NE(falls, nullptr);
    EXPECT_EQ(falls->clip.Name(), "sfx/water") << "the waterfall sounds like water";
}

TEST_F(ShippedLevelTest, AnExplodedMissileStaysSpentThroughItsWakeZoneAndARespawnBeforeIt) {
    Load("Level3");
    // The reference is used to the end of the test, across the death and the respawn. That relies
    // on the missile being switched off rather than destroyed, and on the respawn not reloading
    // the scene.
    engine::GameObject& missile = At("Enemies/Missile1");
    auto* zone = At("WakeZones/MissileWake1").Get<game::EnemyTrigger>();
    ASSERT_NE(zone, nullptr);
    EXPECT_FALSE(missile.ActiveSelf()) << "asleep until the player comes";

    // The checkpoint before the zone, then into the zone: the missile wakes and hits.
    PlayerTo({78.0f, 3.5f}, 5);
    EXPECT_NEAR(player->checkpointPos.x, 78.0f, 1.0f);
    PlayerTo({112.0f, 1.0f}, 1);
    ASSERT_TRUE(missile.ActiveSelf());
    const float before = player->health;
    float jolt = 0.0f;
    // The jolt is sampled before the missile is looked at, so when the wait ends the value belongs
    // to the frame in which the missile went off.
    StepUntil(
        [&] {
            jolt = Jolt();
            return !missile.ActiveSelf();
        },
        900);
    ASSERT_FALSE(missile.ActiveSelf());
    // Being inactive is not enough, since the missile was inactive while asleep too; Spent tells
    // the two states apart.
    ASSERT_TRUE(missile.Get<game::HomingMissile>()->Spent());
    EXPECT_FLOAT_EQ(player->health, before - 10.0f);
    EXPECT_GT(jolt, 0.01f) << "the contact hit's jolt reached the drawn view";

    // Out and into the zone again: the spent missile stays off.
    PlayerTo({106.0f, 1.0f}, 5);
    PlayerTo({112.0f, 1.0f}, 120);
    EXPECT_FALSE(missile.ActiveSelf());

    // A death, the respawn at the checkpoint before the zone, the zone once more.
    player->StartSequence(player->HandleDeath(), "HandleDeath");
    Step(40);
    EXPECT_NEAR(Position().x, 78.0f, 1.0f) << "respawned at the checkpoint";
    // Health is read afresh after the respawn, so the last check measures the second visit to the
    // zone and not what the death changed.
    const float respawned = player->health;
    PlayerTo({112.0f, 1.0f}, 300);
    EXPECT_FALSE(missile.ActiveSelf());
    EXPECT_FLOAT_EQ(player->health, respawned) << "nothing hit again";
}

TEST_F(ShippedLevelTest, WhatRidesWithTheViewHasSomethingToShow) {
    for (const char* level : kLevels) {
        SCOPED_TRACE(level);
        Load(level);
        for (game::FolowCam* rider : S().FindBehaviours<game::FolowCam>(true)) {
            // A new list for each rider keeps the drawables of one from hiding that the next has
            // none.
            std::vector<engine::Drawable*> drawn;
            rider->Object().GetAllInChildren<engine::Drawable>(drawn, true);
            EXPECT_FALSE(drawn.empty()) << rider->Object().Name() << " rides with the view and shows nothing";
            EXPECT_TRUE(rider->camera) << rider->Object().Name();
        }
    }
}

TEST_F(ShippedLevelTest, RunningPuffsDustAtTheFootfallsAndTheLevelMusicPlaysOn) {
    Load("Level1");
    auto* sounds = S().FindBehaviour<game::SoundManager>();
    ASSERT_TRUE(sounds && sounds->musicSource);
    // The name is copied into a string, because a reference could follow the source to another
    // clip and the last comparison would then compare a value with itself.
    const std::string music = sounds->musicSource->Clip().Name();
    ASSERT_FALSE(music.empty());
    input->MoveRight();
    // This counts sightings, not puffs: one puff that lives for five frames adds five. That is why
    // the check below asks only for more than zero.
    int puffs = 0;
    for (int frame = 0; frame < 60; ++frame) {
        Step();
        for (engine::Transform* child : player->GetTransform().Children())
            if (child->Object().Name() == "DustPuff" && !child->Object().IsDestroyPending()) ++puffs;
    }
    input->MoveUp();
    EXPECT_GT(puffs, 0) << "footstep puffs under the running hero";
    EXPECT_EQ(sounds->musicSource->Clip().Name(), music) << "a footstep does not take the music's place";
    EXPECT_EQ(w.Errors(), 0u);
    EXPECT_EQ(W().GetLog().Count(engine::LogLevel::Warning), 0u);
}

}  // namespace
