/*
 * Checks what the renderer puts on screen for sprites, overlays and screenshots by drawing a frame
 * and sampling its pixels. The SpriteDrawing fixture writes blocks of flat colour, and AddSprite
 * places them by world position, so each expected pixel can be worked out from 64 view pixels a
 * unit and a centre at (640, 360). Changes to the scene show up after the next Draw. The last test
 * renders one scene twice, into the offscreen target and through an SDL renderer, and compares the
 * two pictures.
 */
#include <filesystem>

#include <SDL_image.h>
#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>

#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "tests/engine/render/render_test_support.h"

namespace {

using namespace render_test;
using engine::GameObject;
using engine::SpriteRenderer;

class SpriteDrawing : public RenderWorld {
protected:
    // The blocks are 32 pixels at 32 pixels a unit, so each is one unit wide. Split has two
    // colours to reveal mirroring, and corner has its pivot at (0, 0) instead of the middle.
    void SetUp() override {
        Art().WriteAtlas("blocks", {{"red", kRed, kRed},
                                    {"blue", kBlue, kBlue},
                                    {"split", kRed, kGreen},
                                    {"corner", kWhite, kWhite, 32, 32, {0.0f, 0.0f}}});
    }

    // Looks the sprite up in the blocks atlas and places it at a world position. The returned
    // reference lets a test alter the renderer before drawing, and is invalid once its object is
    // destroyed.
    SpriteRenderer& AddSprite(const std::string& sprite, glm::vec2 at, const std::string& layer = "Default",
                              int order = 0) {
        GameObject& o = Scene().CreateObject(sprite);
        o.GetTransform().SetPosition({at.x, at.y, 0.0f});
        auto& r = o.AddBehaviour<SpriteRenderer>();
        r.SetSprite(Assets().GetSprite("blocks/" + sprite));
        r.sortingLayer = layer;
        r.orderInLayer = order;
        return r;
    }
};

// At the default orthographic size a world unit is 64 view pixels and the camera
// looks at (0, 0): a 32-pixel sprite (one unit) at (2, 1) covers x 736..800 and y
// 264..328 of the view.
TEST_F(SpriteDrawing, SpriteAppearsAtItsWorldPosition) {
    AddSprite("red", {2.0f, 1.0f});
    Draw();
    EXPECT_EQ(Pixel(768, 296), kRed);
    // Inner samples lie one or two pixels inside the edges, and the black ones below three pixels
    // outside, so edge rounding cannot change the result.
    EXPECT_EQ(Pixel(737, 265), kRed);
    EXPECT_EQ(Pixel(798, 326), kRed);
    EXPECT_EQ(Pixel(733, 296), kBlack);
    EXPECT_EQ(Pixel(803, 296), kBlack);
    EXPECT_EQ(Pixel(768, 261), kBlack);
    EXPECT_EQ(Pixel(768, 331), kBlack);
}

TEST_F(SpriteDrawing, PivotIsTheAnchoredPoint) {
    // Pivot (0, 0): the sprite grows up and to the right of its position.
    AddSprite("corner", {0.0f, 0.0f});
    Draw();
    // The block covers x 640..704 and y 296..360. The black samples lie to the left of it and
    // below it, where a centred pivot would have put part of it.
    EXPECT_EQ(Pixel(672, 328), kWhite);
    EXPECT_EQ(Pixel(608, 328), kBlack);
    EXPECT_EQ(Pixel(672, 392), kBlack);
}

TEST_F(SpriteDrawing, FollowsTheMainCamera) {
    GameObject& cam = Scene().CreateObject("Main Camera");
    cam.SetTag("MainCamera");
    auto& camera = cam.AddBehaviour<engine::Camera>();
    // The size is half the visible height: 720 / (2 * 11.25) = 32.
    camera.orthographicSize = 11.25f;  // 32 px a unit
    camera.background = {0.0f, 0.0f, 1.0f, 1.0f};
    // Camera and sprite share x = 10, so the sprite lands in the centre of the view although it is
    // far from the origin.
    cam.GetTransform().SetPosition({10.0f, 0.0f, -10.0f});
    AddSprite("red", {10.0f, 0.0f});
    Draw();
    EXPECT_EQ(Pixel(640, 360), kRed);
    // The sprite ends at x 656, so 660 shows the camera's background colour.
    EXPECT_EQ(Pixel(640 + 20, 360), kBlue);  // 16 px half width at this zoom
    EXPECT_EQ(Pixel(100, 100), kBlue);
}

TEST_F(SpriteDrawing, LayersThenOrderThenCreationDecideWhatIsInFront) {
    struct Case {
        const char* name;
        const char* firstLayer;
        int firstOrder;
        const char* secondLayer;
        int secondOrder;
        Rgb expected;  // first is red, second blue
    };
    const Case cases[] = {
        {"later layer wins although created first", "Foreground", 0, "Background", 0, kRed},
        {"later layer wins when created second", "Background", 0, "Foreground", 0, kBlue},
        {"higher order in the same layer", "Default", 5, "Default", 0, kRed},
        {"lower order in the same layer", "Default", -1, "Default", 0, kBlue},
        {"same order: created later is in front", "Default", 3, "Default", 3, kBlue},
        {"unknown layer draws as Default", "NoSuchLayer", 1, "Default", 0, kRed},
        {"layer beats order", "Background", 100, "Default", -100, kBlue},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Red is created first in each case, so a blue result at equal layer and order can come
        // only from creation order.
        auto& a = AddSprite("red", {0.0f, 0.0f}, c.firstLayer, c.firstOrder);
        auto& b = AddSprite("blue", {0.0f, 0.0f}, c.secondLayer, c.secondOrder);
        Draw();
        EXPECT_EQ(Pixel(640, 360), c.expected);
        // Both blocks are removed at once, because no Step runs here and a leftover would cover or
        // lie under the next case.
        Scene().DestroyImmediate(a.Object());
        Scene().DestroyImmediate(b.Object());
    }
    // The unknown layer must be reported exactly once and still be drawn.
    EXPECT_EQ(World().GetLog().CountOf(engine::LogLevel::Warning,
                                       "Renderer: drawing layer \"NoSuchLayer\" is not in the layer table; drawn as "
                                       "\"Default\""),
              1u);
}

TEST_F(SpriteDrawing, ConfiguredLayerTableReordersDrawing) {
    // Replaces the whole table, so Default is gone and its index is -1. A later place in the table
    // is nearer the viewer.
    Renderer().SetSortingLayers({"Front", "Back"});
    EXPECT_EQ(Renderer().SortingLayerIndex("Back"), 1);
    EXPECT_EQ(Renderer().SortingLayerIndex("Default"), -1);
    // Blue is created first, so creation order alone would leave it behind red; it shows only
    // because Back comes after Front.
    AddSprite("blue", {0.0f, 0.0f}, "Back");
    AddSprite("red", {0.0f, 0.0f}, "Front");
    Draw();
    EXPECT_EQ(Pixel(640, 360), kBlue);
}

// The split sprite is red on its left half and green on its right. Pixel 620 is
// left of the centre, 660 right of it; 340 above, 380 below.
TEST_F(SpriteDrawing, FlipsMirrorsAndTurnsDrawCorrectly) {
    struct Case {
        const char* name;
        bool flipX;
        glm::vec3 scale;
        glm::quat rotation;
        // The expected colours at the four sample points. Each case is checked on one pair: top
        // and bottom for the quarter turn, left and right for the others.
        Rgb left, right, top, bottom;
    };
    // The glm constructor takes w first, so this is the identity rotation.
    const glm::quat none(1, 0, 0, 0);
    // Turning about y shows the sprite from behind: its x axis is reversed, so it must still be
    // drawn and look mirrored.
    const glm::quat halfTurnY = glm::angleAxis(glm::radians(180.0f), glm::vec3(0, 1, 0));
    const glm::quat quarterZ = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 0, 1));
    const Case cases[] = {
        {"plain", false, {1, 1, 1}, none, kRed, kGreen, kRed, kRed},
        {"flipX", true, {1, 1, 1}, none, kGreen, kRed, kGreen, kGreen},
        {"negative x scale", false, {-1, 1, 1}, none, kGreen, kRed, kGreen, kGreen},
        {"half turn about y", false, {1, 1, 1}, halfTurnY, kGreen, kRed, kGreen, kGreen},
        {"flipX and negative scale cancel", true, {-1, 1, 1}, none, kRed, kGreen, kRed, kRed},
        // Turned a quarter counter-clockwise, the left (red) half faces down.
        {"quarter turn about z", false, {1, 1, 1}, quarterZ, kGreen, kGreen, kGreen, kRed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto& r = AddSprite("split", {0.0f, 0.0f});
        r.flipX = c.flipX;
        r.GetTransform().SetLocalScale(c.scale);
        r.GetTransform().SetLocalRotation(c.rotation);
        Draw();
        // The rotation was copied from quarterZ unchanged, so exact comparison of the floats is
        // enough to find the case.
        if (c.rotation == quarterZ) {
            // The split now runs horizontally through the centre.
            EXPECT_EQ(Pixel(640, 340), c.top);
            EXPECT_EQ(Pixel(640, 380), c.bottom);
        } else {
            EXPECT_EQ(Pixel(620, 360), c.left);
            EXPECT_EQ(Pixel(660, 360), c.right);
        }
        Scene().DestroyImmediate(r.Object());
    }
}

