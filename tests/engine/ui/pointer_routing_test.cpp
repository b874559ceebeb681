// Which selectable a pointer on a UI element reaches: the element's own live one,
// else the nearest live one above it in its canvas; and canvases inside canvases
// keep their elements to themselves.

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/engine/ui/ui_support.h"

namespace {

using namespace engine;
using ui_test::UiWorld;

using Seq = std::vector<std::string>;

// Each test arranges its own overlapping elements and asks HitTest, or a click, which selectable
// they lead to.
class PointerRouting : public UiWorld {};

// The label's image catches the pointer throughout, and the search climbs from there. Inner is the
// first live button on the way, and once its component is switched off the climb goes on to Outer.
// Inner's object stays active, so the label is still there to be hit.
TEST_F(PointerRouting, ASwitchedOffInnerButtonPassesPointersToTheOneAbove) {
    Canvas& canvas = MakeCanvas();
    Button& outer = MakeButton(canvas.Object(), "Outer", {400, 400}, {400, 200});
    // Children sit at their parent's centre.
    Button& inner = MakeButton(outer.Object(), "Inner", {640, 360}, {200, 100});
    GameObject& label = MakeElement(inner.Object(), "Label", {640, 360}, {100, 50});
    label.AddBehaviour<UiImage>();
    Bind(outer.onClick, "Note", "outer");
    Bind(inner.onClick, "Note", "inner");
    Frame();
    Frame({Down(0, {400, 400}), Up(0, {400, 400})});
    inner.SetEnabled(false);
    Frame();
    EXPECT_EQ(Ui().HitTest({400, 400}), &outer);
    Frame({Down(0, {400, 400}), Up(0, {400, 400})});
    inner.SetEnabled(true);
    Frame();
    EXPECT_EQ(Ui().HitTest({400, 400}), &inner);
    // Inner spans x [300, 500) and Outer [200, 600), so 250 is on Outer alone.
    EXPECT_EQ(Ui().HitTest({250, 400}), &outer) << "beside the inner button";
    EXPECT_EQ(Notes(), (Seq{"inner", "outer"}));
}

// Button is added by hand so that it alone can be destroyed. Its object and image stay and go on
// catching, but the climb no longer stops there.
TEST_F(PointerRouting, AButtonOnItsWayOutNoLongerCatches) {
    Canvas& canvas = MakeCanvas();
    Button& outer = MakeButton(canvas.Object(), "Outer", {400, 400}, {400, 200});
    GameObject& inner = MakeElement(outer.Object(), "Inner", {640, 360}, {200, 100});
    inner.AddBehaviour<UiImage>();
    Button& doomed = inner.AddBehaviour<Button>();
    Frame();
    EXPECT_EQ(Ui().HitTest({400, 400}), &doomed);
    Scene().Destroy(doomed);
    Frame();
    EXPECT_EQ(Ui().HitTest({400, 400}), &outer) << "the image stays and leads to the button above";
}

// Every step changes one thing and allows a single frame before asking again, so an answer kept
// from the layout before would show up as a wrong name.
TEST_F(PointerRouting, WhatCatchesFollowsEveryChangeBetweenLayouts) {
    Canvas& canvas = MakeCanvas();
    MakeButton(canvas.Object(), "Back", {300, 300}, {200, 200});
    GameObject& cover = MakeElement(canvas.Object(), "Cover", {300, 300}, {100, 100});
    UiImage& coverImage = cover.AddBehaviour<UiImage>();
    coverImage.raycastTarget = false;
    // Stays null until the step that adds Front. The lambdas capture it by reference and the later
    // ones use it, so the steps cannot be reordered or run alone.
    Button* front = nullptr;
    struct Step {
        const char* what;
        std::function<void()> change;
        // The selectable a pointer reaches at the centre and 60 pixels right of it.
        const char* atCentre;
        const char* offCentre;
    };
    // Cover spans [250, 350) on x, so it holds the centre at 300 but not 360. Front first spans
    // [225, 375) and holds both; at a size of 50 it spans [275, 325) and loses 360 to Back.
    // "nothing" means that the cover caught the pointer and no selectable lies on it or above it.
    const std::vector<Step> steps = {
        {"an image that lets pointers through", [] {}, "Back", "Back"},
        {"the image starts catching them", [&] { coverImage.raycastTarget = true; }, "nothing", "Back"},
        {"the image is switched off", [&] { cover.SetActive(false); }, "Back", "Back"},
        {"a button is added on top", [&] { front = &MakeButton(canvas.Object(), "Front", {300, 300}, {150, 150}); },
         "Front", "Front"},
        {"the new button shrinks", [&] { front->Object().Get<UiRect>()->sizeDelta = {50, 50}; }, "Front", "Back"},
        {"it moves under the cover, which comes back",
         [&] {
             // On its own the returning cover would block the centre again. Front becomes its
             // child while keeping its world place, so it lies on top of the cover and still
             // catches.
             cover.SetActive(true);
             front->GetTransform().SetParent(&cover.GetTransform(), true);
         },
         "Front", "Back"},
    };
    // Compares names instead of pointers, because Front does not exist yet when the table is
    // built.
    const auto reached = [this](glm::vec2 p) -> std::string {
        Selectable* s = Ui().HitTest(p);
        return s ? s->Object().Name() : "nothing";
    };
    for (const Step& step : steps) {
        // Adds the step's description to a failure, which would otherwise point at the same two
        // lines for all the steps.
        SCOPED_TRACE(step.what);
        step.change();
        Frame();
        EXPECT_EQ(reached({300, 300}), step.atCentre);
        EXPECT_EQ(reached({360, 300}), step.offCentre);
    }
}

// Holder fills the view, so the inner canvas has the same area as the outer one and lies over it
// with order 3. Plain is still reached at (900, 200), since the inner canvas has no element there.
TEST_F(PointerRouting, ANestedCanvasLaysOutItsOwnElements) {
    Canvas& outer = MakeCanvas("Outer", 0);
    GameObject& holder = MakeElement(outer.Object(), "Holder", {640, 360}, {1280, 720});
    GameObject& innerObject = Scene().CreateObject("Inner", &holder.GetTransform());
    Canvas& inner = innerObject.AddBehaviour<Canvas>();
    inner.sortOrder = 3;
    Button& nested = MakeButton(inner.Object(), "Nested", {200, 200});
    Button& plain = MakeButton(outer.Object(), "Plain", {900, 200});
    Bind(nested.onClick, "Note", "nested");
    Bind(plain.onClick, "Note", "plain");
    Frame();
    Frame({Down(0, {200, 200}), Up(0, {200, 200})});
    Frame({Down(0, {900, 200}), Up(0, {900, 200})});
    EXPECT_EQ(Notes(), (Seq{"nested", "plain"}));
    const UiRect* rect = nested.Object().Get<UiRect>();
    ASSERT_NE(rect, nullptr);
    // Nested is 100 wide around (200, 200), so its corner is at 150. Being laid out a second time
    // by the outer canvas could move it from there.
    EXPECT_FLOAT_EQ(rect->ViewRect().x, 150.0f);
    EXPECT_FLOAT_EQ(rect->ViewRect().y, 150.0f);
}

}  // namespace
