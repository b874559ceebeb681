// Buttons and sliders under pointers: several fingers holding several buttons,
// clicks, releases outside, the interactable switch, what covers what, focus moved
// by keys and the pad, bindings read from scene JSON, and scripted presses.

#include <gtest/gtest.h>

#include "engine/ui/Panel.h"
#include "engine/ui/SdlPointerHints.h"
#include "tests/engine/ui/ui_support.h"

namespace {

using namespace engine;
using ui_test::UiWorld;

using Seq = std::vector<std::string>;

// Two 100-pixel buttons far apart, with their down and up events noted under separate names. The
// list of notes then shows which button reported, and in what order across pointers.
class OnScreenControls : public UiWorld {
protected:
    OnScreenControls() {
        Canvas& canvas = MakeCanvas("Hud");
        left_ = &MakeButton(canvas.Object(), "Left", {150.0f, 600.0f});
        jump_ = &MakeButton(canvas.Object(), "Jump", {1100.0f, 600.0f});
        // Keeps key and pad focus off these two, so pointers are their sole input here.
        for (Button* b : {left_, jump_}) b->navigable = false;
        Bind(left_->onPointerDown, "LeftDown");
        Bind(left_->onPointerUp, "LeftUp");
        Bind(jump_->onPointerDown, "JumpDown");
        Bind(jump_->onPointerUp, "JumpUp");
        // A frame without input lays the buttons out, so the first press of a test already finds
        // their rects.
        Frame();
    }
    Button* left_;
    Button* jump_;
};

// The pointer id ties an up to its down. Lifting 12 frees Jump and leaves 11 holding Left, though
// both were down together.
TEST_F(OnScreenControls, TwoFingersHoldTwoButtonsAndReleaseOneAtATime) {
    Frame({Down(11, {150, 600})});
    Frame({Down(12, {1100, 610})});
    EXPECT_TRUE(left_->IsHeld());
    EXPECT_TRUE(jump_->IsHeld());
    EXPECT_EQ(Notes(), (Seq{"LeftDown", "JumpDown"}));

    Frame({Up(12, {1100, 610})});
    EXPECT_TRUE(left_->IsHeld());
    EXPECT_FALSE(jump_->IsHeld());
    // A frame with no events must not end a hold: the up event does that, not the lack of news
    // about the finger.
    Frame();
    EXPECT_TRUE(left_->IsHeld());  // still running
    Frame({Up(11, {150, 600})});
    EXPECT_FALSE(left_->IsHeld());
    EXPECT_EQ(Notes(), (Seq{"LeftDown", "JumpDown", "JumpUp", "LeftUp"}));
}

// Pointer 0 plays the mouse and 4 a finger. The move to (160, 610) stays inside Left's rect, so
// the hold goes on until the mouse's own up.
TEST_F(OnScreenControls, TheMouseAndAFingerHoldButtonsTogether) {
    Frame({Down(0, {150, 600}), Down(4, {1100, 600})});
    EXPECT_TRUE(left_->IsHeld());
    EXPECT_TRUE(jump_->IsHeld());
    Frame({Move(0, {160, 610}), Up(4, {1100, 600})});
    EXPECT_TRUE(left_->IsHeld());
    Frame({Up(0, {160, 610})});
    EXPECT_EQ(Notes(), (Seq{"LeftDown", "JumpDown", "JumpUp", "LeftUp"}));
}

// Holds are counted per pointer. Two downs give a count of 2, the first up leaves one holder, and
// the button is free after the second. Each down and each up is still reported, so a listener gets
// matching pairs.
TEST_F(OnScreenControls, TwoFingersOnOneButtonEachPressAndRelease) {
    Frame({Down(1, {150, 600}), Down(2, {160, 600})});
    EXPECT_EQ(left_->HoldCount(), 2);
    Frame({Up(1, {150, 600})});
    EXPECT_TRUE(left_->IsHeld());
    Frame({Up(2, {160, 600})});
    EXPECT_FALSE(left_->IsHeld());
    EXPECT_EQ(Notes(), (Seq{"LeftDown", "LeftDown", "LeftUp", "LeftUp"}));
}

// Events of one frame are handled in the order given, not grouped by button or kind: JumpDown
// lands between Left's down and up.
TEST_F(OnScreenControls, PressesInOneFrameKeepTheirOrder) {
    Frame({Down(1, {150, 600}), Down(2, {1100, 600}), Up(1, {150, 600})});
    EXPECT_EQ(Notes(), (Seq{"LeftDown", "JumpDown", "LeftUp"}));
    EXPECT_TRUE(jump_->IsHeld());
}

// An up goes to the button its pointer pressed, not to whatever lies under it. At (600, 300) there
// is no button, yet Left must hear the release or its listener would go on acting as if held.
TEST_F(OnScreenControls, FingerSlidingOffStillReleasesTheButtonItPressed) {
    Frame({Down(3, {150, 600})});
    Frame({Move(3, {600, 300})});
    Frame({Up(3, {600, 300})});
    EXPECT_EQ(Notes(), (Seq{"LeftDown", "LeftUp"}));
    EXPECT_FALSE(left_->IsHeld());
}

// Neither hiding the object nor clearing interactable may swallow the up that pairs with an
// earlier down. Otherwise a movement started by onPointerDown would never be stopped.
TEST_F(OnScreenControls, HiddenOrSwitchedOffWhileHeldStillReleases) {
    Frame({Down(1, {150, 600}), Down(2, {1100, 600})});
    left_->Object().SetActive(false);
    jump_->interactable = false;
    Frame({Up(1, {150, 600}), Up(2, {1100, 600})});
    EXPECT_EQ(Notes(), (Seq{"LeftDown", "JumpDown", "LeftUp", "JumpUp"}));
}

// Pausing releases the holds inside the call itself: the checks follow without a frame between.
// The ups come in the order of the presses.
TEST_F(OnScreenControls, FocusLossLetsGoOfEveryHeldButton) {
    Frame({Down(1, {150, 600}), Down(2, {1100, 600})});
    World().SetAppPaused(true);
    EXPECT_FALSE(left_->IsHeld());
    EXPECT_FALSE(jump_->IsHeld());
    EXPECT_EQ(Notes(), (Seq{"LeftDown", "JumpDown", "LeftUp", "JumpUp"}));
    World().SetAppPaused(false);
    Frame({Up(1, {150, 600})});  // a late up of a finger already let go
    EXPECT_EQ(Notes().size(), 4u);
}

// Left and top edges belong to the rect, right and bottom edges do not. So x = 99.5 misses, y =
// 650 misses, and the corner (100, 550) hits, which leaves one LeftDown from pointer 3.
TEST_F(OnScreenControls, MissesAndEdgesOfTheRect) {
    // The rect is [100, 200) × [550, 650).
    Frame({Down(1, {99.5f, 600}), Down(2, {150, 650.0f}), Down(3, {100.0f, 550.0f})});
    EXPECT_EQ(Notes(), (Seq{"LeftDown"}));
    // Pointers 1 and 2 pressed nothing, so their ups report nothing. Pointer 3 stays down, and
    // LeftUp must not appear on account of the others.
    Frame({Up(1, {0, 0}), Up(2, {0, 0})});
    EXPECT_EQ(Notes(), (Seq{"LeftDown"}));
}

// One 200 by 80 button in the middle of the view, covering [540, 740) × [320, 400). Down, up and
// click all go into the same notes, so a test sees their order as well as their number.
class ButtonClicks : public UiWorld {
protected:
    ButtonClicks() {
        Canvas& canvas = MakeCanvas();
        play_ = &MakeButton(canvas.Object(), "Play", {640, 360}, {200, 80});
        Bind(play_->onClick, "Clicked");
        // "Note" records the argument bound with it, while "Clicked" above takes none and records
        // its own name.
        Bind(play_->onPointerDown, "Note", "down");
        Bind(play_->onPointerUp, "Note", "up");
        Frame();
    }
    Button* play_;
};

// The up is 60 pixels away from the down but still on the button, which is enough for a click. The
// up is reported before the click.
TEST_F(ButtonClicks, DownAndUpOnTheButtonIsOneClick) {
    Frame({Down(0, {640, 360})});
    Frame({Up(0, {700, 380})});
    EXPECT_EQ(Notes(), (Seq{"down", "up", "Clicked"}));
}

// x = 900 lies past the right edge at 740. The press still ends with an up, but without a click.
TEST_F(ButtonClicks, UpOutsideIsNoClick) {
    Frame({Down(0, {640, 360})});
    Frame({Up(0, {900, 360})});
    EXPECT_EQ(Notes(), (Seq{"down", "up"}));
}

// A click needs the down on the button too. An up from a pointer that pressed elsewhere is not
// reported at all.
TEST_F(ButtonClicks, DownOutsideThenUpOnItIsNothing) {
    Frame({Down(0, {10, 10})});
    Frame({Up(0, {640, 360})});
    EXPECT_TRUE(Notes().empty());
}

// The switch blocks pointers and also a direct call of Click(), so code cannot click a button that
// is switched off. Setting the field back is enough to make the next press work.
TEST_F(ButtonClicks, NotInteractableDoesNothing) {
    play_->interactable = false;
    Frame({Down(0, {640, 360})});
    Frame({Up(0, {640, 360})});
    play_->Click();
    EXPECT_TRUE(Notes().empty());
    EXPECT_FALSE(play_->IsHeld());
    play_->interactable = true;
    Frame({Down(0, {640, 360}), Up(0, {640, 360})});
    EXPECT_EQ(Notes(), (Seq{"down", "up", "Clicked"}));
}

// Switching off during a hold drops the click but keeps the up: the click depends on the state at
// release, the up on the earlier down.
TEST_F(ButtonClicks, SwitchedOffBetweenDownAndUpIsNoClick) {
    Frame({Down(0, {640, 360})});
    play_->SetInteractable(false);
    Frame({Up(0, {640, 360})});
    EXPECT_EQ(Notes(), (Seq{"down", "up"}));
}

// No frame runs between hiding the button and the press, so the press must already respect the new
// state.
TEST_F(ButtonClicks, HiddenButtonsCatchNothing) {
    play_->Object().SetActive(false);
    Frame({Down(0, {640, 360}), Up(0, {640, 360})});
    EXPECT_TRUE(Notes().empty());
}

// Events are tested against the scene as the earlier ones left it, not against a picture taken at
// the start of the frame.
TEST_F(ButtonClicks, AClickThatHidesItsPanelStopsLaterEventsOfTheFrame) {
    // The button's own click hides it; a second finger in the same frame finds nothing.
    Panel& panel = play_->Object().AddBehaviour<Panel>();
    // Add takes a target and one of its operations, so Hide is looked up by name in the type
    // information of Panel.
    const TypeInfo* panelType = World().Types().Find("Panel");
    play_->onClick.Add(panel, *panelType->FindOperation("Hide"));
    Frame({Down(1, {640, 360}), Up(1, {640, 360}), Down(2, {640, 360})});
    EXPECT_EQ(Notes(), (Seq{"down", "up", "Clicked"}));
    EXPECT_FALSE(play_->Object().ActiveSelf());
}

// Unlike a hidden button, a destroyed one gets no up. The frame after Destroy lets the removal
// take effect while pointer 0 is still down, and the later up must not reach the button that is
// gone.
TEST_F(ButtonClicks, DestroyedWhileHeldIsForgotten) {
    Frame({Down(0, {640, 360})});
    Scene().Destroy(play_->Object());
    Frame();
    Frame({Up(0, {640, 360})});
    EXPECT_EQ(Notes(), (Seq{"down"}));
}

// Each test builds its own canvases, since what lies over what is the thing under test.
class Covering : public UiWorld {};

// Under spans x [250, 350) and Over [270, 370). At 300 both lie under the pointer and the later
// sibling wins; at 255 there is only Under. BehindPopup is made after Popup at the same place, yet
// Popup gets the press, so the canvas order of 5 against 0 counts for more than the order of
// creation.
TEST_F(Covering, LaterSiblingsAndLaterCanvasesAreOnTop) {
    Canvas& back = MakeCanvas("Back", 0);
    Canvas& front = MakeCanvas("Front", 5);
    Button& under = MakeButton(back.Object(), "Under", {300, 300});
    Button& over = MakeButton(back.Object(), "Over", {320, 300});
    Button& popup = MakeButton(front.Object(), "Popup", {900, 300});
    Button& behindPopup = MakeButton(back.Object(), "BehindPopup", {900, 300});
    Bind(under.onClick, "Note", "under");
    Bind(over.onClick, "Note", "over");
    Bind(popup.onClick, "Note", "popup");
    Bind(behindPopup.onClick, "Note", "behind");
    Frame();
    Frame({Down(0, {300, 300}), Up(0, {300, 300})});
    Frame({Down(0, {255, 300}), Up(0, {255, 300})});
    Frame({Down(0, {900, 300}), Up(0, {900, 300})});
    EXPECT_EQ(Notes(), (Seq{"over", "under", "popup"}));
}

TEST_F(Covering, ImagesBlockLabelsDoNotAndChildrenReachTheirButton) {
    Canvas& canvas = MakeCanvas();
    Button& button = MakeButton(canvas.Object(), "Button", {400, 400}, {300, 100});
    Bind(button.onClick, "Clicked");
    GameObject& label = MakeElement(button.Object(), "Label", {400, 400}, {280, 80});
    label.AddBehaviour<UiText>().text = "Play";
    GameObject& icon = MakeElement(button.Object(), "Icon", {300, 400}, {40, 40});
    icon.AddBehaviour<UiImage>();
    // The cover spans x [490, 550) over the right end of the button, which spans [250, 550). A
    // press at 530 is inside both.
    GameObject& cover = MakeElement(canvas.Object(), "Cover", {520, 400}, {60, 100});
    cover.AddBehaviour<UiImage>().color = Color::Clear();  // invisible, still blocks
    Frame();
    Frame({Down(0, {400, 400}), Up(0, {400, 400})});  // on the label
    Frame({Down(0, {300, 400}), Up(0, {300, 400})});  // on the icon
    Frame({Down(0, {530, 400}), Up(0, {530, 400})});  // under the cover
    EXPECT_EQ(Notes(), (Seq{"Clicked", "Clicked"}));
    // HitTest gives the selectable a point leads to, not the element that caught it. The cover
    // catches the point but has no selectable on it or above it, so the result is null and not the
    // button beneath.
    EXPECT_EQ(Ui().HitTest({530, 400}), nullptr);
    EXPECT_EQ(Ui().HitTest({400, 400}), &button);
}

// Glow is a later sibling and, at 300 by 300, hides the whole button. With raycastTarget off it is
// passed over, so the press goes to what lies below.
TEST_F(Covering, ImagesThatIgnorePointersLetThemThrough) {
    Canvas& canvas = MakeCanvas();
    Button& button = MakeButton(canvas.Object(), "Button", {400, 400});
    Bind(button.onClick, "Clicked");
    GameObject& glow = MakeElement(canvas.Object(), "Glow", {400, 400}, {300, 300});
    glow.AddBehaviour<UiImage>().raycastTarget = false;
    Frame();
    Frame({Down(0, {400, 400}), Up(0, {400, 400})});
    EXPECT_EQ(Notes(), (Seq{"Clicked"}));
}

// A menu of three buttons in one column, each noting its own name when clicked. A higher index
// lies lower on the screen, so moving down goes up in the list.
class Focus : public UiWorld {
protected:
    Focus() {
        menu_ = &MakeCanvas("Menu");
        for (int i = 0; i < 3; ++i) {
            std::string name = "Item" + std::to_string(i);
            // The centres are at y = 200, 350 and 500. With a height of 80 the buttons do not
            // overlap.
            items_.push_back(&MakeButton(menu_->Object(), name.c_str(), {640.0f, 200.0f + 150.0f * i}, {300, 80}));
            Bind(items_.back()->onClick, "Note", name);
        }
        Frame();
    }
    Canvas* menu_;
    std::vector<Button*> items_;
};

// With no focus yet, a key is used up by showing it on the first button. Enter therefore clicks
// nothing here, and a player never sets off a button that was not marked.
TEST_F(Focus, NothingIsFocusedUntilAKeyAsks) {
    EXPECT_EQ(Ui().Focused(), nullptr);
    Frame({}, {Key::Enter});  // the first key only shows the focus
    EXPECT_EQ(Ui().Focused(), items_[0]);
    EXPECT_TRUE(Notes().empty());
}

// The four Downs give items 0, 1, 2 and 2: the first shows the focus and the last finds nothing
// below. Up returns to item 1, where Enter and Space each click once.
TEST_F(Focus, ArrowsMoveAndEnterClicks) {
    Frame({}, {Key::Down});
    EXPECT_EQ(Ui().Focused(), items_[0]);
    Frame({}, {Key::Down});
    EXPECT_EQ(Ui().Focused(), items_[1]);
    Frame({}, {Key::Down});
    Frame({}, {Key::Down});  // nothing further down: stays
    EXPECT_EQ(Ui().Focused(), items_[2]);
    Frame({}, {Key::Up});
    Frame({}, {Key::Enter});
    Frame({}, {Key::Space});
    EXPECT_EQ(Notes(), (Seq{"Item1", "Item1"}));
    Frame({}, {Key::Left});  // nothing to the side
    EXPECT_EQ(Ui().Focused(), items_[1]);
}

// Unlike the arrows, Tab wraps round: four presses give items 0, 1, 2 and 0. Shift and Tab from
// item 0 then wrap the other way to item 2.
TEST_F(Focus, TabCyclesAndShiftTabGoesBack) {
    Frame({}, {Key::Tab});
    Frame({}, {Key::Tab});
    EXPECT_EQ(Ui().Focused(), items_[1]);
    Frame({}, {Key::Tab});
    Frame({}, {Key::Tab});
    EXPECT_EQ(Ui().Focused(), items_[0]);
    // Shift goes down before Tab in the same step, so it is already held when Tab is handled. The
    // type is written engine::World because the fixture's own World() hides the short name.
    World().Step(testing_support::kFrame, [](engine::World& w) {
        w.GetInput().KeyDown(Key::LeftShift);
        w.GetInput().KeyDown(Key::Tab);
    });
    EXPECT_EQ(Ui().Focused(), items_[2]);
}

TEST_F(Focus, PadDpadStickAndA) {
    Frame({}, {}, {PadButton::DpadDown});
    Frame({}, {}, {PadButton::DpadDown});
    EXPECT_EQ(Ui().Focused(), items_[1]);
    // A stick held down moves once, not every frame.
    for (int i = 0; i < 10; ++i)
        World().Step(testing_support::kFrame, [](engine::World& w) { w.GetInput().SetPadStick({0.0f, -0.9f}); });
    EXPECT_EQ(Ui().Focused(), items_[2]);
    World().Step(testing_support::kFrame, [](engine::World& w) { w.GetInput().SetPadStick({0.0f, 0.0f}); });
    // The stick's y grows upwards, against that of view pixels: -0.9 moved the focus down to item
    // 2, and 0.8 takes it back up to item 1.
    World().Step(testing_support::kFrame, [](engine::World& w) { w.GetInput().SetPadStick({0.0f, 0.8f}); });
    EXPECT_EQ(Ui().Focused(), items_[1]);
    Frame({}, {}, {PadButton::A});
    EXPECT_EQ(Notes(), (Seq{"Item1"}));
}

// A button that is not interactable is stepped over, so the second Down goes from item 0 straight
// to item 2.
TEST_F(Focus, SkipsButtonsThatCannotTakeIt) {
    items_[1]->interactable = false;
    Frame({}, {Key::Down});
    Frame({}, {Key::Down});
    EXPECT_EQ(Ui().Focused(), items_[2]);
    items_[2]->navigable = false;
    // No key is pressed here. A frame alone notices that the focused button may no longer hold the
    // focus and moves it.
    Frame();
    EXPECT_EQ(Ui().Focused(), items_[0]);  // lost: the first takes it again
}

// The menu's buttons lie straight above Ok, at y = 200 to 500 against 600, yet Up does not reach
// them: the search stays inside the dialog's canvas.
TEST_F(Focus, OnlyTheTopMostCanvasWithButtonsIsNavigated) {
    Canvas& dialog = MakeCanvas("Dialog", 10);
    Button& ok = MakeButton(dialog.Object(), "Ok", {640, 600}, {200, 80});
    Bind(ok.onClick, "Note", "ok");
    Frame({}, {Key::Down});
    EXPECT_EQ(Ui().Focused(), &ok);
    Frame({}, {Key::Up});
    EXPECT_EQ(Ui().Focused(), &ok);
    Frame({}, {Key::Enter});
    EXPECT_EQ(Notes(), (Seq{"ok"}));
    dialog.Object().SetActive(false);  // closing the dialog hands focus back
    Frame();
    EXPECT_EQ(Ui().Focused(), items_[0]);
}

// The press at (10, 10) touches no button, so using a pointer at all is what hides the focus. The
// Enter that follows is again a first key and clicks nothing.
TEST_F(Focus, APointerPressHidesTheFocus) {
    Frame({}, {Key::Down});
    ASSERT_NE(Ui().Focused(), nullptr);
    Frame({Down(0, {10, 10}), Up(0, {10, 10})});
    EXPECT_EQ(Ui().Focused(), nullptr);
    Frame({}, {Key::Enter});
    EXPECT_TRUE(Notes().empty());
}

// From A, the way to D is about 177 pixels and to B 300, but B is level with A and so wins for
// Right. Down from B has no button in line and takes D, 180 pixels to the side, over C at 300.
// Left from D finds C in its own row.
TEST_F(Focus, GridNavigationPrefersTheButtonInLine) {
    Canvas& grid = MakeCanvas("Grid", 20);
    // Two columns; the right column's lower button is nearer than its upper one.
    Button& a = MakeButton(grid.Object(), "A", {300, 200});
    Button& b = MakeButton(grid.Object(), "B", {600, 200});
    Button& c = MakeButton(grid.Object(), "C", {300, 330});
    Button& d = MakeButton(grid.Object(), "D", {420, 330});
    // Focus set from code counts as shown, so the next key moves it at once.
    Ui().SetFocus(&a);
    Frame({}, {Key::Right});
    EXPECT_EQ(Ui().Focused(), &b);
    Frame({}, {Key::Down});
    EXPECT_EQ(Ui().Focused(), &d);
    Frame({}, {Key::Left});
    EXPECT_EQ(Ui().Focused(), &c);
}

// A slider covering x [440, 840), so one pixel is 1/400 of its range. Its starting value is 0, on
// which the key steps below build.
class Sliders : public UiWorld {
protected:
    Sliders() {
        Canvas& canvas = MakeCanvas();
        GameObject& o = MakeElement(canvas.Object(), "Volume", {640, 360}, {400, 40});
        GameObject& fillObject = MakeElement(o, "Fill", {640, 360}, {400, 40});
        fill_ = &fillObject.AddBehaviour<UiImage>();
        slider_ = &o.AddBehaviour<Slider>();
        // The slider shows its value by writing it to the fillAmount of the image it is given
        // here.
        slider_->fill.Reset(fill_);
        Bind(slider_->onValueChanged, "Level");
        Frame();
    }
    Slider* slider_;
    UiImage* fill_;
};

// Values are clamped to 0 to 1 before they are compared and reported. 3.0 becomes 1.0, so setting
// 1.0 afterwards changes nothing and adds no note: four calls, three reports. The fill follows
// within SetValue, with no frame needed.
TEST_F(Sliders, ValueIsClampedShownAsFillAndReported) {
    slider_->SetValue(0.25f);
    EXPECT_FLOAT_EQ(fill_->fillAmount, 0.25f);
    slider_->SetValue(3.0f);
    EXPECT_EQ(slider_->Value(), 1.0f);
    slider_->SetValue(1.0f);  // unchanged: no report
    slider_->SetValue(-2.0f);
    EXPECT_EQ(slider_->Value(), 0.0f);
    EXPECT_EQ(Notes(), (Seq{"Level 0.250000", "Level 1.000000", "Level 0.000000"}));
}

// The value is the pointer's place along the width: (540 - 440) / 400 = 0.25 and (740 - 440) / 400
// = 0.75. A drag beyond the end, to 2000, is clamped to 1.
TEST_F(Sliders, PointerPressesAndDragsSetTheValue) {
    Frame({Down(0, {540, 360})});  // a quarter along [440, 840)
    EXPECT_FLOAT_EQ(slider_->Value(), 0.25f);
    Frame({Move(0, {740, 350})});
    EXPECT_FLOAT_EQ(slider_->Value(), 0.75f);
    Frame({Move(0, {2000, 350}), Up(0, {2000, 350})});
    EXPECT_FLOAT_EQ(slider_->Value(), 1.0f);
    Frame({Move(0, {440, 350})});  // not held any more
    EXPECT_FLOAT_EQ(slider_->Value(), 1.0f);
    slider_->interactable = false;
    // At x = 440 a working slider would drop to 0, so a value that stays at 1 shows the press was
    // refused.
    Frame({Down(0, {440, 360})});
    EXPECT_FLOAT_EQ(slider_->Value(), 1.0f);
}

// Left and Right change the value by 0.1 instead of moving the focus, which stays on the slider.
// The checks allow a small error because repeated float steps of 0.1 are not exact.
TEST_F(Sliders, FocusedSliderStepsWithLeftAndRight) {
    Ui().SetFocus(slider_);
    Frame({}, {Key::Right});
    Frame({}, {Key::Right});
    EXPECT_NEAR(slider_->Value(), 0.2f, 1e-6f);
    Frame({}, {Key::Left});
    EXPECT_NEAR(slider_->Value(), 0.1f, 1e-6f);
    EXPECT_EQ(Ui().Focused(), slider_);
}

// Scenes here come from JSON text, so bindings and fields take the route of real scene data
// instead of the fixture's helpers.
class JsonBindings : public UiWorld {};

// Targets are object paths from the root of the scene. Options starts inactive and must still be
// found as a target, or a button could never open a closed panel.
TEST_F(JsonBindings, ButtonCallsTheOperationNamedInTheScene) {
    const std::string error = World().Scenes().LoadSceneFromText(R"({
        "format": 1, "name": "Menu",
        "objects": [
            {"name": "Listener", "components": [{"type": "Recorder"}]},
            {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
                {"name": "Play", "components": [
                    {"type": "UiRect", "anchoredPosition": [0, 0], "sizeDelta": [200, 80]},
                    {"type": "Image", "color": "#336699"},
                    {"type": "Button",
                     "onClick": [{"target": "Listener", "op": "Note", "arg": "start game"},
                                 {"target": "Listener", "op": "Clicked"}],
                     "onPointerDown": [{"target": "Listener", "type": "Recorder", "op": "JumpDown"}],
                     "onPointerUp": [{"target": "Listener", "op": "JumpUp"}]}
                ]},
                {"name": "Options", "active": false, "components": [{"type": "Panel"}]},
                {"name": "OpenOptions", "components": [
                    {"type": "UiRect", "anchoredPosition": [0, -200], "sizeDelta": [200, 80]},
                    {"type": "Image"},
                    {"type": "Button", "onClick": [{"target": "Canvas/Options", "op": "Show"}]}
                ]}
            ]}
        ]})",
                                                                 "t/Menu.json");
    // The loader returns its error as text, and an empty string means success. Going on after a
    // failure would only hit missing objects.
    ASSERT_EQ(error, "");
    // The bindings aim at the Recorder declared in the JSON, so the notes are read from that one.
    ui_test::Recorder* listener = Scene().FindByPath("Listener")->Get<ui_test::Recorder>();
    ASSERT_NE(listener, nullptr);
    Frame();
    // Play sits at the centre of the view, and both points are inside its 200 by 80 rect. The two
    // onClick entries run in the order they are listed, after the up.
    Frame({Down(5, {640, 360}), Up(5, {650, 370})});
    EXPECT_EQ(listener->notes, (Seq{"JumpDown", "JumpUp", "start game", "Clicked"}));
    GameObject* options = Scene().FindByPath("Canvas/Options");
    EXPECT_FALSE(options->ActiveSelf());
    // anchoredPosition counts upwards from the centre while view pixels count down, so -200 puts
    // the button at y = 360 + 200 = 560.
    Frame({Down(5, {640, 560}), Up(5, {640, 560})});
    EXPECT_TRUE(options->ActiveSelf());
}

