// What the UI draws, read back from the offscreen frame: labels, hidden panels,
// images, fill bars, 9-slices, button tints, alignment, fonts that are missing,
// and that text is rendered again only when it changes.

#include <algorithm>

#include <gtest/gtest.h>

#include "engine/ui/Panel.h"
#include "engine/ui/TextCache.h"
#include "tests/engine/render/render_test_support.h"
#include "tests/engine/ui/ui_support.h"

namespace {

using namespace engine;
using render_test::Rgb;

// Tests here place elements in whole view pixels, run a frame, and read the result back from the
// offscreen image one pixel at a time. `Element` turns a top-left position and size into a
// `UiRect`, `Label` builds on it, and `Frame` steps the world and then draws it. The counting
// helpers then compare colours, so scenes use strong, distinct colours that can be told apart by
// count. Changes to a behaviour's fields show in the image after the next draw, not at once.
class UiDrawing : public render_test::RenderWorld {
protected:
    Canvas& MakeCanvas(const char* name = "Canvas") {
        return Scene().CreateObject(name).AddBehaviour<Canvas>();
    }
    /// An element whose rect is [x, x+w) × [y, y+h) in view pixels from its parent's
    /// top-left corner.
    GameObject& Element(GameObject& parent, const char* name, int x, int y, int w, int h) {
        // Passing the parent's transform makes the rect relative to the parent, so a label inside
        // a panel is placed from the panel's corner rather than the canvas's.
        GameObject& o = Scene().CreateObject(name, &parent.GetTransform());
        UiRect& r = o.AddBehaviour<UiRect>();
        r.anchorMin = r.anchorMax = {0.0f, 1.0f};  // top-left corner of the canvas
        // The pivot is the same corner as the anchor, so `anchoredPosition` places the element's
        // top-left corner and not its middle.
        r.pivot = {0.0f, 1.0f};
        // UI space has y pointing up while the tests count rows downwards, hence the sign: y = 100
        // becomes -100, which is 100 pixels below the parent's top edge.
        r.anchoredPosition = {static_cast<float>(x), static_cast<float>(-y)};
        // Both anchors are the same point, so the parent's size adds nothing and `sizeDelta` is
        // the element's full width and height.
        r.sizeDelta = {static_cast<float>(w), static_cast<float>(h)};
        return o;
    }
    // The pure red default lets a test count glyph pixels by colour; tests with several labels
    // give the others different colours or rects to keep the counts apart.
    UiText& Label(GameObject& parent, const char* text, int x, int y, int w, int h, Color c = {1, 0, 0, 1}) {
        UiText& t = Element(parent, "Label", x, y, w, h).AddBehaviour<UiText>();
        t.text = text;
        t.color = c;
        t.fontSize = 40;
        return t;
    }
    // The step comes first so that the image shows the state after the update. Tests that send
    // input call `World().Step` with a callback and then `Draw()` themselves, because the events
    // have to arrive inside the step.
    void Frame() {
        Step();
        Draw();
    }
    /// Pixels within [x, x+w) × [y, y+h) whose colour is within `tolerance` of `c`.
    int Count(int x, int y, int w, int h, Rgb c, int tolerance = 8) {
        // The tolerance is per channel: with the default 8, a wanted 255 is met from 247 up.
        // Blended pixels at glyph edges mostly fall outside it, so text tests ask for a minimum
        // count while solid images can ask for an exact one.
        int n = 0;
        for (int j = y; j < y + h; ++j)
            for (int i = x; i < x + w; ++i) {
                Rgb p = Pixel(i, j);
                if (std::abs(p.r - c.r) <= tolerance && std::abs(p.g - c.g) <= tolerance &&
                    std::abs(p.b - c.b) <= tolerance)
                    ++n;
            }
        return n;
    }
    // Comparing this with `Count` over one rect shows that nothing of that colour lies elsewhere;
    // both use the same default tolerance, so equal totals are a fair test.
    int CountAll(Rgb c) { return Count(0, 0, Renderer::kViewWidth, Renderer::kViewHeight, c); }
    /// Leftmost and rightmost columns holding colour `c` in a band of rows.
    std::pair<int, int> Columns(int y, int h, Rgb c) {
        // If the band holds no matching pixel, the result is the view width and -1, so lower and
        // upper bound checks can both pass on an empty image. Pair them with a `Count` that proves
        // something was drawn. The match here is exact, without the tolerance `Count` has.
        int lo = Renderer::kViewWidth, hi = -1;
        for (int j = y; j < y + h; ++j)
            for (int i = 0; i < Renderer::kViewWidth; ++i)
                if (Pixel(i, j) == c) {
                    lo = std::min(lo, i);
                    hi = std::max(hi, i);
                }
        return {lo, hi};
    }
};

TEST_F(UiDrawing, ALabelsTextIsDrawnInsideItsRect) {
    Canvas& canvas = MakeCanvas();
    Label(canvas.Object(), "EMBERLEAP", 100, 100, 500, 80);
    Frame();
    // A font that fails to load is logged as an error, so this separates a missing font from text
    // drawn in the wrong place.
    EXPECT_EQ(hw_.Errors(), 0u);
    EXPECT_GT(Count(100, 100, 500, 80, render_test::kRed), 200);
    // Nothing of it outside the rect.
    EXPECT_EQ(CountAll(render_test::kRed), Count(100, 100, 500, 80, render_test::kRed));
}

TEST_F(UiDrawing, AHiddenPanelDrawsNothingAndShowsAgain) {
    Canvas& canvas = MakeCanvas();
    GameObject& panel = Element(canvas.Object(), "Pause", 200, 150, 400, 300);
    // The image sits on the same object as the `Panel`, while the label is a child object; hiding
    // therefore has to cover both the panel's own graphic and its descendants.
    panel.AddBehaviour<UiImage>().color = {0, 1, 0, 1};
    Panel& p = panel.AddBehaviour<Panel>();
    Label(panel, "PAUSED", 20, 20, 360, 60, {0, 0, 1, 1});  // from the panel's corner
    Frame();
    // Green everywhere in the panel but where the label's glyphs cover it.
    EXPECT_GE(Count(200, 150, 400, 300, render_test::kGreen), 400 * 300 - 360 * 60);
    EXPECT_EQ(CountAll(render_test::kGreen), Count(200, 150, 400, 300, render_test::kGreen));
    // The label's offset of (20, 20) from the panel's corner at (200, 150) puts its rect at (220,
    // 170) in the view.
    EXPECT_GT(Count(220, 170, 360, 60, render_test::kBlue), 50);

    // Both colours must vanish: green shows that the panel's own image is gone, blue that the
    // child label is.
    p.Hide();
    Frame();
    EXPECT_EQ(CountAll(render_test::kGreen), 0);
    EXPECT_EQ(CountAll(render_test::kBlue), 0);

    p.Show();
    Frame();
    // The panel has 400 × 300 = 120,000 pixels, so this bound leaves up to 20,000 for the label's
    // glyphs to cover.
    EXPECT_GT(CountAll(render_test::kGreen), 100000);
}

TEST_F(UiDrawing, PlainImagesFillTheirRectAndFillAmountCropsFromTheLeft) {
    Canvas& canvas = MakeCanvas();
    UiImage& bar = Element(canvas.Object(), "Health", 100, 600, 400, 20).AddBehaviour<UiImage>();
    bar.color = {1, 0, 0, 1};
    // A quarter of 400 pixels is 100, so columns 100 to 199 are red and the 300 columns from 200
    // on stay empty.
    bar.SetFillAmount(0.25f);
    Frame();
    EXPECT_EQ(Count(100, 600, 100, 20, render_test::kRed), 100 * 20);
    EXPECT_EQ(Count(200, 600, 300, 20, render_test::kRed), 0);
    // An amount above 1 has to draw as a full bar.
    bar.SetFillAmount(5.0f);
    Frame();
    EXPECT_EQ(Count(100, 600, 400, 20, render_test::kRed), 400 * 20);
    bar.SetFillAmount(0.0f);
    Frame();
    EXPECT_EQ(CountAll(render_test::kRed), 0);
}

TEST_F(UiDrawing, SpritesAreDrawnCroppedAndSliced) {
    // The sprite is red in its left half and blue in its right, so the colours reveal which part
    // of it was drawn.
    Art().WriteAtlas("ui", {{"bar", render_test::kRed, render_test::kBlue, 32, 32}});
    // A second atlas entry with borders: write its JSON by hand.
    Canvas& canvas = MakeCanvas();
    // Stretching 32 pixels over 200 puts the red and blue boundary at column 100. The exact counts
    // below need a hard edge there; blended columns would fall outside the tolerance.
    UiImage& full = Element(canvas.Object(), "Full", 0, 0, 200, 100).AddBehaviour<UiImage>();
    full.sprite.sprite = Assets().GetSprite("ui/bar");
    ASSERT_NE(full.sprite.sprite, nullptr);
    UiImage& half = Element(canvas.Object(), "Half", 0, 200, 200, 100).AddBehaviour<UiImage>();
    half.sprite = full.sprite;
    // The fill crops the sprite instead of squeezing it. Squeezing would leave 50 red and 50 blue
    // columns, whereas cropping gives 100 red ones and no blue.
    half.fillAmount = 0.5f;  // only the red half shows
    Frame();
    EXPECT_EQ(Count(0, 0, 100, 100, render_test::kRed), 100 * 100);
    EXPECT_EQ(Count(100, 0, 100, 100, render_test::kBlue), 100 * 100);
    EXPECT_EQ(Count(0, 200, 100, 100, render_test::kRed), 100 * 100);
    EXPECT_EQ(Count(100, 200, 100, 100, render_test::kBlue), 0);
}

TEST_F(UiDrawing, BorderedSpritesKeepTheirCornersWhenSliced) {
    // 16×16: the left 8 columns green (the border), the rest red.
    Art().WriteImage("atlases/slice.png", 16, 16, render_test::kGreen, render_test::kRed);
    // The border's first number is the left one: 8 of the 16 columns, exactly the green part of
    // the image. The other three sides have none, so the red part is free to stretch.
    Art().WriteText("atlases/slice.json", R"({"format": 1, "image": "slice.png", "pixelsPerUnit": 32,
        "sprites": {"panel": {"rect": [0, 0, 16, 16], "border": [8, 0, 0, 0]}}, "clips": {}})");
    Canvas& canvas = MakeCanvas();
    UiImage& sliced = Element(canvas.Object(), "Sliced", 0, 0, 200, 100).AddBehaviour<UiImage>();
    sliced.sprite.sprite = Assets().GetSprite("slice/panel");
    ASSERT_NE(sliced.sprite.sprite, nullptr);
    UiImage& stretched = Element(canvas.Object(), "Stretched", 0, 200, 200, 100).AddBehaviour<UiImage>();
    stretched.sprite = sliced.sprite;
    // The sprite still carries its border; this switch on the image makes the draw ignore it.
    // Green is 8 of 16 columns, so plain stretching gives it half of 200, which is 100 pixels.
    stretched.sliced = false;
    Frame();
    EXPECT_EQ(Count(0, 0, 8, 100, render_test::kGreen), 8 * 100);  // the corner keeps 8 pixels
    EXPECT_EQ(Count(8, 0, 192, 100, render_test::kRed), 192 * 100);
    EXPECT_EQ(Count(0, 200, 100, 100, render_test::kGreen), 100 * 100);  // plain stretch: half
    EXPECT_EQ(Count(100, 200, 100, 100, render_test::kRed), 100 * 100);
    // Half of 200 is 100 pixels: 8 for the untouched border and 92 for the red middle. Scaling the
    // finished picture instead would shrink the green to 4.
    sliced.fillAmount = 0.5f;  // a sliced bar keeps its corner and shortens
    Frame();
    EXPECT_EQ(Count(0, 0, 8, 100, render_test::kGreen), 8 * 100);
    EXPECT_EQ(Count(8, 0, 92, 100, render_test::kRed), 92 * 100);
    EXPECT_EQ(Count(100, 0, 100, 100, render_test::kRed), 0);
}

