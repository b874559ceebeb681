// The real levels under the advert network's cap and with the level-end title card:
// after a watched "+1 life" advert the pause menu's button counts down and a press
// meets the not-ready path, also after a restart; the level-end advert is never held
// back, and its card is the next level's title card.
#include <filesystem>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "engine/ads/AdCard.h"
#include "engine/ads/AdService.h"
#include "engine/app/World.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/UiText.h"
#include "game/GameTypes.h"
#include "game/ads/RewardedAdsButton.h"
#include "game/ads/RewardedAdvert.h"
#include "game/ads/RewardedAdsLevelEnd.h"
#include "game/level/EndLevel.h"
#include "game/persistence/GlobalDbValue.h"
#include "game/player/PlayerMovement.h"
#include "game/settings/BestTimes.h"
#include "tests/fixtures/FakeAdClock.h"
#include "tests/fixtures/HeadlessWorld.h"

namespace {

using game::GlobalDbValue;
using testing_support::FakeAdClock;
using testing_support::HeadlessWorld;

constexpr const char* kLifeButton = "MenuManager/PauseMenu/Card/Life";
constexpr const char* kLifeUnit = "Rewarded_Life_Android";
constexpr int kAdvertFrames = 300;

// Only the data directory is set. The scene roots keep their defaults, so the runs load the game's
// own levels and not a build written for the test.
engine::WorldOptions On(const std::filesystem::path& dataDir) {
    engine::WorldOptions options;
    options.dataDir = dataDir;
    return options;
}

/// One run of the game on a data directory, in a real level, with the advert
/// service's clocks in the test's hand.
class GameRun {
public:
    // The types are registered before any scene loads, because scene objects name their components
    // by type. The fake clock goes in before the service starts and the level runs, so no frame
    // measures a cooldown in real time. The load result is kept in `loaded` for the test to
    // assert, since a fatal gtest assertion cannot be used in a constructor.
    GameRun(const std::filesystem::path& dataDir, FakeAdClock& clock, const std::string& level = "Level1")
        : w(On(dataDir)) {
        game::RegisterGameTypes(w.World().Types());
        Ads().FrequencyCap().SetClock(clock.Clock());
        Ads().Initialize("emberleap-test", true, nullptr, nullptr);
        GlobalDbValue::SetGlobal_CutsceneDone(w.World().Store(), 1);
        loaded = w.World().Scenes().LoadInitial(level);
        // Past the level's start banner.
        w.Step(150);
    }
    engine::AdService& Ads() { return *w.World().Svc().ads; }
    engine::Scene& Scene() { return w.Scene(); }
    int Lives() { return GlobalDbValue::Global_Lives(w.World().Store()); }
    // Down and up are fed in separate frames through the step's input callback, so a tap costs two
    // frames of game time.
    void Tap(engine::Key key) {
        w.World().Step(testing_support::kFrame, [key](engine::World& world) { world.GetInput().KeyDown(key); });
        w.World().Step(testing_support::kFrame, [key](engine::World& world) { world.GetInput().KeyUp(key); });
    }
    /// A finger down and up on the UI button at `path`.
    bool Press(const std::string& path) {
        bool found = true;
        for (bool down : {true, false})
            w.World().Step(testing_support::kFrame, [&](engine::World& world) {
                // The call stands left of `&& found` on purpose: with the operands swapped, a
                // missed press would short-circuit the release away. The result is true only if
                // both the press and the release found the button.
                found = world.Svc().ui->ScriptPointer(world.GetScene(), path, down, world.GetInput()) && found;
            });
        return found;
    }
    // A missing label gives a readable text, so a comparison fails with a message where a null
    // pointer would crash. A label that exists must carry a UiText.
    std::string LifeLabel() {
        engine::GameObject* label = Scene().FindByPath(std::string(kLifeButton) + "/Label");
        return label ? label->Get<engine::UiText>()->text : "(missing)";
    }
    /// The red channel of the button's plate: its brightness.
    float LifePlate() {
        engine::GameObject* button = Scene().FindByPath(kLifeButton);
        return button ? button->Get<engine::UiImage>()->color.r : -1.0f;
    }
    bool Warned(const std::string& text) { return w.Log().Contains(engine::LogLevel::Warning, text); }