TEST_F(SpriteDrawing, ChildSpritesFollowTheParentsScale) {
    GameObject& parent = Scene().CreateObject("Parent");
    parent.GetTransform().SetLocalScale({2.0f, 2.0f, 1.0f});
    parent.GetTransform().SetPosition({1.0f, 0.0f, 0.0f});
    auto& r = AddSprite("red", {0.0f, 0.0f});
    // With false the child keeps its local values, so its local (0, 0) ends up at the parent's x =
    // 1 and takes on its scale of 2.
    r.GetTransform().SetParent(&parent.GetTransform(), false);
    Draw();
    // Two units wide around x = 1: view x 640..768 (centre 704), y 296..424.
    EXPECT_EQ(Pixel(645, 300), kRed);
    EXPECT_EQ(Pixel(763, 420), kRed);
    EXPECT_EQ(Pixel(635, 360), kBlack);
}

TEST_F(SpriteDrawing, ColourTintsAndClearColourHides) {
    // A white sprite is used because the tint multiplies the picture: white times red is pure red.
    auto& r = AddSprite("corner", {0.0f, 0.0f});
    r.color = {1.0f, 0.0f, 0.0f, 1.0f};
    Draw();
    EXPECT_EQ(Pixel(650, 340), kRed);
    // Full white with alpha 0 must leave the background unchanged.
    r.color = {1.0f, 1.0f, 1.0f, 0.0f};
    Draw();
    EXPECT_EQ(Pixel(650, 340), kBlack);
}

