// The shipped main menu, cutscene and guide's dialogue, played through their own
// buttons, keys and timed sequences: the Quit click, pictures that follow the story's
// lines, and a dialogue that closes without moving the player.

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/audio/AudioSystem.h"
#include "engine/audio/RecordingBackend.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/UiText.h"
#include "game/GameTypes.h"
#include "game/flow/DialogScript.h"
#include "game/flow/MenuManager.h"
#include "game/persistence/GlobalDbValue.h"
#include "game/sound/SoundManager.h"
#include "tests/fixtures/HeadlessWorld.h"

namespace {

using game::GlobalDbValue;
using testing_support::kFrame;

// Turns seconds into frames for w.Step, so 2 seconds are 120 frames.
constexpr int kFramesPerSecond = 60;

// Opens scenes from the game's own data and works them as a player would, so the paths and texts
// in these tests must match that data. A test opens a scene, feeds input through Tap or StepWith,
// which each run frames themselves, and then reads the state of objects found by path. References
// from Obj and Find belong to the open scene and must be fetched again after another Open.
class ShippedSceneTest : public ::testing::Test {
public:
    // The game's types are registered before a test can open a scene, because the scene data is
    // built from them.
    ShippedSceneTest() { game::RegisterGameTypes(w.World().Types()); }

    engine::World& W() { return w.World(); }
    engine::Scene& S() { return w.Scene(); }
    // Returns a reference, so the path has to exist; the expectation prints the path that did not.
    engine::GameObject& Obj(const std::string& path) {
        engine::GameObject* o = S().FindByPath(path);
        EXPECT_NE(o, nullptr) << path;
        return *o;
    }
    template <class T>
    T& Find(const std::string& path) {
        T* t = Obj(path).Get<T>();
        EXPECT_NE(t, nullptr) << path;
        return *t;
    }
    void Open(const std::string& scene) {
        ASSERT_TRUE(W().Scenes().LoadInitial(scene)) << scene;
        w.Step(2);
    }
    /// One frame whose platform events are `feed`.
    void StepWith(const std::function<void(engine::World&)>& feed) { W().Step(kFrame, feed); }
    /// Presses and lets go of the on-screen control at `path`, as an input script's tap does.
    void Tap(const std::string& path) {
        // Holds the answer to the press alone, which tells whether the control took it. The
        // release follows in a frame of its own, and its answer is not looked at.
        bool pressed = false;
        StepWith([&](engine::World& world) {
            pressed = world.Svc().ui->ScriptPointer(world.GetScene(), path, true, world.GetInput());
        });
        StepWith([&](engine::World& world) {
            world.Svc().ui->ScriptPointer(world.GetScene(), path, false, world.GetInput());
        });
        EXPECT_TRUE(pressed) << path;
    }
    std::size_t Plays(const std::string& clip) {
        return W().Svc().audio->Recording()->CallsOf(engine::AudioCall::Op::PlayOneShot, clip).size();
    }

