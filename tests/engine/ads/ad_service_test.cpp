/*
 * Runs an advert service in a headless world, frame by frame, and checks what callers are told and
 * when. A test makes requests through Ads(), steps frames, and then compares the callbacks that
 * listener_ has noted as text. A unit has to be loaded on an initialised service before it can be
 * shown, so most tests begin with Ready(). Time is counted in frames of 1/60 s: an advert lasts
 * 300 of them and can be skipped from the 120th on.
 */
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/ads/AdCard.h"
#include "engine/ads/AdService.h"
#include "engine/app/World.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/render/Renderer.h"
#include "engine/ads/AdCardButton.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/UiText.h"
#include "tests/engine/ads/ad_test_listener.h"
#include "tests/fixtures/HeadlessWorld.h"

namespace {

using engine::AdShowCompletionState;
using ads_testing::Listener;

// The helpers are public because the skip cases call them on an AdServiceTest&. A TEST_F body
// belongs to a derived class, and C++ does not let that reach protected members through a
// reference to the base.
class AdServiceTest : public ::testing::Test {
public:
    engine::AdService& Ads() { return *hw_.World().Svc().ads; }
    engine::Scene& Scene() { return hw_.Scene(); }
    void Step(int frames = 1) { hw_.Step(frames); }

    /// Initialised, with `unit` loaded; the listener has heard nothing yet.
    void Ready(const std::string& unit = "Rewarded_Android") {
        Ads().Initialize("game", true, listener_);
        Ads().Load(unit, listener_);
        Step();
        // A fatal assertion in a helper leaves only the helper. If the load fails, the test itself
        // carries on with heard not cleared.
        ASSERT_TRUE(Ads().IsLoaded(unit));
        listener_.heard.clear();
    }

    /// One frame in which the platform presses `key` (let go in the next frame).
    void Press(engine::Key key) {
        // Press and release take one frame each, and an open advert ages by both, so tests that
        // count frames have to add two.
        hw_.World().Step(testing_support::kFrame, [key](engine::World& w) { w.GetInput().KeyDown(key); });
        hw_.World().Step(testing_support::kFrame, [key](engine::World& w) { w.GetInput().KeyUp(key); });
    }

    void PressPad(engine::PadButton button) {
        hw_.World().Step(testing_support::kFrame, [button](engine::World& w) { w.GetInput().PadButtonDown(button); });
        hw_.World().Step(testing_support::kFrame, [button](engine::World& w) { w.GetInput().PadButtonUp(button); });
    }

    /// Presses and lets go of the UI button at `path` as an input script does.
    bool Tap(const std::string& path) {
        // Holds what ScriptPointer said of the press; its answer to the release is dropped. Like a
        // key press, a tap uses up two frames.
        bool found = false;
        hw_.World().Step(testing_support::kFrame, [&](engine::World& w) {
            found = w.Svc().ui->ScriptPointer(w.GetScene(), path, true, w.GetInput());
        });
        hw_.World().Step(testing_support::kFrame, [&](engine::World& w) {
            w.Svc().ui->ScriptPointer(w.GetScene(), path, false, w.GetInput());
        });
        return found;
    }

    engine::GameObject* Card() { return Scene().FindByPath(engine::AdCard::kRootName); }

    /// Frames of 1/60 s until the Skip button is there.
    static constexpr int kSkip = 120;