// Clicked takes no argument, so giving it one must fail the load. The message has to name the
// cause and the field, so that whoever edits the scene can find the entry.
TEST_F(JsonBindings, BadBindingsAreRefusedWithTheReason) {
    const std::string error = World().Scenes().LoadSceneFromText(R"({
        "format": 1, "name": "Bad",
        "objects": [
            {"name": "Listener", "components": [{"type": "Recorder"}]},
            {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
                {"name": "Play", "components": [
                    {"type": "UiRect"},
                    {"type": "Button", "onClick": [{"target": "Listener", "op": "Clicked", "arg": 3}]}
                ]}
            ]}
        ]})",
                                                                 "t/Bad.json");
    EXPECT_NE(error.find("takes no argument"), std::string::npos) << error;
    EXPECT_NE(error.find("onClick"), std::string::npos) << error;
    // A refused scene leaves no objects behind, not even those that were valid in themselves.
    EXPECT_EQ(Scene().FindByPath("Canvas"), nullptr);
}

// Covers numbers, vectors, switches and alignments given by name. The slider takes its value of
// 0.4 even though it is not interactable: that switch holds back input, not data.
TEST_F(JsonBindings, UiFieldsReadFromData) {
    const std::string error = World().Scenes().LoadSceneFromText(R"({
        "format": 1, "name": "Fields",
        "objects": [
            {"name": "Canvas", "components": [{"type": "Canvas", "sortOrder": 3,
                                               "referenceResolution": [1920, 1080]}], "children": [
                {"name": "Title", "components": [
                    {"type": "UiRect", "anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1],
                     "sizeDelta": [0, 120]},
                    {"type": "Text", "text": "Emberleap", "font": "DejaVuSans-Bold", "fontSize": 64,
                     "horizontalAlign": "center", "verticalAlign": "middle", "outlineWidth": 2,
                     "shadow": true, "color": [1, 0.5, 0, 1]}
                ]},
                {"name": "Bar", "components": [
                    {"type": "UiRect"},
                    {"type": "Image", "fillAmount": 0.5, "preserveAspect": true, "raycastTarget": false},
                    {"type": "Slider", "value": 0.4, "interactable": false, "navigable": false}
                ]}
            ]}
        ]})",
                                                                 "t/Fields.json");
    ASSERT_EQ(error, "");
    Canvas* canvas = Scene().FindByPath("Canvas")->Get<Canvas>();
    EXPECT_EQ(canvas->sortOrder, 3);
    UiText* title = Scene().FindByPath("Canvas/Title")->Get<UiText>();
    EXPECT_EQ(title->text, "Emberleap");
    EXPECT_EQ(title->font.name, "DejaVuSans-Bold");
    EXPECT_EQ(title->horizontalAlign, HorizontalAlign::Center);
    EXPECT_EQ(title->verticalAlign, VerticalAlign::Middle);
    EXPECT_TRUE(title->shadow);
    Slider* bar = Scene().FindByPath("Canvas/Bar")->Get<Slider>();
    EXPECT_FLOAT_EQ(bar->Value(), 0.4f);
    EXPECT_FALSE(bar->interactable);

    // "middle" is a valid word for verticalAlign but not for horizontalAlign. The words are
    // checked per field, and the error names the field at fault.
    const std::string bad = World().Scenes().LoadSceneFromText(R"({"format": 1, "objects": [
        {"name": "T", "components": [{"type": "Text", "horizontalAlign": "middle"}]}]})",
                                                               "t/BadAlign.json");
    EXPECT_NE(bad.find("horizontalAlign"), std::string::npos) << bad;
}