TEST_F(SpriteDrawing, InactiveAndDisabledSpritesAreNotDrawn) {
    auto& r = AddSprite("red", {0.0f, 0.0f});
    // Two separate switches are tried: the object's active flag here and the behaviour's own
    // enabled flag further down. Either one hides the sprite.
    r.Object().SetActive(false);
    Draw();
    EXPECT_EQ(Pixel(640, 360), kBlack);
    r.Object().SetActive(true);
    Draw();
    EXPECT_EQ(Pixel(640, 360), kRed);
    r.SetEnabled(false);
    Draw();
    EXPECT_EQ(Pixel(640, 360), kBlack);
}

TEST_F(SpriteDrawing, DestroyedSpriteLeavesTheFrame) {
    auto& r = AddSprite("red", {0.0f, 0.0f});
    Draw();
    EXPECT_EQ(Pixel(640, 360), kRed);
    // Destroy is followed by a Step before the frame is drawn, unlike DestroyImmediate in the
    // tests above.
    Scene().Destroy(r.Object());
    Step();
    Draw();
    EXPECT_EQ(Pixel(640, 360), kBlack);
}

// A tiling texture 32 px wide, red left half, green right half, drawn one unit
// (64 px) wide around the origin; the "_MainTex" offset scrolls it.
TEST_F(SpriteDrawing, TextureOffsetScrollsATilingTexture) {
    Art().WriteImage("backgrounds/test_stripes.png", 32, 32, kRed, kGreen);
    GameObject& o = Scene().CreateObject("Clouds");
    auto& r = o.AddBehaviour<SpriteRenderer>();
    r.texture.image = Assets().GetImage("backgrounds/test_stripes.png");
    // A failed load would leave nothing to draw, so the test stops here instead of failing on
    // every colour.
    ASSERT_NE(r.texture.image, nullptr);
    r.size = {1.0f, 1.0f};
    struct Case {
        float offset;
        Rgb left, right;
    };
    // An offset of 1 is one whole texture width. So 0.5 swaps the halves, 1.0 looks like 0, and
    // -0.5 and 2.5 both wrap round to the same picture as 0.5.
    for (const Case c : {Case{0.0f, kRed, kGreen}, Case{0.5f, kGreen, kRed}, Case{1.0f, kRed, kGreen},
                         Case{-0.5f, kGreen, kRed}, Case{2.5f, kGreen, kRed}}) {
        SCOPED_TRACE(c.offset);
        r.SetTextureOffset("_MainTex", {c.offset, 0.0f});
        Draw();
        // The quad covers x 608..672, so 615 lies in its left half and 665 in its right.
        EXPECT_EQ(Pixel(615, 360), c.left);
        EXPECT_EQ(Pixel(665, 360), c.right);
    }
    // Other slots do not move the main texture.
    r.SetTextureOffset("_MainTex", {0.0f, 0.0f});
    r.GetMaterial().SetTextureOffset("_DetailTex", {0.5f, 0.0f});
    Draw();
    EXPECT_EQ(Pixel(615, 360), kRed);
    EXPECT_EQ(r.GetMaterial().GetTextureOffset("_DetailTex"), glm::vec2(0.5f, 0.0f));
    // A slot that was never set reads as a zero offset.
    EXPECT_EQ(r.GetMaterial().GetTextureOffset("_Unset"), glm::vec2(0.0f, 0.0f));
}

