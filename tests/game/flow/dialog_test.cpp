// Dialogue text: the typewriter of DialogScript, and the non-player character that
// opens the level's dialogue panel while the player stands near it.

#include "engine/input/Input.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"
#include "game/flow/CutscenePictures.h"
#include "game/flow/DialogScript.h"
#include "game/flow/MenuManager.h"
#include "game/flow/npcCharacter.h"
#include "tests/game/flow/flow_test_support.h"

namespace {

using namespace flow_testing;
using game::DialogScript;

// Tests the typewriter through a small panel built in code. MakeDialog leaves the panel hidden,
// and a test starts the typing by calling SetActive(true), which shows the first character before
// any frame runs. From there the tests count frames: each UTF-16 code unit takes one interval,
// then the script waits for key A, and a held key clears the label and hides the panel.
class DialogScriptTest : public FlowTest {
protected:
    // A dialogue panel as the data has it: hidden until something shows it, the
    // typewriter on the panel, the label inside.
    void MakeDialog(const std::string& text) {
        panel = &S().CreateConstructing("DialogPanel");
        // Hidden before FinishConstruction, because enabling starts the typing: a panel that came
        // to life active would begin before the test had set its key or interval.
        panel->SetActive(false);
        label = &S().CreateConstructing("Text", &panel->GetTransform()).AddBehaviour<engine::UiText>();
        script = &panel->AddBehaviour<DialogScript>();
        // The script hides the object named here when it is done. Here that is its own panel, so
        // closing also disables the script.
        script->dialog = panel;
        script->textHolder = label;
        script->text = text;
        script->fontAsset = engine::FontRef{"DejaVuSans-Bold"};
        script->color = engine::Color{0.2f, 0.4f, 0.6f, 1.0f};
        S().FinishConstruction(*panel);
        Step();
    }
    void HoldA(bool held) {
        if (held) W().GetInput().KeyDown(engine::Key::A);
        else W().GetInput().KeyUp(engine::Key::A);
    }

    // The scene owns all three objects. The pointers are null until MakeDialog runs, so a test
    // must call it before touching them.
    engine::GameObject* panel = nullptr;
    engine::UiText* label = nullptr;
    DialogScript* script = nullptr;
};

TEST_F(DialogScriptTest, DefaultsAreATenthOfASecondAndWhite) {
    DialogScript fresh;
    EXPECT_FLOAT_EQ(fresh.intervatl, 0.1f);
    EXPECT_EQ(fresh.color, engine::Color::White());
}

TEST_F(DialogScriptTest, TwoCharactersAppearATenthApartThenKeyAClosesThePanel) {
    MakeDialog("Hi");
    HoldA(true);  // held all along: typing is not cut short
    panel->SetActive(true);
    EXPECT_EQ(label->text, "H") << "the first character at once";
    EXPECT_EQ(label->font.name, "DejaVuSans-Bold");
    // 0.6 is the blue that MakeDialog gave the script, so this shows the script's colour reaching
    // the label.
    EXPECT_FLOAT_EQ(label->color.b, 0.6f);
    // One frame short of the interval, so that the next single step pins the exact frame in which
    // the second character appears.
    Step(Frames(0.1) - 1);
    EXPECT_EQ(label->text, "H");
    Step();
    EXPECT_EQ(label->text, "Hi");
    // The key wait begins at 0.2 s and is tested from the frame after.
    Step(Frames(0.1));
    EXPECT_EQ(label->text, "Hi");
    EXPECT_TRUE(panel->ActiveSelf());
    Step();
    EXPECT_EQ(label->text, "");
    EXPECT_FALSE(panel->ActiveSelf());
}

TEST_F(DialogScriptTest, TheFinishedTextStaysUntilKeyAIsHeld) {
    MakeDialog("Ok");
    panel->SetActive(true);
    // Typing "Ok" is over after 0.2 s. The rest of the 3 s shows that the finished text has no
    // time limit of its own.
    StepSeconds(3.0);
    EXPECT_EQ(label->text, "Ok");
    EXPECT_TRUE(panel->ActiveSelf());
    HoldA(true);
    Step();
    EXPECT_FALSE(panel->ActiveSelf());
}

TEST_F(DialogScriptTest, AnEmptyTextShowsNothingAndWaitsForTheKeyAtOnce) {
    MakeDialog("");
    // With no first character to overwrite it, old text would stay visible unless enabling cleared
    // the label.
    label->text = "left over";
    panel->SetActive(true);
    EXPECT_EQ(label->text, "");
    // A frame without the key must not close the panel, even though there is nothing to type.
    Step();
    EXPECT_TRUE(panel->ActiveSelf());
    HoldA(true);
    Step();
    EXPECT_FALSE(panel->ActiveSelf());
}

TEST_F(DialogScriptTest, EveryEnablingTypesTheTextAgainFromTheStart) {
    MakeDialog("abc");
    panel->SetActive(true);
    Step(Frames(0.1));
    EXPECT_EQ(label->text, "ab");
    panel->SetActive(false);
    // Long enough to type the missing "c" ten times over, so an unchanged "ab" proves the typing
    // has stopped and is not merely late.
    StepSeconds(1.0);
    EXPECT_EQ(label->text, "ab") << "deactivation ends the typing";
    panel->SetActive(true);
    EXPECT_EQ(label->text, "a");
}

TEST_F(DialogScriptTest, TheTextGrowsByUtf16CodeUnitsAndNeverSplitsACharacter) {
    // "é" and "€" are one code unit each, the emoji is two.
    MakeDialog("\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80");
    script->intervatl = 0.05f;
    panel->SetActive(true);
    EXPECT_EQ(label->text, "\xC3\xA9");
    Step(Frames(0.05));
    EXPECT_EQ(label->text, "\xC3\xA9\xE2\x82\xAC");
    // The third code unit is only the first half of the emoji. The label shows the whole character
    // at this point, so it never holds broken UTF-8.
    Step(Frames(0.05));
    EXPECT_EQ(label->text, "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80");
    // Four code units: the key wait begins after 4 intervals.
    HoldA(true);
    // 0.1 s have passed. The emoji's second half uses the interval up to 0.15 s without a visible
    // change, and the last interval ends at 0.2 s, which is 4 x 0.05.
    Step(Frames(0.05) * 2);
    EXPECT_TRUE(panel->ActiveSelf());
    Step();
    EXPECT_FALSE(panel->ActiveSelf());
}

TEST_F(DialogScriptTest, PicturesFollowTheLinesAndOneWhoseLineIsMissingIsSkippedWithAWarning) {
    MakeDialog("Ab. Cd. Ef.");
    auto& image = Obj("Picture").AddBehaviour<engine::UiImage>();
    auto& pictures = Obj("Pictures").AddBehaviour<game::CutscenePictures>();
    pictures.image = &image;
    pictures.story = script;
    for (const char* name : {"p0", "p1", "p2"}) pictures.pictures.push_back(engine::SpriteRef{name});
    // Lines and pictures pair up by index. "Xy" is not in the story, so p1 is dropped, while p2
    // must still find its own line "Ef".
    pictures.lines = {"Ab", "Xy", "Ef"};
    panel->SetActive(true);
    Step();
    EXPECT_TRUE(Warned("CutscenePictures: picture p1 never shows: the story's text lacks its line \"Xy\""));
    EXPECT_EQ(image.sprite.name, "p0");
    // "Ef" starts at the ninth character, typed 0.8 s after the first.
    StepSeconds(0.7);
    EXPECT_EQ(image.sprite.name, "p0");
    // Together with the single step above, this goes just past 0.8 s, when the "E" at index 8 is
    // typed.
    StepSeconds(0.1);
    EXPECT_EQ(label->text, "Ab. Cd. E");
    EXPECT_EQ(image.sprite.name, "p2");
}

// A menu with a bare dialogue object, and a character whose 3 x 3 trigger is centred at x = 10 and
// so spans 8.5 to 11.5. Walkers start at the origin, well outside it.
class NpcCharacterTest : public FlowTest {
protected:
    NpcCharacterTest() {
        menuRoot = &S().CreateConstructing("Menu");
        dialog = &S().CreateConstructing("Dialog", &menuRoot->GetTransform());
        menuRoot->AddBehaviour<game::MenuManager>().dialog = dialog;
        S().FinishConstruction(*menuRoot);
        engine::GameObject& npc = S().CreateConstructing("Npc");
        npc.GetTransform().SetPosition({10.0f, 0.0f, 0.0f});
        auto& area = npc.AddBehaviour<engine::BoxCollider>();
        area.isTrigger = true;
        area.size = {3.0f, 3.0f};
        npc.AddBehaviour<game::npcCharacter>();
        S().FinishConstruction(npc);
        // Nothing above hides the dialogue. It has to be hidden once this first frame has run,
        // which the first test asserts before anyone walks.
        Step();
    }