TEST_F(UiDrawing, PreserveAspectFitsTheSpriteCentred) {
    Art().WriteAtlas("ui", {{"square", render_test::kGreen, render_test::kGreen, 32, 32}});
    Canvas& canvas = MakeCanvas();
    UiImage& icon = Element(canvas.Object(), "Icon", 100, 100, 300, 100).AddBehaviour<UiImage>();
    icon.sprite.sprite = Assets().GetSprite("ui/square");
    // A square sprite in a 300 × 100 rect is limited by the height and becomes 100 × 100. The 200
    // spare columns are split evenly, so it starts at x = 100 + 100 = 200.
    icon.preserveAspect = true;
    Frame();
    EXPECT_EQ(Count(200, 100, 100, 100, render_test::kGreen), 100 * 100);
    EXPECT_EQ(CountAll(render_test::kGreen), 100 * 100);
}

TEST_F(UiDrawing, ButtonsTintTheirGraphicWhenPressedOrDisabled) {
    Canvas& canvas = MakeCanvas();
    GameObject& o = Element(canvas.Object(), "Button", 100, 100, 100, 100);
    UiImage& image = o.AddBehaviour<UiImage>();
    Button& button = o.AddBehaviour<Button>();
    // The first frame records the untouched look: a white image under an idle button stays plain
    // white.
    Frame();
    EXPECT_EQ(Pixel(150, 150), render_test::kWhite);
    // The press is sent inside the step at the button's centre. The pointer id, 7 here, has to be
    // the same in the later `Up` event so that both belong to one press.
    World().Step(testing_support::kFrame, [](engine::World& w) {
        w.GetInput().Pointer({PointerEvent::Kind::Down, 7, {150, 150}});
    });
    Draw();
    const Rgb pressed = Pixel(150, 150);
    // White times the pressed tint of 0.78 is 0.78 × 255 = 198.9; the margin of 2 absorbs
    // rounding.
    EXPECT_NEAR(pressed.r, 199, 2);
    EXPECT_EQ(image.color, Color::White());  // the tint is not the image's own colour
    World().Step(testing_support::kFrame, [](engine::World& w) {
        w.GetInput().Pointer({PointerEvent::Kind::Up, 7, {150, 150}});
    });
    // No step runs between this change and the draw, so the disabled look must be worked out while
    // drawing. Here 0.78 × 0.5 × 255 is about 99.5.
    button.interactable = false;
    Draw();
    const Rgb disabled = Pixel(150, 150);
    EXPECT_NEAR(disabled.r, 100, 3);  // 0.78 × 0.5 over black
}