    HeadlessWorld w;
    bool loaded = false;
};

TEST(AdvertCooldown, TheLifeButtonCountsDownAfterAWatchedAdvertAndRefusesUntilReadyAcrossARestart) {
    testing_support::TempDir dir;
    FakeAdClock clock;
    {
        // The inner block ends this run before the second one opens the same folder. The two then
        // share only what was stored there and the test's clock.
        GameRun run(dir.Path(), clock);
        ASSERT_TRUE(run.loaded);
        run.Tap(engine::Key::Escape);
        ASSERT_EQ(run.w.Time().TimeScale(), 0.0f) << "paused";
        EXPECT_EQ(run.LifeLabel(), "+1 life (advert)");
        // Brightness is read before the press, as the reference for the shaded look after the
        // advert.
        const float plate = run.LifePlate();
        const int lives = run.Lives();
        ASSERT_TRUE(run.Press(kLifeButton));
        ASSERT_TRUE(run.Ads().IsShowing());
        // The game is paused here, yet the card must still reach its end, so it cannot depend on
        // scaled time. After its 300 frames, two more let the reward and the button's label
        // settle.
        run.w.Step(kAdvertFrames + 2);
        EXPECT_EQ(run.Lives(), lives + 1) << "a watched advert pays";
        // The label shows the full 300 s because stepping frames does not move the fake clock;
        // only the test does.
        EXPECT_EQ(run.LifeLabel(), "Ready in 5:00");
        EXPECT_LT(run.LifePlate(), plate * 0.75f) << "a waiting button looks it";

        // A waiting button still takes the pointer, so the press itself succeeds. The refusal
        // shows up later, as a NotReady warning from the show request.
        ASSERT_TRUE(run.Press(kLifeButton));
        run.w.Step(2);
        EXPECT_FALSE(run.Ads().IsShowing());
        EXPECT_TRUE(run.Warned("Error showing Ad Unit Rewarded_Life_Android: NotReady - Advert unit "
                               "Rewarded_Life_Android is ready again in 5:00"));
        EXPECT_EQ(run.Lives(), lives + 1) << "no second reward";
        // 300 s less 272 s leaves 28 s, which the next frame writes as 0:28.
        clock.Pass(272.0);
        run.w.Step();
        EXPECT_EQ(run.LifeLabel(), "Ready in 0:28");
    }
    // The game is closed and started again 8 s later (its steady clock starts anew).
    clock.wall += 8;
    // The steady clock falls back to 1 s, so a cooldown measured on it alone would be wrong after
    // the restart. The wall clock moved on by 8 s, and 28 - 8 gives the 0:20 expected below.
    clock.steady = 1.0;
    GameRun again(dir.Path(), clock);
    ASSERT_TRUE(again.loaded);
    again.Tap(engine::Key::Escape);
    EXPECT_EQ(again.LifeLabel(), "Ready in 0:20");
    const float shaded = again.LifePlate();
    ASSERT_TRUE(again.Press(kLifeButton));
    EXPECT_FALSE(again.Ads().IsShowing());
    // Exactly the remaining 20 s pass, which tests the boundary: a cooldown with nothing left
    // counts as ready.
    clock.Pass(20.0);
    again.w.Step(2);
    EXPECT_EQ(again.LifeLabel(), "+1 life (advert)");
    EXPECT_GT(again.LifePlate(), shaded) << "and bright again once ready";
    EXPECT_EQ(again.LifePlate(), 1.0f);
    ASSERT_TRUE(again.Press(kLifeButton));
    EXPECT_TRUE(again.Ads().IsShowing()) << "ready again";
}

TEST(AdvertCooldown, EveryRewardedPlacementCountsDownItsOwnUnitOnly) {
    // Each button of the real scenes, with the unit it shows: after a watched advert
    // of that unit the button waits (label and plate), while the other unit's buttons
    // stay as they were; when the cooldown is over each reads as before.
    struct Placement {
        const char* scene;
        const char* path;
        const char* unit;
        /// The game-over panel stays up only while no life is left.
        int lives = 3;
    };
    // Two buttons share each unit, so every pass checks both sides: the two buttons of the watched
    // unit must wait and the other two must not change.
    const Placement placements[] = {
        {"MainMenu", "Canvas/ShopMenu/AdCoins", "Rewarded_Coins_Android"},
        {"MainMenu", "NotEnoughCoins/Panel/Window/WatchAd", "Rewarded_Coins_Android"},
        {"Level1", "MenuManager/PauseMenu/Card/Life", kLifeUnit},
        {"Level1", "MenuManager/GameOverPanel/Card/Life", kLifeUnit, 0},
    };
    for (const char* watched : {"Rewarded_Coins_Android", kLifeUnit})
        for (const Placement& p : placements) {
            SCOPED_TRACE(std::string(p.scene) + " " + p.path + " after " + watched);
            testing_support::TempDir dir;
            // The folder and clock are new for each of the eight combinations, so a cooldown
            // stored by one cannot reach the next.
            FakeAdClock clock;
            GameRun run(dir.Path(), clock, p.scene);
            ASSERT_TRUE(run.loaded);
            engine::GameObject* button = run.Scene().FindByPath(p.path, true);
            ASSERT_NE(button, nullptr);
            GlobalDbValue::SetGlobal_Lives(run.w.World().Store(), p.lives);
            // Shown as its panel would show it.
            for (engine::Transform* t = &button->GetTransform(); t; t = t->Parent()) t->Object().SetActive(true);
            run.w.Step();
            auto* advert = button->Get<game::RewardedAdvert>();
            ASSERT_NE(advert, nullptr);
            EXPECT_EQ(advert->_adUnitId, p.unit);
            ASSERT_TRUE(button->ActiveInHierarchy());
            auto* label = button->GetInChildren<engine::UiText>(true);
            auto* plate = button->Get<engine::UiImage>();
            ASSERT_NE(label, nullptr);
            ASSERT_NE(plate, nullptr);
            // The ready text and brightness are read from the button itself, because the
            // placements need not share a caption or a colour.
            const std::string ready = label->text;
            const float bright = plate->color.r;

            // The cooldown is started directly on the cap. No advert plays, so no reward or card
            // can disturb the label and plate being compared.
            run.Ads().FrequencyCap().Watched(watched);
            run.w.Step();
            const bool waits = std::string(watched) == p.unit;
            EXPECT_EQ(label->text, waits ? "Ready in 5:00" : ready);
            // Comparing the two booleans checks both directions at once: darker when the button
            // should wait, not darker when it should not.
            EXPECT_EQ(plate->color.r < bright, waits);
            // The whole 300 s pass in one go, and a single frame is enough for the button to
            // return to its old look.
            clock.Pass(300.0);
            run.w.Step();
            EXPECT_EQ(label->text, ready);
            EXPECT_EQ(plate->color.r, bright);
        }
}

TEST(AdvertCooldown, TheLevelEndCardIsTheNextLevelsTitleAndNoCapHoldsItBack) {
    testing_support::TempDir dir;
    {
        // The best time is written in its own block, before the game opens the folder, so the run
        // finds it already stored.
        engine::Log log(true);
        game::BestTimes(dir.Path(), log).Record("Level2", 83.25);
    }
    FakeAdClock clock;
    GameRun run(dir.Path(), clock);
    ASSERT_TRUE(run.loaded);
    // Both rewarded placements have just been watched: their cooldowns run.
    run.Ads().FrequencyCap().Watched("Rewarded_Coins_Android");
    run.Ads().FrequencyCap().Watched(kLifeUnit);
    // This proves that a cooldown is really running; without it, the zero expected for the
    // level-end unit would say nothing about the cap.
    ASSERT_GT(run.Ads().SecondsUntilReady(kLifeUnit), 0.0);

    // Index 1 goes with Level1, the level being played. The card and the load at the end are for
    // Level2, so finishing the level has to move the index on.
    GlobalDbValue::SetGlobal_currentlevelIndex(run.w.World().Store(), 1);
    auto* goal = run.Scene().FindBehaviour<game::EndLevel>();
    auto* player = run.Scene().FindBehaviour<game::PlayerMovement>();
    ASSERT_NE(goal, nullptr);
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(run.Ads().SecondsUntilReady(goal->Object().Get<game::RewardedAdsLevelEnd>()->_adUnitId), 0.0);
    const glm::vec3 at = goal->GetTransform().Position();
    // The body is placed straight on the goal, which stands in for playing the level. Three frames
    // then give the goal time to notice the player.
    player->Object().Get<engine::RigidBody>()->SetPosition({at.x, at.y});
    run.w.Step(3);
    // The level-clear screen takes 5 s at 60 frames a second, so 300 frames, with two spare for
    // the card to open.
    run.w.Step(static_cast<int>(5.0 * 60) + 2);
    ASSERT_TRUE(run.Ads().IsShowing()) << "the level-clear screen's 5 s are over";

    engine::GameObject* card = run.Scene().FindByPath(engine::AdCard::kRootName);
    ASSERT_NE(card, nullptr);
    auto text = [&](const std::string& name) {
        engine::GameObject* o = run.Scene().FindByPath(std::string(engine::AdCard::kRootName) + "/" + name);
        return o && o->Get<engine::UiText>() ? o->Get<engine::UiText>()->text : std::string("(missing)");
    };
    EXPECT_EQ(text("Badge"), "Next level");
    EXPECT_EQ(text("Headline"), "Level 2: Sawmill at Dusk");
    // The stored 83.25 s are one minute and 23.25 s.
    EXPECT_EQ(text("Detail"), "Best time 1:23.25");
    EXPECT_NE(text("Tip").find("moving platforms"), std::string::npos) << text("Tip");
    EXPECT_EQ(text("Countdown"), "Starts in 5");
    engine::GameObject* art = run.Scene().FindByPath(std::string(engine::AdCard::kRootName) + "/Art");
    ASSERT_NE(art, nullptr);
    EXPECT_TRUE(art->Get<engine::UiImage>()->sprite) << "the level's picture, painted at build time";
    // 150 frames are past the 120 after which an ordinary rewarded card offers Skip, but short of
    // this card's end at 300.
    run.w.Step(150);
    EXPECT_FALSE(run.Ads().CanSkip()) << "the title card always runs to its start";

    run.w.Step(kAdvertFrames);
    EXPECT_FALSE(run.Ads().IsShowing());
    // The advert's end only starts the level load, so further frames are needed before the active
    // scene changes.
    run.w.Step(90);
    EXPECT_EQ(run.w.World().Scenes().ActiveSceneName(), "Level2");
}

}  // namespace
