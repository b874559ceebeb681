/*
 * Checks how SkinLibrary exchanges sprites and clips between atlases, and how TilemapRenderer
 * picks and draws tiles for a TileGrid. Both fixtures write small coloured atlases in SetUp, so a
 * sprite's name or a pixel's colour tells which picture was chosen. The tilemap tests build a grid
 * of character rows with Make, then ask the renderer for single cells or draw the scene and sample
 * pixels. A last test reads and writes the tile legend as JSON without a world.
 */
#include <string>

#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/render/SkinLibrary.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TilemapRenderer.h"
#include "engine/scene/TileGrid.h"
#include "tests/engine/render/render_test_support.h"

namespace {

using namespace render_test;
using engine::GameObject;
using engine::SkinLibrary;
using engine::SpriteRenderer;
using engine::TileGrid;
using engine::TilemapRenderer;

// Provides two atlases with the same sprite and clip names, red for hero_ember and blue for
// hero_frost. One sprite, ember_only, has no counterpart in hero_frost, which gives the tests a
// name the skin cannot replace.
class SkinSwap : public RenderWorld {
protected:
    void SetUp() override {
        // At 10 fps each clip frame lasts 0.1 s, which is six steps of 1/60 s.
        const nlohmann::json clips = {{"run", {{"frames", {"run_0", "run_1"}}, {"fps", 10}}}};
        Art().WriteAtlas("hero_ember", {{"idle", kRed, kRed}, {"run_0", kRed, kRed}, {"run_1", kRed, kRed},
                                        {"ember_only", kRed, kRed}},
                         clips);
        Art().WriteAtlas("hero_frost", {{"idle", kBlue, kBlue}, {"run_0", kBlue, kBlue}, {"run_1", kBlue, kBlue}},
                         clips);
    }
};

TEST_F(SkinSwap, EverySpriteBelowTakesTheSkinsSpriteOfTheSameName) {
    GameObject& hero = Scene().CreateObject("Hero");
    auto& skins = hero.AddBehaviour<SkinLibrary>();
    auto& body = hero.AddBehaviour<SpriteRenderer>();
    body.SetSprite(Assets().GetSprite("hero_ember/idle"));
    GameObject& cape = Scene().CreateObject("Cape", &hero.GetTransform());
    auto& capeSprite = cape.AddBehaviour<SpriteRenderer>();
    capeSprite.SetSprite(Assets().GetSprite("hero_ember/run_1"));
    GameObject& badge = Scene().CreateObject("Badge", &hero.GetTransform());
    // The badge keeps its red sprite and was created last at the same spot, so if it were active
    // it would cover the blue pixel checked at the end. Being inactive does not spare it from the
    // swap; its sprite stays because the name is absent.
    badge.SetActive(false);
    auto& badgeSprite = badge.AddBehaviour<SpriteRenderer>();
    badgeSprite.SetSprite(Assets().GetSprite("hero_ember/ember_only"));

    skins.SetSkin(Assets().GetAtlas("hero_frost"));
    // These compare sprite pointers, so the swapped sprite has to be the very object the library
    // returns for that path.
    EXPECT_EQ(body.GetSprite(), Assets().GetSprite("hero_frost/idle"));
    EXPECT_EQ(capeSprite.GetSprite(), Assets().GetSprite("hero_frost/run_1"));
    // A sprite the skin lacks stays as it was.
    EXPECT_EQ(badgeSprite.GetSprite(), Assets().GetSprite("hero_ember/ember_only"));
    EXPECT_EQ(skins.CurrentSkin(), Assets().GetAtlas("hero_frost"));
    Draw();
    EXPECT_EQ(Pixel(640, 360), kBlue);
}

TEST_F(SkinSwap, AnimatorsPlayTheSkinsClips) {
    GameObject& hero = Scene().CreateObject("Hero");
    auto& skins = hero.AddBehaviour<SkinLibrary>();
    auto& sprite = hero.AddBehaviour<SpriteRenderer>();
    auto& animator = hero.AddBehaviour<engine::Animator>();
    std::string error;
    // The state names its clip by the full path hero_ember/run. After the swap the same state must
    // take run from hero_frost, with no change to the graph.
    animator.SetGraph(engine::AnimatorGraph::Parse(
        nlohmann::json::parse(R"({"states": [{"name": "Run", "clip": "hero_ember/run"}]})"), "hero", error));
    ASSERT_EQ(error, "");
    Step();
    EXPECT_EQ(sprite.GetSprite(), Assets().GetSprite("hero_ember/run_0"));
    skins.SetSkin(Assets().GetAtlas("hero_frost"));
    // Checked without a Step in between: the swap takes effect at once and not at the next
    // animation update.
    EXPECT_EQ(sprite.GetSprite(), Assets().GetSprite("hero_frost/run_0"));
    Step(6);  // 0.1 s: the second frame
    EXPECT_EQ(sprite.GetSprite(), Assets().GetSprite("hero_frost/run_1"));
    EXPECT_EQ(animator.CurrentClips().at(0).name, "run");
}

TEST_F(SkinSwap, AnUnloadedSkinAssetIsReportedAndChangesNothing) {
    GameObject& hero = Scene().CreateObject("Hero");
    auto& skins = hero.AddBehaviour<SkinLibrary>();
    auto& body = hero.AddBehaviour<SpriteRenderer>();
    body.SetSprite(Assets().GetSprite("hero_ember/idle"));
    // A reference with a name but no atlas stands for an asset that did not load. The name is
    // still needed, because the warning quotes it.
    skins.SetSkin(engine::AtlasRef{"hero_missing", nullptr});
    EXPECT_EQ(body.GetSprite(), Assets().GetSprite("hero_ember/idle"));
    EXPECT_TRUE(World().GetLog().Contains(engine::LogLevel::Warning,
                                          "SkinLibrary on \"Hero\": skin asset \"hero_missing\" is not loaded"));
}

// Supplies the tiles atlas. Ground has a tile for each of the 16 neighbour masks, while stone has
// just mask 15 and a plain tile and grass just a plain one, so those two show the fallback.
// Colours tell the kinds apart in pixel checks.
class Tilemap : public RenderWorld {
protected:
    void SetUp() override {
        std::vector<TestSprite> tiles;
        for (int mask = 0; mask < 16; ++mask) tiles.push_back({"ground_" + std::to_string(mask), kGreen, kGreen});
        tiles.push_back({"stone_15", kBlue, kBlue});
        tiles.push_back({"stone", kWhite, kWhite});
        tiles.push_back({"grass", kRed, kRed});
        for (const char* corner : {"ne", "nw", "se", "sw"})
            tiles.push_back({std::string("ground_inner_") + corner, kRed, kRed});
        for (const char* piece : {"left", "mid", "right", "single"})
            tiles.push_back({std::string("platform_") + piece, kWhite, kWhite});
        Art().WriteAtlas("tiles", tiles);
    }