TEST_F(UiDrawing, TheFocusedButtonDrawsHighlighted) {
    Canvas& canvas = MakeCanvas();
    GameObject& o = Element(canvas.Object(), "Button", 100, 100, 100, 100);
    o.AddBehaviour<UiImage>().color = {0.5f, 0.5f, 0.5f, 1.0f};
    Button& button = o.AddBehaviour<Button>();
    // A factor of 2 on a grey of 0.5 gives full red. If the tint were limited to 1 before the
    // multiplication, the result would be 128 and the check for pure red would fail.
    button.highlightedColor = {2.0f, 0.0f, 0.0f, 1.0f};
    Frame();
    EXPECT_EQ(Pixel(150, 150), (Rgb{128, 128, 128}));
    // With nothing focused yet, pressing an arrow key gives the focus to the canvas's one button.
    World().Step(testing_support::kFrame, [](engine::World& w) { w.GetInput().KeyDown(Key::Down); });
    Draw();
    EXPECT_EQ(Pixel(150, 150), render_test::kRed);
    // A frame around it, just outside its rect, for keyboard and pad players.
    EXPECT_NEAR(Pixel(98, 150).g, 230, 2);
    // The button's rows run from 100 to 199, so row 201 lies just below it, as column 98 lies just
    // left of it.
    EXPECT_NEAR(Pixel(150, 201).g, 230, 2);
    // Six pixels from the edge the background is black again, which limits how thick the frame may
    // be.
    EXPECT_EQ(Pixel(94, 150), render_test::kBlack);
}