// Presses made by code, which name a button by its path instead of by a point on the screen.
class Scripted : public UiWorld {};

// The flag of ScriptPointer chooses press (true) or release (false), and its result tells whether
// a button was found at the path. The events are the same as those a finger causes.
TEST_F(Scripted, PressesAButtonByItsPath) {
    Canvas& canvas = MakeCanvas("Hud");
    Button& jump = MakeButton(canvas.Object(), "Jump", {1100, 600});
    Bind(jump.onPointerDown, "JumpDown");
    Bind(jump.onPointerUp, "JumpUp");
    Frame();
    bool found = false;
    // The call is made from the step's input callback, where the other tests feed keys and the
    // stick, so the press is handled within that same step.
    World().Step(testing_support::kFrame,
                 [&](engine::World& w) { found = Ui().ScriptPointer(w.GetScene(), "Hud/Jump", true, w.GetInput()); });
    EXPECT_TRUE(found);
    EXPECT_TRUE(jump.IsHeld());
    World().Step(testing_support::kFrame,
                 [&](engine::World& w) { Ui().ScriptPointer(w.GetScene(), "Hud/Jump", false, w.GetInput()); });
    EXPECT_EQ(Notes(), (Seq{"JumpDown", "JumpUp"}));
    // A path that leads to nothing pressable is answered with false, so a misspelt script can be
    // noticed.
    EXPECT_FALSE(Ui().ScriptPointer(Scene(), "Hud/Nothing", true, World().GetInput()));
    EXPECT_FALSE(Ui().ScriptPointer(Scene(), "Recorder", true, World().GetInput()));
}