TEST_F(SpriteDrawing, TilingRepeatsTheTexture) {
    Art().WriteImage("backgrounds/test_stripes.png", 32, 32, kRed, kGreen);
    GameObject& o = Scene().CreateObject("Clouds");
    auto& r = o.AddBehaviour<SpriteRenderer>();
    r.texture.image = Assets().GetImage("backgrounds/test_stripes.png");
    r.size = {2.0f, 1.0f};  // 128 px wide: 576..704
    // Two repeats over 128 px give 64 px each: red 576..608, green 608..640, red 640..672 and
    // green 672..704.
    r.tiling = {2.0f, 1.0f};
    Draw();
    EXPECT_EQ(Pixel(580, 360), kRed);
    EXPECT_EQ(Pixel(630, 360), kGreen);
    EXPECT_EQ(Pixel(645, 360), kRed);
    EXPECT_EQ(Pixel(700, 360), kGreen);
    EXPECT_EQ(Pixel(710, 360), kBlack);
}

TEST_F(SpriteDrawing, OverlaysDrawOnTopInViewPixelsAndCanBeRemoved) {
    AddSprite("red", {0.0f, 0.0f});
    std::vector<int> order;
    // Registered first but with order 10, so the recorded sequence proves that the order number
    // decides and not the time of registration.
    auto later = Renderer().AddOverlay(
        [&](SDL_Renderer* t) {
            order.push_back(2);
            // The blue square covers x 630..650, well inside the red block at 608..672, so both
            // colours can be sampled in one row.
            Renderer().FillRect(t, {630.0f, 350.0f, 20.0f, 20.0f}, {0.0f, 0.0f, 1.0f, 1.0f});
        },
        10);
    auto first = Renderer().AddOverlay([&](SDL_Renderer*) { order.push_back(1); }, 0);
    Draw();
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
    EXPECT_EQ(Pixel(640, 360), kBlue);
    EXPECT_EQ(Pixel(620, 360), kRed);
    Renderer().RemoveOverlay(later);
    Renderer().RemoveOverlay(first);
    Draw();
    EXPECT_EQ(Pixel(640, 360), kRed);
}