TEST_F(UiDrawing, ACanvasDrawnLaterCoversTheFocusFrameToo) {
    Canvas& menu = MakeCanvas("Menu");
    GameObject& o = Element(menu.Object(), "Button", 100, 100, 100, 100);
    o.AddBehaviour<UiImage>().color = {0.5f, 0.5f, 0.5f, 1.0f};
    o.AddBehaviour<Button>();
    World().Step(testing_support::kFrame, [](engine::World& w) { w.GetInput().KeyDown(Key::Down); });
    Draw();
    // Without a visible frame at the start, the checks after the cover is added would prove
    // nothing, so the test stops here if it is missing.
    ASSERT_NEAR(Pixel(98, 150).g, 230, 2) << "the focused button has its frame";
    // A full cover over the menu (a loading screen) keeps the menu's focus but hides all of it.
    Canvas& cover = MakeCanvas("Cover");
    // The higher order makes this canvas draw after the menu. The focus frame has to be drawn with
    // its own canvas; if it were drawn after all canvases, it would show through the cover.
    cover.sortOrder = 10;
    Element(cover.Object(), "Screen", 0, 0, Renderer::kViewWidth, Renderer::kViewHeight)
        .AddBehaviour<UiImage>()
        .color = {0, 0, 1, 1};
    Frame();
    EXPECT_EQ(Pixel(98, 150), render_test::kBlue);
    EXPECT_EQ(Pixel(150, 201), render_test::kBlue);
    EXPECT_EQ(CountAll(render_test::kBlue), Renderer::kViewWidth * Renderer::kViewHeight);
}