// SDL can turn touches into mouse events and the mouse into touches. Either would make one press
// arrive twice, under two pointers, so both hints must read "0".
TEST(SdlPointerHints, TouchesAndTheMouseAreEachSeenOnce) {
    SetPointerHints();
    EXPECT_STREQ(SDL_GetHint(SDL_HINT_TOUCH_MOUSE_EVENTS), "0");
    EXPECT_STREQ(SDL_GetHint(SDL_HINT_MOUSE_TOUCH_EVENTS), "0");
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    // SDL marks a mouse event made from a touch with this id. An ordinary mouse, 0 here, must
    // still pass.
    e.button.which = SDL_TOUCH_MOUSEID;
    EXPECT_TRUE(IsTouchMouseEvent(e));
    e.button.which = 0;
    EXPECT_FALSE(IsTouchMouseEvent(e));
    e.type = SDL_MOUSEMOTION;
    e.motion.which = SDL_TOUCH_MOUSEID;
    EXPECT_TRUE(IsTouchMouseEvent(e));
    // SDL_Event is a union, so the id written for the motion event is still in its bytes. The
    // event type has to be checked before that field is trusted to mean a mouse.
    e.type = SDL_FINGERDOWN;
    EXPECT_FALSE(IsTouchMouseEvent(e));
}

}  // namespace