TEST_F(SpriteDrawing, NineSliceKeepsCornersAndStretchesTheMiddle) {
    // A 12×12 sprite: border 4 on every side. White corners would need another
    // picture; a solid sprite checks that the nine pieces cover the whole rect.
    Art().WriteAtlas("ui", {{"panel", kGreen, kGreen, 12, 12}});
    const std::string json = R"({"format": 1, "image": "ui.png", "pixelsPerUnit": 32,
        "sprites": {"panel": {"rect": [0, 0, 12, 12], "pivot": [0.5, 0.5], "border": [4, 4, 4, 4]}}})";
    // The description from WriteAtlas has no border, so it is replaced before the sprite is first
    // looked up. The picture stays the same.
    Art().WriteText("atlases/ui.json", json);
    const engine::Sprite* panel = Assets().GetSprite("ui/panel");
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->HasBorder());
    Renderer().AddOverlay([&](SDL_Renderer* t) {
        // The target rectangle covers x 100..400 and y 100..150. The samples below lie near its
        // corners and in its middle, then one pixel outside on each side.
        Renderer().DrawNineSlice(t, *panel, {100.0f, 100.0f, 300.0f, 50.0f}, engine::Color::White(), 2.0f);
    });
    Draw();
    for (auto [x, y] : {std::pair{101, 101}, {398, 148}, {250, 125}, {105, 140}})
        EXPECT_EQ(Pixel(x, y), kGreen) << x << "," << y;
    EXPECT_EQ(Pixel(99, 125), kBlack);
    EXPECT_EQ(Pixel(401, 125), kBlack);
}

TEST_F(SpriteDrawing, WorldAndViewCoordinatesConvertBothWays) {
    // The scene has no camera object, so the conversions use the default view.
    Draw();
    EXPECT_EQ(Renderer().WorldToView({0.0f, 0.0f}), glm::vec2(640.0f, 360.0f));
    // World y points up and view y points down: (1, 1) becomes 640 + 64 and 360 - 64.
    EXPECT_EQ(Renderer().WorldToView({1.0f, 1.0f}), glm::vec2(704.0f, 296.0f));
    EXPECT_EQ(Renderer().ViewToWorld({704.0f, 296.0f}), glm::vec2(1.0f, 1.0f));
    EXPECT_FLOAT_EQ(Renderer().PixelsPerUnit(), 64.0f);
}