    testing_support::HeadlessWorld w;
};

// ---- main menu ----

TEST_F(ShippedSceneTest, QuitClicksLikeEveryOtherMenuButtonAndEndsTheGame) {
    Open("MainMenu");
    // The clip's name is read from the scene, so the counts below follow the data if the click
    // sound is changed. An empty name would leave them without meaning, hence the assertion.
    const std::string click = Find<game::SoundManager>("SoundManager").soundClick.Name();
    ASSERT_FALSE(click.empty());
    Tap("Canvas/StartMenu/Shop");
    EXPECT_EQ(Plays(click), 1u);
    Tap("Canvas/ShopMenu/Back");
    EXPECT_EQ(Plays(click), 2u);
    EXPECT_FALSE(W().QuitRequested());
    Tap("Canvas/StartMenu/Quit");
    EXPECT_EQ(Plays(click), 3u);
    EXPECT_TRUE(W().QuitRequested());
    // Its manager only carries the command: the menu has no level menu of its own.
    EXPECT_FALSE(Obj("QuitHandler").ActiveSelf());
    EXPECT_NE(game::MenuManager::instance(w.Svc()).Get(), Obj("QuitHandler").Get<game::MenuManager>());
}

// ---- cutscene ----

TEST_F(ShippedSceneTest, EachCutscenePictureComesUpWithTheLineItIllustrates) {
    Open("cutScene");
    const auto& story = Find<game::DialogScript>("Canvas/Dialog");
    const auto& picture = Find<engine::UiImage>("Canvas/Story");
    const auto& label = Find<engine::UiText>("Canvas/Dialog/Text");
    struct Line {
        const char* picture;
        const char* opening;
    };
    // The entries must stay in the order of the story: the search in the loop below walks the
    // starts upwards and expects each to be larger than the one before.
    const std::vector<Line> lines = {{"cutscene/story_hearth", "The hearth of Emberleap"},
                                     {"cutscene/story_theft", "One winter night"},
                                     {"cutscene/story_awaken", "Only a single ember"},
                                     {"cutscene/story_journey", "Run, leap and fight"}};
    std::vector<std::size_t> starts;
    for (const Line& l : lines) {
        // Keeps where each line begins in the full text, so the number of letters typed is enough
        // to tell which line is being written.
        starts.push_back(story.text.find(l.opening));
        ASSERT_NE(starts.back(), std::string::npos) << l.opening;
    }
    // Every frame shows the picture of the line being typed, until the text is done.
    std::vector<int> framesShown(lines.size(), 0);
    while (label.text.size() < story.text.size() && W().Scenes().ActiveSceneName() == "cutScene") {
        w.Step();
        // Moves on to a line only once its first letter is out, hence the strict comparison. If
        // the second line began at offset 120, then 120 typed letters would still belong to the
        // first line and 121 to the second.
        std::size_t line = 0;
        while (line + 1 < starts.size() && label.text.size() > starts[line + 1]) ++line;
        ASSERT_EQ(picture.sprite.name, lines[line].picture)
            << "typed so far: \"" << label.text << "\"";
        // Counted per picture, so that after the loop each one can be held to its minimum of 120
        // frames.
        ++framesShown[line];
    }
    ASSERT_EQ(label.text, story.text) << "the cutscene ended before its text was typed";
    // Each picture stays long enough to be seen, and the last one until the end.
    for (std::size_t i = 0; i < lines.size(); ++i)
        EXPECT_GE(framesShown[i], 2 * kFramesPerSecond) << lines[i].picture;
    // Three more seconds after the last letter: the final picture must not change while the
    // finished text stands.
    w.Step(3 * kFramesPerSecond);
    EXPECT_EQ(picture.sprite.name, lines.back().picture);
}

// ---- the guide's dialogue ----

class GuideDialogueTest : public ShippedSceneTest {
public:
    static constexpr const char* kPanel = "MenuManager/DialogPanel";

