// Layout of anchored rects in a canvas, how canvas pixels map to the view and the
// world, and how rects and transforms follow each other (a tweened UI image).

#include <gtest/gtest.h>

#include "engine/render/Camera.h"
#include "engine/tween/TweenRunner.h"
#include "tests/engine/ui/ui_support.h"

namespace {

using namespace engine;
using ui_test::UiWorld;

// Compares view pixels with a small tolerance, since anchors, scales and the way through world
// units leave float rounding.
void ExpectRect(const SDL_FRect& r, float x, float y, float w, float h) {
    EXPECT_NEAR(r.x, x, 1e-3f);
    EXPECT_NEAR(r.y, y, 1e-3f);
    EXPECT_NEAR(r.w, w, 1e-3f);
    EXPECT_NEAR(r.h, h, 1e-3f);
}

class Layout : public UiWorld {
protected:
    // Makes a child with a UiRect left at its defaults: centred anchors and pivot, 100 by 100.
    // Tests set just what they are about. The scene owns the object, so the reference is good
    // while that object lives.
    UiRect& Rect(GameObject& parent, const char* name) {
        return Scene().CreateObject(name, &parent.GetTransform()).AddBehaviour<UiRect>();
    }
};

// One row of the table below. Anchors, pivot and position count upwards from the parent's bottom
// left, while the expected rect counts down from the top left of the 1280 by 720 view.
struct AnchorCase {
    const char* what;
    glm::vec2 anchorMin, anchorMax, pivot, position, size;
    SDL_FRect expected;  // view pixels
};

class Anchors : public Layout, public ::testing::WithParamInterface<AnchorCase> {};

TEST_P(Anchors, PlaceTheRectInTheCanvas) {
    const AnchorCase c = GetParam();
    Canvas& canvas = MakeCanvas();
    UiRect& r = Rect(canvas.Object(), c.what);
    r.anchorMin = c.anchorMin;
    r.anchorMax = c.anchorMax;
    r.pivot = c.pivot;
    r.anchoredPosition = c.position;
    r.sizeDelta = c.size;
    Frame();
    ExpectRect(r.ViewRect(), c.expected.x, c.expected.y, c.expected.w, c.expected.h);
}

// In the bottom-right row the anchor is the view's corner (1280, 720). The position moves the
// pivot 30 left and 30 up to (1250, 690), and as the pivot is the rect's own bottom-right corner,
// the rect starts at (1130, 570). In the top bar row the anchors span the full width, so sizeDelta
// is added to it: 1280 - 40 = 1240, centred with 20 on either side.
INSTANTIATE_TEST_SUITE_P(
    Hud, Anchors,
    ::testing::Values(
        AnchorCase{"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100}, {540, 310, 200, 100}},
        AnchorCase{"top-left counter", {0, 1}, {0, 1}, {0, 1}, {20, -10}, {160, 48}, {20, 10, 160, 48}},
        AnchorCase{"bottom-right button", {1, 0}, {1, 0}, {1, 0}, {-30, 30}, {120, 120}, {1130, 570, 120, 120}},
        AnchorCase{"full screen", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {0, 0, 1280, 720}},
        AnchorCase{"top bar with margins", {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {-40, 80}, {20, 0, 1240, 80}}));

// Close hangs its top-right corner on the panel's at (840, 210), so it starts at x = 800. Body
// stretches over the panel and is 20 smaller each way, which leaves a margin of 10 on all sides.
TEST_F(Layout, ChildrenAreLaidOutInTheirParentsRect) {
    Canvas& canvas = MakeCanvas();
    UiRect& panel = Rect(canvas.Object(), "Panel");
    panel.sizeDelta = {400, 300};  // [440, 840) × [210, 510)
    UiRect& close = Rect(panel.Object(), "Close");
    close.anchorMin = close.anchorMax = {1, 1};
    close.pivot = {1, 1};
    close.sizeDelta = {40, 40};
    UiRect& body = Rect(panel.Object(), "Body");
    body.anchorMin = {0, 0};
    body.anchorMax = {1, 1};
    body.sizeDelta = {-20, -20};
    Frame();
    ExpectRect(close.ViewRect(), 800, 210, 40, 40);
    ExpectRect(body.ViewRect(), 450, 220, 380, 280);
    // Transform scale grows a rect about its pivot.
    panel.GetTransform().SetLocalScale({2.0f, 2.0f, 1.0f});
    Frame();
    // Twice 400 by 300 about the centre (640, 360) gives 800 by 600 from (240, 60). The child
    // grows with it and keeps to the corner, now at (1040, 60).
    ExpectRect(panel.ViewRect(), 240, 60, 800, 600);
    ExpectRect(close.ViewRect(), 960, 60, 80, 80);
}

// Both ratios are 2/3 at first, so the blend makes no difference: 300 by 150 becomes 200 by 100,
// still centred.
TEST_F(Layout, ReferenceResolutionScalesToTheView) {
    Canvas& canvas = MakeCanvas();
    canvas.referenceResolution = {1920, 1080};
    UiRect& r = Rect(canvas.Object(), "Box");
    r.sizeDelta = {300, 150};
    Frame();
    EXPECT_FLOAT_EQ(canvas.ViewScale(), 1280.0f / 1920.0f);
    ExpectRect(r.ViewRect(), 540, 310, 200, 100);
    // A wider reference follows the blend of both ratios.
    canvas.referenceResolution = {2560, 720};
    // The width ratio is now 1280 / 2560 = 0.5 and the height ratio 720 / 720 = 1. A match of 0
    // takes the first alone, a match of 1 the second.
    canvas.matchWidthOrHeight = 0.0f;
    Frame();
    EXPECT_FLOAT_EQ(canvas.ViewScale(), 0.5f);
    canvas.matchWidthOrHeight = 1.0f;
    Frame();
    EXPECT_FLOAT_EQ(canvas.ViewScale(), 1.0f);
}

// At 64 pixels a unit the view is 20 by 11.25 units, so its top-left corner lies 10 left of the
// camera and 5.625 above it. The counter's 64 pixels inwards are one unit each way.
TEST_F(Layout, TheCanvasLiesOverTheMainCameraInTheWorld) {
    GameObject& cam = Scene().CreateObject("Main Camera");
    cam.SetTag("MainCamera");
    cam.AddBehaviour<Camera>();
    cam.GetTransform().SetPosition({30.0f, 4.0f, -10.0f});
    Canvas& canvas = MakeCanvas();
    UiRect& counter = Rect(canvas.Object(), "Counter");
    counter.anchorMin = counter.anchorMax = {0, 1};  // 64 view pixels a unit at the default size
    counter.pivot = {0.5f, 0.5f};
    counter.anchoredPosition = {64, -64};
    Frame();
    const glm::vec3 p = counter.GetTransform().Position();
    EXPECT_NEAR(p.x, 30.0f - 10.0f + 1.0f, 1e-4f);
    EXPECT_NEAR(p.y, 4.0f + 5.625f - 1.0f, 1e-4f);
    EXPECT_NEAR(canvas.WorldToView(p).x, 64.0f, 1e-3f);
    EXPECT_NEAR(canvas.ViewToWorld({64.0f, 64.0f}).y, p.y, 1e-4f);
    // The camera moves: so does the counter, in the world; not on screen.
    cam.GetTransform().SetPosition({31.0f, 4.0f, -10.0f});
    Frame();
    EXPECT_NEAR(counter.GetTransform().Position().x, 22.0f, 1e-4f);
    // The pivot is still 64 pixels from both edges, and half of the default size of 100 is taken
    // off: 64 - 50 = 14.
    ExpectRect(counter.ViewRect(), 14, 14, 100, 100);
}

// The two descriptions of a place are kept in step both ways. A moved transform is read back into
// anchoredPosition by the next frame, while SetAnchoredPosition writes the transform at once,
// before any frame.
TEST_F(Layout, MovingTheTransformMovesTheRect) {
    Canvas& canvas = MakeCanvas();
    UiRect& r = Rect(canvas.Object(), "Image");
    r.sizeDelta = {50, 50};
    Frame();
    ExpectRect(r.ViewRect(), 615, 335, 50, 50);
    // One world unit right is 64 view pixels at the default camera.
    glm::vec3 p = r.GetTransform().Position();
    r.GetTransform().SetPosition(p + glm::vec3(1.0f, 0.0f, 0.0f));
    Frame();
    ExpectRect(r.ViewRect(), 679, 335, 50, 50);
    EXPECT_NEAR(r.anchoredPosition.x, 64.0f, 1e-3f);
    r.SetAnchoredPosition({0.0f, 100.0f});
    EXPECT_NEAR(r.GetTransform().LocalPosition().y, 100.0f / 64.0f, 1e-5f);  // world units
    Frame();
    // 100 canvas pixels up is 100 less in view pixels, 335 - 100 = 235, and x is back at the
    // centre.
    ExpectRect(r.ViewRect(), 615, 235, 50, 50);
}

TEST_F(Layout, APooledImageFliesFromTheWorldIntoTheCounter) {
    Canvas& canvas = MakeCanvas();
    UiRect& counter = Rect(canvas.Object(), "Counter");
    counter.anchorMin = counter.anchorMax = {0, 1};
    counter.anchoredPosition = {100, -50};
    // Spawned at the top level, outside any canvas, then moved to a coin and
    // parented to the counter keeping its world place.
    GameObject& coinImage = Scene().CreateObject("CoinImage");
    UiRect& image = coinImage.AddBehaviour<UiRect>();
    image.sizeDelta = {20, 20};
    // A frame passes while the image has no canvas above it, as it would for an object waiting in
    // a pool.
    Frame();
    const glm::vec3 coin{2.0f, -1.0f, 0.0f};
    coinImage.GetTransform().SetPosition(coin);
    // The flag keeps the world place across the change of parent. Without it the image would not
    // stay on the coin, where the flight has to begin.
    coinImage.GetTransform().SetParent(&counter.GetTransform(), true);
    Frame();
    EXPECT_NEAR(coinImage.GetTransform().Position().x, coin.x, 1e-4f);
    EXPECT_NEAR(coinImage.GetTransform().Position().y, coin.y, 1e-4f);
    // With 64 pixels a unit, (2, -1) lies 128 right of the view's centre and 64 below it. Half the
    // image's size of 20 is then taken off.
    ExpectRect(image.ViewRect(), 640 + 128 - 10, 360 + 64 - 10, 20, 20);

    // Counts the calls instead of setting a flag, so a callback that ran twice would show.
    int arrived = 0;
    World().Svc().tweens->MoveTo(coinImage, counter.GetTransform().Position(), 0.5f, Ease::InExpo, {},
                                 [&] { ++arrived; });
    // Thirty frames cover the half second of the flight. The image ends centred on the counter at
    // (100, 50), hence the corner at (90, 40).
    for (int i = 0; i < 30; ++i) Frame();
    EXPECT_EQ(arrived, 1);
    Ui().Layout();  // as drawing the frame does, after the tweens moved
    ExpectRect(image.ViewRect(), 90, 40, 20, 20);
}

// The position is set while the object is still under construction, and it must win over the
// anchoredPosition it carries. After that the field is worked out from the place: 2 units are 128
// pixels, so it reads 128 and not 500.
TEST_F(Layout, AnElementSpawnedAtAPlaceInACanvasStaysThere) {
    Canvas& canvas = MakeCanvas();
    Frame();
    GameObject& popup = Scene().CreateConstructing("Popup", &canvas.GetTransform());
    UiRect& r = popup.AddBehaviour<UiRect>();
    r.sizeDelta = {64, 64};
    r.anchoredPosition = {500, 500};  // what a template might carry
    popup.GetTransform().SetPosition({2.0f, 1.0f, 0.0f});
    // Has to come after SetPosition, so that the element starts its life at the chosen place.
    Scene().FinishConstruction(popup);
    Frame();
    ExpectRect(r.ViewRect(), 640 + 128 - 32, 360 - 64 - 32, 64, 64);
    EXPECT_NEAR(r.anchoredPosition.x, 128.0f, 1e-3f);
}

}  // namespace