TEST_F(SpriteDrawing, ScreenshotWritesTheLastFrameAsPng) {
    AddSprite("red", {0.0f, 0.0f});
    Draw();
    testing_support::TempDir out;
    // The shots folder does not exist yet, so Screenshot has to create it.
    const auto path = out.Path() / "shots" / "frame.png";
    std::string error;
    ASSERT_TRUE(Renderer().Screenshot(path, &error)) << error;
    SDL_Surface* png = IMG_Load(path.string().c_str());
    ASSERT_NE(png, nullptr);
    EXPECT_EQ(png->w, 1280);
    EXPECT_EQ(png->h, 720);
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(png, SDL_PIXELFORMAT_ARGB8888, 0);
    // The row offset uses the pitch in bytes divided by 4, since rows of a surface may be padded.
    const Uint32 p = static_cast<const Uint32*>(argb->pixels)[360 * argb->pitch / 4 + 640];
    Uint8 r, g, b;
    SDL_GetRGB(p, argb->format, &r, &g, &b);
    EXPECT_EQ((Rgb{r, g, b}), kRed);
    SDL_FreeSurface(argb);
    SDL_FreeSurface(png);
}

TEST_F(SpriteDrawing, ScreenshotIntoAnUnwritablePlaceFailsWithTheReason) {
    Draw();
    testing_support::TempDir out;
    // A file where the folder should be.
    Art().WriteText("blocker", "x");
    // Since blocker is a file, no folder of that name can be made and saving must fail.
    const auto path = Art().Root() / "blocker" / "frame.png";
    std::string error;
    EXPECT_FALSE(Renderer().Screenshot(path, &error));
    // The message has to name the path, so a user can tell which file could not be written.
    EXPECT_NE(error.find(path.string()), std::string::npos) << error;
}

TEST(RendererWithoutTarget, DrawsNothingAndScreenshotExplains) {
    testing_support::HeadlessWorld hw;
    engine::Renderer& r = *hw.World().Svc().renderer;
    // No target has been set, so this call must return without drawing or crashing.
    r.Render(hw.Scene());
    std::string error;
    EXPECT_FALSE(r.Screenshot("x.png", &error));
    EXPECT_NE(error.find("no render target"), std::string::npos) << error;
}

}  // namespace