    // Declared before listener_ and so destroyed after it: the world and its advert service still
    // exist when the listener goes.
    testing_support::HeadlessWorld hw_;
    Listener listener_;
};

// Two listeners ask in the same frame and a third asks once initialisation is over. Each hears one
// answer, after the next step, and all three calls are counted, but test mode stays as the first
// call set it.
TEST_F(AdServiceTest, InitialisationAnswersInTheFrameStepAndHappensOnce) {
    EXPECT_TRUE(Ads().IsSupported());
    EXPECT_FALSE(Ads().IsInitialized());
    Ads().Initialize("game", true, listener_);
    EXPECT_TRUE(listener_.heard.empty()) << "never answered inside the call";
    EXPECT_FALSE(Ads().IsInitialized());
    Listener second;
    Ads().Initialize("other game", false, second);
    Step();
    EXPECT_TRUE(Ads().IsInitialized());
    EXPECT_TRUE(Ads().IsTestMode()) << "the first request's settings stand";
    EXPECT_EQ(listener_.heard, std::vector<std::string>{"init complete"});
    EXPECT_EQ(second.heard, std::vector<std::string>{"init complete"});

    Listener late;
    Ads().Initialize("game", true, late);
    Step();
    EXPECT_EQ(late.heard, std::vector<std::string>{"init complete"});
    EXPECT_EQ(Ads().InitializeRequests(), 3u);
}

// Each case makes initialisation fail, then removes the cause and asks the same service again. A
// failure must leave the service uninitialised but still open to a new request.
TEST_F(AdServiceTest, InitialisationFailuresAreReportedAndALaterTryCanSucceed) {
    struct Case {
        const char* name;
        std::function<void(engine::AdService&)> setUp;
        std::string gameId;
        std::string heard;
    };
    const std::vector<Case> cases = {
        {"empty game id", [](engine::AdService&) {}, "", "init failed InvalidArgument The game id is empty"},
        {"not supported", [](engine::AdService& a) { a.SetSupported(false); }, "game",
         "init failed InternalError Adverts are not supported on this device"},
        {"set failure",
         [](engine::AdService& a) { a.FailInitialization(engine::AdInitializationError::AdBlockerDetected, "blocked"); },
         "game", "init failed AdBlockerDetected blocked"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new world for each case, because the second half of a case leaves its service
        // initialised and the next must start from one that is not.
        testing_support::HeadlessWorld hw;
        engine::AdService& ads = *hw.World().Svc().ads;
        Listener l;
        c.setUp(ads);
        ads.Initialize(c.gameId, true, l);
        hw.Step();
        EXPECT_FALSE(ads.IsInitialized());
        EXPECT_EQ(l.heard, std::vector<std::string>{c.heard});

        ads.SetSupported(true);
        ads.ClearFailures();
        l.heard.clear();
        ads.Initialize("game", true, l);
        hw.Step();
        EXPECT_TRUE(ads.IsInitialized());
        EXPECT_EQ(l.heard, std::vector<std::string>{"init complete"});
    }
}

TEST_F(AdServiceTest, LoadsAnswerNextFrameInRequestOrder) {
    Ads().Load("Rewarded_Android", listener_);
    Step();
    ASSERT_EQ(listener_.heard.size(), 1u);
    EXPECT_EQ(listener_.heard[0],
              "load failed Rewarded_Android Initialization The advert service is not initialised");

    listener_.heard.clear();
    // Asked in the same frame as the initialisation: answered after it.
    Ads().Initialize("game", false, listener_);
    Ads().Load("Rewarded_Android", listener_);
    Ads().Load("", listener_);
    Ads().Load("Rewarded_Android", listener_);
    EXPECT_FALSE(Ads().IsLoaded("Rewarded_Android"));
    Step();
    // A unit asked for twice is answered twice. The empty unit between them fails alone, and its
    // text has two spaces in a row because the unit's name would stand between them.
    EXPECT_EQ(listener_.heard,
              (std::vector<std::string>{"init complete", "loaded Rewarded_Android",
                                        "load failed  InvalidArgument The advert unit id is empty",
                                        "loaded Rewarded_Android"}));
    EXPECT_TRUE(Ads().IsLoaded("Rewarded_Android"));
    EXPECT_EQ(Ads().LoadRequests(), 4u);

    listener_.heard.clear();
    Ads().FailLoads(engine::AdLoadError::NoFill, "nothing to show");
    Ads().Load("Rewarded_iOS", listener_);
    Step();
    EXPECT_EQ(listener_.heard, std::vector<std::string>{"load failed Rewarded_iOS NoFill nothing to show"});
    EXPECT_FALSE(Ads().IsLoaded("Rewarded_iOS"));
}

TEST_F(AdServiceTest, RefusedShowsSayWhy) {
    Ads().Show("Rewarded_Android", listener_);
    Step();
    Ready();
    Ads().Show("Rewarded_iOS", listener_);
    // Set between the two shows: the first still fails as not loaded, while the second, whose unit
    // is loaded, gets this failure.
    Ads().FailShows(engine::AdShowError::VideoPlayerError, "no player");
    Ads().Show("Rewarded_Android", listener_);
    Step();
    EXPECT_EQ(listener_.heard, (std::vector<std::string>{"show failed Rewarded_iOS NotReady Advert unit Rewarded_iOS "
                                                         "is not loaded",
                                                         "show failed Rewarded_Android VideoPlayerError no player"}));
    EXPECT_FALSE(Ads().IsShowing());
    EXPECT_EQ(Card(), nullptr);

    Ads().ClearFailures();
    listener_.heard.clear();
    // No new load is needed, as the refused show left the unit loaded. The second call comes when
    // the first has used the unit up, yet it is told that an advert is showing and not that the
    // unit is not ready.
    Ads().Show("Rewarded_Android", listener_);
    Ads().Show("Rewarded_Android", listener_);
    Step();
    EXPECT_EQ(listener_.heard, (std::vector<std::string>{"started Rewarded_Android",
                                                         "show failed Rewarded_Android AlreadyShowing Another advert "
                                                         "is showing"}));
}

TEST_F(AdServiceTest, UninitialisedShowFails) {
    Ads().Show("Rewarded_Android", listener_);
    Step();
    EXPECT_EQ(listener_.heard, std::vector<std::string>{"show failed Rewarded_Android NotInitialized The advert "
                                                        "service is not initialised"});
}

TEST_F(AdServiceTest, AnAdvertCompletesAfterFiveRealSecondsEvenWhileTimeIsStopped) {
    Ready();
    // Scaled time stands still from here on, so the advert can only finish if it counts real time.
    hw_.Time().SetTimeScale(0.0f);
    Ads().Show("Rewarded_Android", listener_);
    EXPECT_TRUE(Ads().IsShowing());
    ASSERT_NE(Card(), nullptr) << "the card opens with the show";
    EXPECT_FALSE(Ads().IsLoaded("Rewarded_Android")) << "a show uses the loaded advert up";
    Step();
    EXPECT_EQ(listener_.heard, std::vector<std::string>{"started Rewarded_Android"});
    // 1 + 298 = 299 frames, one short of the 300 that make five seconds.
    Step(298);
    EXPECT_TRUE(Ads().IsShowing());
    EXPECT_EQ(listener_.heard.size(), 1u);
    Step();
    EXPECT_FALSE(Ads().IsShowing());
    EXPECT_EQ(listener_.heard,
              (std::vector<std::string>{"started Rewarded_Android", "completed Rewarded_Android Completed"}));
    Step();
    EXPECT_EQ(Card(), nullptr) << "the card is gone by the end of the frame it closed in";
    EXPECT_EQ(Scene().FindByPath(std::string(engine::AdCard::kRootName) + " (closed)"), nullptr);
}

TEST_F(AdServiceTest, TheCardCountsDownAndOffersSkipAfterTwoSeconds) {
    Ready();
    Ads().Show("Rewarded_Android", listener_);
    auto* countdown = Scene().FindByPath("AdvertCard/Countdown")->Get<engine::UiText>();
    auto* hint = Scene().FindByPath("AdvertCard/SkipHint")->Get<engine::UiText>();
    engine::GameObject* skip = Scene().FindByPath("AdvertCard/Skip");
    ASSERT_NE(skip, nullptr);
    EXPECT_EQ(countdown->text, "Reward in 5");
    EXPECT_EQ(hint->text, "Skip in 2");
    EXPECT_FALSE(skip->ActiveSelf());

    // Neither the service call nor the key may skip yet. Press takes frames 1 and 2, and the hint
    // still says 2 because the 1.97 s left are rounded up.
    Ads().Skip();
    Press(engine::Key::Escape);
    EXPECT_TRUE(Ads().IsShowing()) << "no skipping before the button shows";
    EXPECT_EQ(hint->text, "Skip in 2");
    // 2 + 58 = 60 frames, one second: 5 - 1 = 4 and 2 - 1 = 1.
    Step(58);
    EXPECT_EQ(countdown->text, "Reward in 4");
    EXPECT_EQ(hint->text, "Skip in 1");
    Step(59);
    EXPECT_FALSE(skip->ActiveSelf());
    EXPECT_FALSE(Ads().CanSkip());
    Step();
    EXPECT_TRUE(skip->ActiveSelf());
    EXPECT_TRUE(Ads().CanSkip());
    EXPECT_EQ(countdown->text, "Reward in 3");
    EXPECT_NEAR(Ads().ShowingSeconds(), 2.0, 1e-5);
}

TEST_F(AdServiceTest, TheSkipButtonCoversNoneOfTheCardsWordsOrItsPicture) {
    Ready();
    Ads().Show("Rewarded_Android", listener_);
    Step(kSkip + 1);
    ASSERT_TRUE(Ads().CanSkip());
    // Gives an empty box for a part that is not there, so the checks for a width above zero also
    // catch a missing or renamed part.
    const auto rect = [&](const std::string& part) {
        engine::GameObject* o = Scene().FindByPath(std::string("AdvertCard/") + part);
        return o ? o->Get<engine::UiRect>()->ViewRect() : SDL_FRect{};
    };
    const SDL_FRect skip = rect("Skip");
    ASSERT_GT(skip.w, 0.0f);
    EXPECT_GE(skip.x, 0.0f);
    EXPECT_GE(skip.y, 0.0f);
    EXPECT_LE(skip.x + skip.w, static_cast<float>(engine::Renderer::kViewWidth));
    EXPECT_LE(skip.y + skip.h, static_cast<float>(engine::Renderer::kViewHeight));
    // Whole boxes, not the glyphs of today's texts: a longer tip must not run under it either.
    for (const char* part : {"Headline", "Tip", "Badge", "Countdown", "Frame"}) {
        SCOPED_TRACE(part);
        const SDL_FRect other = rect(part);
        ASSERT_GT(other.w, 0.0f);
        // Two boxes are apart when one lies wholly beyond the other on either axis. Touching edges
        // pass: a box at x 100 with width 50 ends at 150, and a button may start at 150.
        const bool apart = skip.x >= other.x + other.w || other.x >= skip.x + skip.w || skip.y >= other.y + other.h ||
                           other.y >= skip.y + skip.h;
        EXPECT_TRUE(apart) << "Skip at " << skip.x << "," << skip.y << " " << skip.w << "x" << skip.h;
    }
}

TEST_F(AdServiceTest, SkipByButtonPathOrKeyReportsSkipped) {
    struct Case {
        const char* name;
        std::function<void(AdServiceTest&)> skip;
    };
    const std::vector<Case> cases = {
        {"button path", [](AdServiceTest& t) { EXPECT_TRUE(t.Tap("AdvertCard/Skip")); }},
        {"escape", [](AdServiceTest& t) { t.Press(engine::Key::Escape); }},
        {"enter", [](AdServiceTest& t) { t.Press(engine::Key::Enter); }},
        {"pad B", [](AdServiceTest& t) { t.PressPad(engine::PadButton::B); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // All cases share one world, so the unit has to be loaded again each time: the show in the
        // case before used it up.
        Ready();
        Ads().Show("Rewarded_Android", listener_);
        Step(kSkip);
        ASSERT_TRUE(Ads().CanSkip());
        c.skip(*this);
        EXPECT_FALSE(Ads().IsShowing());
        EXPECT_EQ(listener_.heard,
                  (std::vector<std::string>{"started Rewarded_Android", "completed Rewarded_Android Skipped"}));
        Step();
        listener_.heard.clear();
    }
}

TEST_F(AdServiceTest, TheJumpKeysDoNotSkip) {
    Ready();
    Ads().Show("Rewarded_Android", listener_);
    Step(kSkip);
    ASSERT_TRUE(Ads().CanSkip());
    // Four presses of two frames each bring the advert to frame 128 of 300. It cannot have run out
    // by then, so only a skip could have closed it.
    for (engine::Key key : {engine::Key::Space, engine::Key::W, engine::Key::Up}) Press(key);
    PressPad(engine::PadButton::A);
    EXPECT_TRUE(Ads().IsShowing());
}

TEST_F(AdServiceTest, ClickingThePictureReportsAClick) {
    Ready();
    Ads().Show("Rewarded_Android", listener_);
    Step();
    Ads().Click();
    Step();
    EXPECT_EQ(listener_.heard, (std::vector<std::string>{"started Rewarded_Android", "clicked Rewarded_Android"}));
    EXPECT_TRUE(Ads().IsShowing());
}

TEST_F(AdServiceTest, TheCardTakesTheGamesInput) {
    Ready();
    // A game button under the card, and a watcher of the keys.
    engine::GameObject& canvasObject = Scene().CreateObject("GameCanvas");
    canvasObject.AddBehaviour<engine::Canvas>();
    engine::GameObject& buttonObject = Scene().CreateObject("Jump", &canvasObject.GetTransform());
    buttonObject.AddBehaviour<engine::UiRect>().sizeDelta = {2000.0f, 2000.0f};
    buttonObject.AddBehaviour<engine::UiImage>();
    int clicks = 0;
    auto& button = buttonObject.AddBehaviour<engine::AdCardButton>();
    button.onClick = [&clicks] { ++clicks; };
    Step();
    // Shows first that the button answers a tap with no card open; otherwise an unchanged count
    // later could mean a button that never worked.
    ASSERT_TRUE(Tap("GameCanvas/Jump"));
    ASSERT_EQ(clicks, 1);

    bool spaceSeen = false;
    bool spaceHeld = false;
    // The key is never let go by the platform, so it is the advert that ends the hold checked
    // below.
    hw_.World().Step(testing_support::kFrame, [](engine::World& w) { w.GetInput().KeyDown(engine::Key::Right); });
    ASSERT_TRUE(hw_.World().GetInput().Held(engine::Key::Right));
    Ads().Show("Rewarded_Android", listener_);
    hw_.World().Step(testing_support::kFrame, [](engine::World& w) { w.GetInput().KeyDown(engine::Key::Space); });
    spaceSeen = hw_.World().GetInput().Pressed(engine::Key::Space);
    spaceHeld = hw_.World().GetInput().Held(engine::Key::Space);
    EXPECT_FALSE(spaceSeen);
    EXPECT_FALSE(spaceHeld);
    EXPECT_FALSE(hw_.World().GetInput().Held(engine::Key::Right)) << "what the game held is let go";
    Tap("GameCanvas/Jump");
    EXPECT_EQ(clicks, 1) << "the card covers the game's buttons";

    // The Space frame and the tap have taken 3 frames already, so 300 more go past the advert's
    // end. One further step follows before the button is tried again.
    Step(300);
    ASSERT_FALSE(Ads().IsShowing());
    Step();
    Tap("GameCanvas/Jump");
    EXPECT_EQ(clicks, 2) << "the game has its input back";
}

TEST_F(AdServiceTest, TheCardOutlivesASceneLoadAndIsInUnknownStateWhenRemoved) {
    Ready();
    Ads().Show("Rewarded_Android", listener_);
    Step();
    // Removes the objects that do not persist across scene loads. The card is found again
    // afterwards, so it has to be a persistent one.
    Scene().UnloadNonPersistent();
    Step();
    EXPECT_TRUE(Ads().IsShowing());
    ASSERT_NE(Card(), nullptr);
    // The card is taken away from outside, neither watched to its end nor skipped. The listener
    // must still hear that the show is over, with the state Unknown.
    Scene().Destroy(*Card());
    Step(2);
    EXPECT_FALSE(Ads().IsShowing());
    EXPECT_EQ(listener_.heard,
              (std::vector<std::string>{"started Rewarded_Android", "completed Rewarded_Android Unknown"}));
}

TEST_F(AdServiceTest, TheAdvertWaitsWhileTheAppIsPaused) {
    Ready();
    Ads().Show("Rewarded_Android", listener_);
    Step(60);
    hw_.World().SetAppPaused(true);
    // Ten seconds of frames, twice the advert's length, none of which may count. After the pause
    // 60 + 239 = 299 frames have run, and one more ends it.
    Step(600);
    EXPECT_TRUE(Ads().IsShowing());
    hw_.World().SetAppPaused(false);
    Step(239);
    EXPECT_TRUE(Ads().IsShowing());
    Step();
    EXPECT_FALSE(Ads().IsShowing());
}

TEST_F(AdServiceTest, GoneListenersHearNothing) {
    auto gone = std::make_unique<Listener>();
    Ads().Initialize("game", true, *gone);
    Ads().Load("Rewarded_Android", *gone);
    // The listener goes while both requests still wait for their answers. They are carried out all
    // the same; only the callbacks fall away.
    gone.reset();
    Step();
    EXPECT_TRUE(Ads().IsInitialized());
    EXPECT_TRUE(Ads().IsLoaded("Rewarded_Android"));

    auto viewer = std::make_unique<Listener>();
    Ads().Show("Rewarded_Android", *viewer);
    viewer.reset();
    Step(301);
    EXPECT_FALSE(Ads().IsShowing()) << "the card still runs its course";
}

TEST_F(AdServiceTest, RequestsMadeByCallbacksAreAnsweredInALaterFrame) {
    Ready();
    // Runs inside the completion callback. The show is judged when it is asked for, before the
    // load is done, so it is refused as not ready even though "loaded" is heard ahead of the
    // refusal.
    listener_.onCompleted = [this] {
        Ads().Load("Rewarded_Android", listener_);
        Ads().Show("Rewarded_Android", listener_);
    };
    Ads().Show("Rewarded_Android", listener_);
    Step(300);
    // Listener notes the completion before it runs onCompleted, so an answer given within the same
    // frame would stand last and fail this check.
    EXPECT_EQ(listener_.heard.back(), "completed Rewarded_Android Completed");
    listener_.onCompleted = nullptr;
    Step();
    EXPECT_EQ(listener_.heard,
              (std::vector<std::string>{"started Rewarded_Android", "completed Rewarded_Android Completed",
                                        "loaded Rewarded_Android",
                                        "show failed Rewarded_Android NotReady Advert unit Rewarded_Android is not "
                                        "loaded"}));
}

TEST_F(AdServiceTest, TestModeIsMarkedOnTheCard) {
    Ready();
    Ads().Show("Rewarded_Android", listener_);
    EXPECT_EQ(Scene().FindByPath("AdvertCard/Badge")->Get<engine::UiText>()->text, "Advert (test)");
}

}  // namespace