// The label is 800 pixels wide from x = 200, so its middle is 600. The centred case allows 60
// pixels to either side of that, 540 to 660, and the other two allow 100 pixels from their own
// edge.
struct AlignCase {
    HorizontalAlign align;
    int minLeft, maxRight;  // where the glyphs may lie inside the 800-pixel rect from x = 200
};

// The fixture already derives from a GoogleTest test class, so the parameter comes from
// `WithParamInterface`; `TestWithParam` would bring in a second test base.
class LabelAlignment : public UiDrawing, public ::testing::WithParamInterface<AlignCase> {};

TEST_P(LabelAlignment, LinesSitWhereTheAlignmentSays) {
    const AlignCase c = GetParam();
    Canvas& canvas = MakeCanvas();
    UiText& t = Label(canvas.Object(), "Go", 200, 300, 800, 100);
    t.horizontalAlign = c.align;
    t.verticalAlign = VerticalAlign::Bottom;
    Frame();
    auto [lo, hi] = Columns(300, 100, render_test::kRed);
    EXPECT_GE(lo, c.minLeft);
    EXPECT_LE(hi, c.maxRight);
    // Bottom alignment: the glyphs are in the lower half of the rect.
    EXPECT_EQ(Count(200, 300, 800, 40, render_test::kRed), 0);
    // This also guards the column checks above, which would pass if no glyph had been drawn at
    // all.
    EXPECT_GT(Count(200, 350, 800, 50, render_test::kRed), 50);
}

// GoogleTest numbers the cases in this order, so a failure ending in `/1` is the centred one.
INSTANTIATE_TEST_SUITE_P(Alignments, LabelAlignment,
                         ::testing::Values(AlignCase{HorizontalAlign::Left, 200, 300},
                                           AlignCase{HorizontalAlign::Center, 540, 660},
                                           AlignCase{HorizontalAlign::Right, 900, 1000}));

TEST_F(UiDrawing, LongTextWrapsInsideTheRect) {
    Canvas& canvas = MakeCanvas();
    UiText& t = Label(canvas.Object(), "a long line of words that cannot fit", 100, 100, 200, 400);
    t.fontSize = 24;
    Frame();
    auto [lo, hi] = Columns(100, 400, render_test::kRed);
    EXPECT_GE(lo, 100);
    // The rect covers columns 100 to 299, so 300 is the first column outside it.
    EXPECT_LT(hi, 300);
    EXPECT_GT(Count(100, 160, 200, 300, render_test::kRed), 20);  // later lines below the first
    // With wrapping off, the text stays on one line and runs past the right edge. The rect guides
    // the layout but does not clip the glyphs.
    t.wrap = false;
    Frame();
    EXPECT_GT(Columns(100, 400, render_test::kRed).second, 300);
}