namespace {

// The offscreen target copies pictures itself; a window draws through SDL. Both
// must show the same frame.
TEST(RendererPaths, DirectCopiesMatchSdlsRendering) {
    using namespace render_test;
    testing_support::HeadlessWorld hw;
    TestArt art(hw.World());
    // Wide and tiny have uneven sizes and pivots away from the centre, which brings out errors in
    // rotation, flipping and rounding that a centred square could hide.
    art.WriteAtlas("blocks", {{"split", kRed, kGreen}, {"wide", kBlue, kWhite, 40, 24, {0.2f, 0.7f}},
                              {"tiny", kGreen, kRed, 6, 10, {0.0f, 1.0f}}});
    engine::Scene& scene = hw.Scene();
    struct Placement {
        const char* sprite;
        glm::vec2 at;
        float angle;
        glm::vec3 scale;
        bool flipX, flipY;
        engine::Color color;
    };
    // Mixes flips, negative and fractional scales, angles, tints and transparency. The last sprite
    // partly overlaps the translucent one at (-1, -2), so blending over an earlier sprite is
    // compared too.
    const Placement placements[] = {
        {"split", {-6.0f, 2.0f}, 0.0f, {1, 1, 1}, false, false, engine::Color::White()},
        {"split", {-4.0f, 2.0f}, 0.0f, {1, 1, 1}, true, false, engine::Color::White()},
        {"wide", {-2.0f, 2.0f}, 0.0f, {1, 1, 1}, false, true, engine::Color::White()},
        {"wide", {1.0f, 2.0f}, 30.0f, {1, 1, 1}, false, false, engine::Color::White()},
        {"split", {4.0f, 2.0f}, -75.0f, {1.5f, 0.75f, 1}, true, false, engine::Color::White()},
        {"tiny", {6.0f, 2.0f}, 0.0f, {3.3f, 2.1f, 1}, false, false, {1.0f, 0.5f, 0.5f, 0.6f}},
        {"wide", {-5.0f, -2.0f}, 0.0f, {-1, 1, 1}, false, false, {0.3f, 1.0f, 1.0f, 1.0f}},
        {"split", {-1.0f, -2.0f}, 180.0f, {1, 1, 1}, false, false, {1, 1, 1, 0.5f}},
        {"wide", {3.0f, -2.0f}, 90.0f, {1.25f, 1.25f, 1}, true, true, engine::Color::White()},
        {"split", {-2.2f, -1.7f}, 12.0f, {2, 2, 1}, false, false, {1, 1, 1, 0.7f}},
    };
    for (const Placement& p : placements) {
        engine::GameObject& o = scene.CreateObject(p.sprite);
        o.GetTransform().SetPosition({p.at.x, p.at.y, 0.0f});
        o.GetTransform().SetEulerZ(p.angle);
        o.GetTransform().SetLocalScale(p.scale);
        auto& r = o.AddBehaviour<SpriteRenderer>();
        r.SetSprite(hw.World().Svc().assets->GetSprite(std::string("blocks/") + p.sprite));
        r.flipX = p.flipX;
        r.flipY = p.flipY;
        r.color = p.color;
    }
    engine::Renderer& renderer = *hw.World().Svc().renderer;
    ASSERT_TRUE(renderer.UseOffscreenTarget());
    renderer.Render(scene);
    // Copied before the target is changed, so this picture stays available while the second one is
    // drawn.
    SDL_Surface* direct = SDL_ConvertSurfaceFormat(renderer.OffscreenSurface(), SDL_PIXELFORMAT_ARGB8888, 0);

    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 1280, 720, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(surface);
    // From here Render draws through SDL. Nothing in the scene changes between the two calls, so a
    // difference can come only from the drawing path.
    renderer.SetTarget(sdl);
    renderer.Render(scene);

    auto at = [](const SDL_Surface* img, int x, int y) {
        return static_cast<const Uint32*>(img->pixels)[y * img->pitch / 4 + x];
    };
    // Compares the three colour channels and ignores alpha. A difference of up to 3 passes, so 200
    // matches 203 but not 204.
    auto close = [](Uint32 a, Uint32 b) {
        for (int shift : {0, 8, 16})
            if (std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)) > 3) return false;
        return true;
    };
    // Edges may round a pixel the other way; anything else must match.
    auto nearby = [&](const SDL_Surface* img, int x, int y, Uint32 want) {
        // Searches the pixel and its eight neighbours, leaving out those beyond the picture.
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) {
                const int nx = x + dx, ny = y + dy;
                if (nx >= 0 && ny >= 0 && nx < 1280 && ny < 720 && close(at(img, nx, ny), want)) return true;
            }
        return false;
    };
    int drawn = 0, edge = 0, wrong = 0;
    for (int y = 0; y < 720; ++y)
        for (int x = 0; x < 1280; ++x) {
            const Uint32 a = at(direct, x, y), b = at(surface, x, y);
            // Counts pixels of the direct picture that are not black, as the base for the two
            // limits below.
            if ((a & 0xFFFFFF) != 0) ++drawn;
            if (close(a, b)) continue;
            // Both directions are needed: each picture's colour must occur close by in the other.
            // A one-pixel shift of an edge passes, while a larger patch present in only one
            // picture counts as wrong.
            if (nearby(surface, x, y, a) && nearby(direct, x, y, b))
                ++edge;
            else
                ++wrong;
        }
    // Makes sure enough was drawn for the limits to mean something. With 20001 pixels drawn, at
    // most 999 may be edge and 19 wrong.
    EXPECT_GT(drawn, 20000);
    EXPECT_LT(edge, drawn / 20) << edge << " edge pixels of " << drawn;
    EXPECT_LT(wrong, drawn / 1000) << wrong << " wrong pixels of " << drawn;
    // The renderer is detached before its target is destroyed, so it keeps no pointer to it. The
    // SDL renderer goes before the surface it draws into.
    renderer.SetTarget(nullptr);
    SDL_DestroyRenderer(sdl);
    SDL_FreeSurface(surface);
    SDL_FreeSurface(direct);
}

}  // namespace