    /// Level 4 with the player standing by the guide until its text is typed.
    void StandByTheGuide() {
        Open("Level4");
        GlobalDbValue::SetGlobal_CutsceneDone(W().Store(), 1);
        const glm::vec3 at = Obj("Npc").GetTransform().Position();
        // Puts the body straight beside the guide, a little above its position, instead of walking
        // there; the ten frames after it give the dialogue time to open.
        Find<engine::RigidBody>("Player").SetPosition({at.x, at.y + 0.6f});
        w.Step(10);
        ASSERT_TRUE(Obj(kPanel).ActiveSelf()) << "the guide opens the dialogue";
        const auto& script = Find<game::DialogScript>(kPanel);
        // The typing time in frames plus one second to spare. A text of 100 letters at 0.05
        // seconds each would give 100 * 0.05 * 60 = 300 frames, and 60 more make 360.
        w.Step(static_cast<int>(script.text.size() * script.intervatl * kFramesPerSecond) + kFramesPerSecond);
        // A press during typing does not close the dialogue, so the closing tests depend on the
        // text being complete here.
        ASSERT_EQ(Find<engine::UiText>(std::string(kPanel) + "/Text").text, script.text);
        ASSERT_TRUE(Obj(kPanel).ActiveSelf());
    }
    float PlayerX() { return Obj("Player").GetTransform().Position().x; }
    std::string Hint() { return Find<engine::UiText>(std::string(kPanel) + "/Hint").text; }
};

TEST_F(GuideDialogueTest, ATypedTextClosesOnEnterThePadsYATapOnThePanelOrKeyAHeld) {
    struct Case {
        const char* name;
        std::function<void(GuideDialogueTest&)> press;
    };
    const std::vector<Case> cases = {
        {"Enter", [](GuideDialogueTest& t) {
             // The key goes down and is not let go, so the press alone has to close the dialogue.
             t.StepWith([](engine::World& world) { world.GetInput().KeyDown(engine::Key::Enter); });
         }},
        {"pad Y", [](GuideDialogueTest& t) {
             t.StepWith([](engine::World& world) { world.GetInput().PadButtonDown(engine::PadButton::Y); });
         }},
        {"tap on the panel", [](GuideDialogueTest& t) { t.Tap(kPanel); }},
        {"key A held", [](GuideDialogueTest& t) {
             t.StepWith([](engine::World& world) { world.GetInput().KeyDown(engine::Key::A); });
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Opens the level again for each case, so every input meets a newly opened and fully typed
        // dialogue.
        StandByTheGuide();
        // Taken just before the press, so that it measures only the movement the closing input
        // causes.
        const float x = PlayerX();
        c.press(*this);
        EXPECT_FALSE(Obj(kPanel).ActiveSelf()) << "the dialogue is still open";
        EXPECT_EQ(Find<engine::UiText>(std::string(kPanel) + "/Text").text, "");
        // Only the case that holds A is let off the check that the player stays in place.
        if (std::string(c.name) != "key A held") {
            EXPECT_NEAR(PlayerX(), x, 0.05f) << "the player moved";
        }
        // The player still stands by the guide after most of these inputs, so a full second is
        // allowed for the dialogue to come back, which it must not do.
        w.Step(kFramesPerSecond);
        EXPECT_FALSE(Obj(kPanel).ActiveSelf()) << "it opened again by itself";
    }
}

TEST_F(GuideDialogueTest, APressOrTapWhileTheTextIsTypingLeavesItOpen) {
    Open("Level4");
    const glm::vec3 at = Obj("Npc").GetTransform().Position();
    Find<engine::RigidBody>("Player").SetPosition({at.x, at.y + 0.6f});
    w.Step(10);
    ASSERT_TRUE(Obj(kPanel).ActiveSelf());
    // Only ten frames have passed since the player arrived, so this press and the tap after it
    // fall into the typing.
    StepWith([](engine::World& world) { world.GetInput().KeyDown(engine::Key::Enter); });
    Tap(kPanel);
    w.Step(30);
    EXPECT_TRUE(Obj(kPanel).ActiveSelf());
    // Closing empties the text, so letters still being there confirms that the dialogue was not
    // closed.
    EXPECT_FALSE(Find<engine::UiText>(std::string(kPanel) + "/Text").text.empty());
}

TEST_F(GuideDialogueTest, ThePromptNamesTheCloseInputOfTheDeviceInUse) {
    StandByTheGuide();
    EXPECT_EQ(Hint(), "Press Enter to continue");
    // The D-pad serves only to make the pad the device in use. It is not the closing button Y, so
    // the dialogue stays open and the prompt can be read.
    StepWith([](engine::World& world) { world.GetInput().PadButtonDown(engine::PadButton::DpadDown); });
    StepWith([](engine::World& world) { world.GetInput().PadButtonUp(engine::PadButton::DpadDown); });
    EXPECT_EQ(Hint(), "Press Y to continue");
    // A tap on another control switches the prompt to touch; a tap on the panel itself would close
    // the dialogue.
    Tap("MenuManager/Gui/TouchControls/Attack");
    EXPECT_EQ(Hint(), "Tap to continue");
    // Goes back to the keyboard with a key other than Enter, for the same reason: the prompt must
    // change while the dialogue stays up.
    StepWith([](engine::World& world) { world.GetInput().KeyDown(engine::Key::Down); });
    EXPECT_EQ(Hint(), "Press Enter to continue");
}

}  // namespace