TEST_F(UiDrawing, OutlineAndShadowDrawAroundTheGlyphs) {
    Canvas& canvas = MakeCanvas();
    UiText& t = Label(canvas.Object(), "I", 100, 100, 200, 100);
    t.outlineWidth = 3.0f;
    t.outlineColor = {0, 0, 1, 1};
    t.shadow = true;
    t.shadowColor = {0, 1, 0, 1};
    // The offset of 12 is larger than the outline's 3 pixels, so part of the shadow shows beside
    // the letter. The three distinct colours let glyph, outline and shadow be counted separately.
    t.shadowOffset = {12.0f, -12.0f};
    Frame();
    EXPECT_GT(CountAll(render_test::kRed), 50);
    EXPECT_GT(CountAll(render_test::kBlue), 50);
    EXPECT_GT(CountAll(render_test::kGreen), 50);
}

TEST_F(UiDrawing, TextIsRenderedAgainOnlyWhenItChanges) {
    Canvas& canvas = MakeCanvas();
    UiText& t = Label(canvas.Object(), "300", 100, 100, 300, 80);
    TextCache& cache = World().Svc().ui->Texts();
    Frame();
    // The count after the first frame is the baseline. The checks compare against it, so they
    // don't depend on how many renders that frame needed.
    const std::size_t first = cache.RenderCount();
    EXPECT_GE(first, 1u);
    Frame();
    Frame();
    // A new colour must show without another render, so colour is applied when the text is drawn
    // and is not part of what the cache renders.
    t.color = {0, 1, 0, 1};
    Frame();
    EXPECT_EQ(cache.RenderCount(), first);
    EXPECT_GT(CountAll(render_test::kGreen), 50);
    // Changing one character is a new text and costs exactly one more render.
    t.SetText("301");
    Frame();
    EXPECT_EQ(cache.RenderCount(), first + 1);
    t.SetText("");
    Frame();
    EXPECT_EQ(CountAll(render_test::kGreen), 0);
}

TEST_F(UiDrawing, AMissingFontIsOneErrorAndTheGameGoesOn) {
    Canvas& canvas = MakeCanvas();
    UiText& t = Label(canvas.Object(), "Lost", 100, 100, 300, 80);
    t.font.name = "NoSuchFontAnywhere";
    Label(canvas.Object(), "Kept", 100, 300, 300, 80, {0, 1, 0, 1});
    // The font is missing in all five frames, yet the error count must stay at one: the failure is
    // remembered rather than logged on each draw.
    for (int i = 0; i < 5; ++i) Frame();
    EXPECT_EQ(hw_.Errors(), 1u);
    const auto lines = hw_.Log().Captured();
    ASSERT_FALSE(lines.empty());
    // The bare font name has gained its `.ttf` ending by the time it is reported, so the log shows
    // the file that was looked for.
    EXPECT_NE(lines.back().text.find("NoSuchFontAnywhere.ttf"), std::string::npos) << lines.back().text;
    EXPECT_EQ(Count(100, 100, 300, 80, render_test::kRed), 0);
    EXPECT_GT(Count(100, 300, 300, 80, render_test::kGreen), 50);
}

TEST_F(UiDrawing, WithoutTheDefaultFontLabelsDrawNothingAfterOneError) {
    testing_support::TempDir empty;
    // The folders are replaced before the first frame, so no font has been loaded from the real
    // ones yet. An empty folder makes the default font impossible to find.
    World().Svc().ui->Fonts().SetSystemFontFolders({empty.Path()});
    Canvas& canvas = MakeCanvas();
    Label(canvas.Object(), "One", 100, 100, 300, 80);
    Label(canvas.Object(), "Two", 100, 300, 300, 80);
    for (int i = 0; i < 3; ++i) Frame();
    // Two labels over three frames share the same default font and must share one error as well.
    EXPECT_EQ(hw_.Errors(), 1u);
    EXPECT_NE(hw_.Log().Captured().back().text.find((empty.Path() / "DejaVuSans.ttf").string()), std::string::npos)
        << hw_.Log().Captured().back().text;
    EXPECT_EQ(CountAll(render_test::kRed), 0);
}