    // A floating body that can walk into the area.
    engine::RigidBody& Walker(const std::string& name, const std::string& tag) {
        engine::GameObject& o = S().CreateConstructing(name);
        o.SetTag(tag);
        auto& body = o.AddBehaviour<engine::RigidBody>();
        // There is no ground in this scene, so a body with gravity would fall out of the area's
        // height.
        body.gravityScale = 0.0f;
        o.AddBehaviour<engine::BoxCollider>().size = {1.0f, 1.0f};
        S().FinishConstruction(o);
        Step();
        return body;
    }
    void MoveTo(engine::RigidBody& body, float x) {
        // This is a jump, not a walk. Entering and leaving are noticed only as the physics steps,
        // so frames must pass before a test looks at the dialogue.
        body.SetPosition({x, 0.0f});
        Step(3);
    }

    engine::GameObject* menuRoot = nullptr;
    engine::GameObject* dialog = nullptr;
};

TEST_F(NpcCharacterTest, ThePlayerComingNearShowsTheDialogueAndLeavingHidesIt) {
    ASSERT_FALSE(dialog->ActiveSelf());
    engine::RigidBody& player = Walker("Player", "Player");
    MoveTo(player, 10.0f);
    EXPECT_TRUE(dialog->ActiveSelf());
    MoveTo(player, 0.0f);
    EXPECT_FALSE(dialog->ActiveSelf());
}

TEST_F(NpcCharacterTest, OnlyThePlayerOpensItButAnyoneLeavingClosesIt) {
    engine::RigidBody& crate = Walker("Crate", "Untagged");
    MoveTo(crate, 10.0f);
    EXPECT_FALSE(dialog->ActiveSelf());
    engine::RigidBody& player = Walker("Player", "Player");
    MoveTo(player, 10.5f);
    ASSERT_TRUE(dialog->ActiveSelf());
    // The player is still inside the area, so only the crate's leaving can have closed the
    // dialogue.
    MoveTo(crate, -5.0f);
    EXPECT_FALSE(dialog->ActiveSelf()) << "no tag test on leaving";
}

TEST_F(NpcCharacterTest, WithoutAMenuManagerNothingHappens) {
    S().Destroy(*menuRoot);
    // The step lets the destruction take effect, so that the instance is really gone before the
    // player walks in and out.
    Step();
    ASSERT_FALSE(game::MenuManager::instance(w.Svc()));
    engine::RigidBody& player = Walker("Player", "Player");
    MoveTo(player, 10.0f);
    MoveTo(player, 0.0f);
    EXPECT_EQ(Logged().Count(engine::LogLevel::Error), 0u);
}

}  // namespace
