// What the advert card looks like on screen: it covers the whole game and shows its
// showcase art, read back from the offscreen frame.

#include <gtest/gtest.h>

#include "engine/ads/AdListeners.h"
#include "engine/ads/AdService.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiRect.h"
#include "tests/engine/render/render_test_support.h"

namespace {

using render_test::Rgb;

// An advert is loaded and shown over a plain green game screen, and single pixels of the drawn
// frame tell which of the two is on top. The viewer ignores every callback, since the test judges
// only the picture. Loading, showing and ending each need world steps, and a new Draw must come
// before pixels are read again.
class Viewer : public engine::Tracked, public engine::AdLoadListener, public engine::AdShowListener {
public:
    void OnAdLoaded(const std::string&) override {}
    void OnAdLoadFailed(const std::string&, engine::AdLoadError, const std::string&) override {}
    void OnShowFailed(const std::string&, engine::AdShowError, const std::string&) override {}
    void OnShowStarted(const std::string&) override {}
    void OnShowClicked(const std::string&) override {}
    void OnShowCompleted(const std::string&, engine::AdShowCompletionState) override {}
};

class AdCardDrawing : public render_test::RenderWorld {};

TEST_F(AdCardDrawing, TheCardCoversTheGameAndShowsItsArt) {
    // The logo is painted solid red so that a single pixel can identify the art.
    Art().WriteAtlas("title", {{"logo", render_test::kRed, render_test::kRed}});
    // The game's own UI: a green screen.
    engine::GameObject& game = Scene().CreateObject("GameCanvas");
    game.AddBehaviour<engine::Canvas>();
    engine::GameObject& fill = Scene().CreateObject("Fill", &game.GetTransform());
    engine::UiRect& rect = fill.AddBehaviour<engine::UiRect>();
    // Anchors at opposite corners with no extra size stretch the image over the whole canvas.
    rect.anchorMin = {0.0f, 0.0f};
    rect.anchorMax = {1.0f, 1.0f};
    rect.sizeDelta = {0.0f, 0.0f};
    fill.AddBehaviour<engine::UiImage>().color = {0.0f, 1.0f, 0.0f, 1.0f};
    Step();
    Draw();
    ASSERT_EQ(Pixel(10, 10), render_test::kGreen);

    engine::AdService& ads = *World().Svc().ads;
    Viewer viewer;
    ads.Initialize("game", false, nullptr, nullptr);
    ads.Load("Rewarded_Android", viewer);
    Step();
    ads.Show("Rewarded_Android", viewer);
    Step();
    Draw();
    // Four points near the corners and one below the centre must all be covered. The sum limit
    // also rejects a bright backdrop, as it keeps the channels below 40 on average.
    for (auto [x, y] : {std::pair{10, 10}, {1270, 10}, {10, 710}, {1270, 710}, {640, 600}}) {
        const Rgb p = Pixel(x, y);
        EXPECT_NE(p, render_test::kGreen) << x << ", " << y;
        EXPECT_LT(p.r + p.g + p.b, 120) << "dark backdrop at " << x << ", " << y;
    }
    EXPECT_EQ(Pixel(640, 290), render_test::kRed) << "the first showcase is the title art";

    // With the step after Show, this makes 301 frames, enough to outlast the advert.
    Step(300);
    Draw();
    EXPECT_EQ(Pixel(10, 10), render_test::kGreen) << "the game shows again once the advert ends";
}

}  // namespace