TEST(FontLookup, SystemFontsAreFoundInNestedFolders) {
    testing_support::TempDir dir;
    auto real = FontLibrary::FindSystemFont("DejaVuSans", FontLibrary::SystemFontFolders());
    // The path is dereferenced below, so the test has to stop here when the font isn't installed.
    ASSERT_TRUE(real.has_value()) << "fonts-dejavu-core is a build dependency";
    std::filesystem::create_directories(dir.Path() / "a/b");
    std::filesystem::copy_file(*real, dir.Path() / "a/b/DejaVuSans.ttf");
    // The search begins two levels above the file, so finding it needs a recursive walk, and the
    // result is the full path.
    EXPECT_EQ(FontLibrary::FindSystemFont("DejaVuSans", {dir.Path()}), dir.Path() / "a/b/DejaVuSans.ttf");
    // The second folder does not exist; it must be passed over without an exception.
    EXPECT_FALSE(FontLibrary::FindSystemFont("Missing", {dir.Path(), dir.Path() / "nowhere"}).has_value());
}

TEST(FontLookup, FontNamesStayInsideTheirFolders) {
    // The two forms the labels in these tests use, a bare system font name and a relative path
    // ending in `.ttf`, get the same answer. The three names below must get a different one.
    EXPECT_EQ(FontRef::CheckName("DejaVuSans-Bold"), "");
    EXPECT_EQ(FontRef::CheckName("fonts/title.ttf"), "");
    EXPECT_NE(FontRef::CheckName("../fonts/x.ttf"), "");
    EXPECT_NE(FontRef::CheckName("/usr/share/fonts/x.ttf"), "");
    // This is neither a bare name nor a path ending in `.ttf`, so it fits neither accepted form.
    EXPECT_NE(FontRef::CheckName("dejavu/DejaVuSans"), "");
}

TEST_F(UiDrawing, BoldSystemFontAndAssetFontsAreFound) {
    Canvas& canvas = MakeCanvas();
    UiText& bold = Label(canvas.Object(), "Bold", 100, 100, 300, 80);
    bold.font.name = "DejaVuSans-Bold";
    UiText& mono = Label(canvas.Object(), "Mono", 100, 300, 300, 80, {0, 1, 0, 1});
    // An asset font: the system file copied under the asset roots.
    auto file = FontLibrary::FindSystemFont("DejaVuSansMono", FontLibrary::SystemFontFolders());
    ASSERT_TRUE(file.has_value());
    // `copy_file` does not create missing folders, so the target folder has to exist first.
    std::filesystem::create_directories(Art().Root() / "fonts");
    std::filesystem::copy_file(*file, Art().Root() / "fonts/mono.ttf");
    // The name is relative to the asset root. The file was copied before the first frame, so no
    // earlier lookup can have failed and been remembered.
    mono.font.name = "fonts/mono.ttf";
    Frame();
    EXPECT_EQ(hw_.Errors(), 0u);
    EXPECT_GT(Count(100, 100, 300, 80, render_test::kRed), 50);
    EXPECT_GT(Count(100, 300, 300, 80, render_test::kGreen), 50);
}

TEST_F(UiDrawing, CanvasesDrawInSortOrderOverTheWorld) {
    Canvas& top = MakeCanvas("Top");
    // The canvas that must end up in front is created first, so creation order alone would give
    // the wrong picture.
    top.sortOrder = 2;
    Canvas& bottom = MakeCanvas("Bottom");
    Element(top.Object(), "Blue", 100, 100, 200, 200).AddBehaviour<UiImage>().color = {0, 0, 1, 1};
    Element(bottom.Object(), "Red", 150, 150, 200, 200).AddBehaviour<UiImage>().color = {1, 0, 0, 1};
    Frame();
    // The squares overlap from 150 to 299 on both axes. The point (200, 200) is in both and shows
    // which one is on top, while (320, 320) is in the red one alone.
    EXPECT_EQ(Pixel(200, 200), render_test::kBlue);
    EXPECT_EQ(Pixel(320, 320), render_test::kRed);
    // The order is changed on a live canvas, and the next frame must already follow it.
    top.sortOrder = -1;
    Frame();
    EXPECT_EQ(Pixel(200, 200), render_test::kRed);
}

}  // namespace