    // Builds the terrain object and returns its renderer; the grid is kept in grid_ for tests that
    // change rows or query masks. No atlas name is set, so the renderer's default has to find the
    // one written in SetUp.
    TilemapRenderer& Make(std::vector<std::string> rows, glm::vec2 at = {0.0f, 0.0f}) {
        GameObject& o = Scene().CreateObject("Terrain");
        o.GetTransform().SetPosition({at.x, at.y, 0.0f});
        grid_ = &o.AddBehaviour<TileGrid>();
        grid_->rows = std::move(rows);
        auto& t = o.AddBehaviour<TilemapRenderer>();
        t.legend.kinds = {{'#', "ground"}, {'=', "stone"}, {'"', "grass"}};
        return t;
    }

    // Turns a null sprite into an empty string, so an empty cell and a cell outside the grid
    // compare alike.
    std::string TileName(TilemapRenderer& t, int x, int y) {
        const engine::Sprite* s = t.TileSprite(x, y);
        return s ? s->name : "";
    }

    TileGrid* grid_ = nullptr;
};

TEST_F(Tilemap, NeighbourMaskPicksTheTile) {
    auto& t = Make({
        "..#..",
        ".###.",
        "..#..",
        "#....",
    });
    struct Case {
        int x, y;
        const char* tile;
    };
    // Bits: up 1, right 2, down 4, left 8.
    const Case cases[] = {
        {2, 0, "ground_4"},  {1, 1, "ground_2"}, {2, 1, "ground_15"}, {3, 1, "ground_8"},
        {2, 2, "ground_1"},  {0, 3, "ground_0"}, {0, 0, ""},          {4, 3, ""},
        {9, 9, ""},
    };
    // Rows count downwards from 0. Cell (1, 1) has a solid cell only on its right and gives
    // ground_2, while (2, 1) has all four: 1 + 2 + 4 + 8 = 15.
    for (const Case& c : cases) EXPECT_EQ(TileName(t, c.x, c.y), c.tile) << c.x << "," << c.y;
}

TEST_F(Tilemap, SolidKindsJoinEachOtherAndMissingMasksFallBack) {
    auto& t = Make({
        "#=",
        "==",
    });
    // Stone counts as a neighbour of ground: right 2 plus down 4 is 6.
    EXPECT_EQ(TileName(t, 0, 0), "ground_6");
    // stone_15 exists, stone_<other> falls back to plain "stone".
    EXPECT_EQ(TileName(t, 1, 1), "stone");
    // Cell (1, 0) has solid cells below (4) and to the left (8), hence 12.
    EXPECT_EQ(TilemapRenderer::NeighbourMask(*grid_, 1, 0), 12);
}

TEST_F(Tilemap, TheInsideOfABendGetsItsCornerAndThinRunsOfPlatformCharactersArePlatforms) {
    auto& t = Make({
        "#....",
        "##...",
        "...==",
        "..=..",
        "..=.=",
    });
    t.platforms = "=";
    // Joins the names of the corner pieces with spaces. Slots without a piece are null and are
    // skipped, so an empty string means no corners.
    auto corners = [&](int x, int y) {
        std::string out;
        for (const engine::Sprite* s : t.TileCorners(x, y))
            if (s) out += (out.empty() ? "" : " ") + s->name;
        return out;
    };
    EXPECT_EQ(corners(0, 1), "ground_inner_ne") << "above and to the right solid, above-right open";
    EXPECT_EQ(TileName(t, 0, 1), "ground_3") << "the tile itself is the usual one";
    EXPECT_EQ(corners(1, 1), "");
    EXPECT_EQ(corners(0, 0), "");
    // The run of "==" has nothing above or below: a platform, left and right ends.
    EXPECT_EQ(TileName(t, 3, 2), "platform_left");
    EXPECT_EQ(TileName(t, 4, 2), "platform_right");
    // The cells above it and to its left are empty and the row ends at its right, so it is a run
    // of one.
    EXPECT_EQ(TileName(t, 4, 4), "platform_single");
    // A column is no platform.
    EXPECT_EQ(TileName(t, 2, 3), "stone");
    // Changed on the same renderer, so the next lookup must not reuse the earlier platform choice.
    t.platforms = "";
    EXPECT_EQ(TileName(t, 3, 2), "stone") << "only the characters asked for";
}

TEST_F(Tilemap, DecorationCharactersAreDrawnWhenTheLegendNamesThem) {
    auto& t = Make({
        "\"\"x",
        "###",
    });
    EXPECT_EQ(TileName(t, 0, 0), "grass");
    EXPECT_EQ(TileName(t, 2, 0), "");  // not in the legend
    // Decorations count neighbours of the same character only.
    EXPECT_EQ(TilemapRenderer::NeighbourMask(*grid_, 0, 0), 2);
}

TEST_F(Tilemap, TilesAreDrawnInTheirCells) {
    // Object at the top-left of cell (0, 0); one unit cells of 64 px.
    // Cells run right and down: (0, 0) covers view x 640..704, y 360..424.
    Make({"#.", ".="}, {0.0f, 0.0f});
    Draw();
    // Samples one pixel inside opposite corners of the cell, so a shift or a wrong size shows up.
    EXPECT_EQ(Pixel(641, 361), kGreen);
    EXPECT_EQ(Pixel(703, 423), kGreen);
    EXPECT_EQ(Pixel(736, 392), kBlack);
    EXPECT_EQ(Pixel(736, 456), kWhite);  // "=" alone: no stone_0, plain "stone"
    EXPECT_EQ(Pixel(672, 340), kBlack);
}

TEST_F(Tilemap, ChangedRowsRedrawTheirTiles) {
    auto& t = Make({"#"});
    EXPECT_EQ(TileName(t, 0, 0), "ground_0");
    // The rows are assigned directly and the renderer is not told; it has to notice the change
    // itself. The new right neighbour moves the mask from 0 to 2.
    grid_->rows = {"##"};
    EXPECT_EQ(TileName(t, 0, 0), "ground_2");
}

TEST_F(Tilemap, MissingAtlasDrawsNothingAndSaysWhy) {
    auto& t = Make({"#"});
    t.atlas = "no_such_tiles";
    EXPECT_EQ(t.TileSprite(0, 0), nullptr);
    Draw();
    // A lower bound, because both the lookup and the draw meet the missing atlas and the test does
    // not fix how often it is logged.
    EXPECT_GE(World().GetLog().Count(engine::LogLevel::Error), 1u);
}

TEST(TileLegendCodec, ReadsOneCharacterKeys) {
    // The codec needs a reader argument, but a legend is plain text, so these overrides return
    // nothing useful.
    struct NoAssets final : engine::FieldReader {
        void DeferObject(const std::string&, std::function<std::string(engine::GameObject&)>) override {}
        engine::Prefab LoadPrefab(const std::string&, std::string&) override { return nullptr; }
        engine::AssetLibrary* Assets() override { return nullptr; }
    } reader;
    engine::TileLegend legend;
    // Read returns an error message, and an empty string means success.
    EXPECT_EQ(engine::FieldCodec<engine::TileLegend>::Read(engine::Json{{"#", "ground"}, {"=", "stone"}}, legend, reader),
              "");
    EXPECT_EQ(legend.kinds.at('#'), "ground");
    // Three inputs that must be refused: a key of two characters, a value that is not a string,
    // and JSON that is not an object.
    EXPECT_NE(engine::FieldCodec<engine::TileLegend>::Read(engine::Json{{"##", "ground"}}, legend, reader), "");
    EXPECT_NE(engine::FieldCodec<engine::TileLegend>::Read(engine::Json{{"#", 3}}, legend, reader), "");
    EXPECT_NE(engine::FieldCodec<engine::TileLegend>::Read(engine::Json::array(), legend, reader), "");
    EXPECT_EQ(engine::FieldCodec<engine::TileLegend>::Write(engine::TileLegend{{{'#', "ground"}}}),
              (engine::Json{{"#", "ground"}}));
}

}  // namespace
