// The parts the gallery lays its pages out with: the grid packer, the manifest
// reader, name ordering, text fitting and the sample terrain.

#include <cmath>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "devtools/gallery/GalleryBook.h"
#include "devtools/gallery/GalleryCatalog.h"
#include "devtools/gallery/GalleryGrid.h"
#include "devtools/gallery/GalleryPlan.h"
#include "devtools/gallery/GalleryTerrain.h"
#include "engine/render/TilemapRenderer.h"
#include "engine/scene/TileGrid.h"
#include "tests/fixtures/HeadlessWorld.h"

namespace {

using gallery::GalleryGrid;

// Starts at the origin, so card positions in the tests below can be read directly as offsets
// within the area.
constexpr GalleryGrid::Area kArea{0.0f, 0.0f, 400.0f, 300.0f};

// The column width is (400 - 3 × 8) / 4 = 94. A span of n columns also covers the gaps between
// them: 2 columns hold 94 + 8 + 94 = 196, 3 hold 298. So 95 needs two and 197 needs three, while
// 5000 is held to the four there are.
TEST(GalleryGrid, CardsSpanTheColumnsTheirWidthNeeds) {
    // Four columns of 94 with gaps of 8.
    const GalleryGrid grid(kArea, 4, 8.0f);
    EXPECT_FLOAT_EQ(grid.ColumnWidth(), 94.0f);
    struct Case {
        float width;
        int span;
    } cases[] = {{1.0f, 1}, {94.0f, 1}, {95.0f, 2}, {196.0f, 2}, {197.0f, 3}, {398.0f, 4}, {5000.0f, 4}};
    for (const Case& c : cases) EXPECT_EQ(grid.Span(c.width), c.span) << c.width;
}

TEST(GalleryGrid, RowsWrapKeepOrderAndShareTheirTallestHeight) {
    const GalleryGrid grid(kArea, 4, 8.0f);
    // A card is its width, its height and whether it must start a new row. The 190 wide card takes
    // two columns, which fills row 1 and pushes card 3 down; card 4 would fit beside card 3 but is
    // forced onto its own row.
    const std::vector<GalleryGrid::Card> cards = {
        {90, 50, false}, {190, 80, false}, {90, 40, false}, {90, 60, false}, {90, 30, true}};
    const auto p = grid.Pack(cards);
    ASSERT_EQ(p.size(), cards.size());
    // Row 1: cards 0-2 (1 + 2 + 1 columns), 80 tall; row 2: card 3; row 3: card 4 (forced).
    EXPECT_EQ(p[0].y, p[1].y);
    EXPECT_EQ(p[1].y, p[2].y);
    EXPECT_FLOAT_EQ(p[0].height, 80.0f);
    // A card is widened to the columns it spans: 190 becomes 196.
    EXPECT_FLOAT_EQ(p[1].width, 196.0f);
    EXPECT_LT(p[0].x, p[1].x);
    EXPECT_LT(p[1].x, p[2].x);
    EXPECT_FLOAT_EQ(p[3].y, p[0].y + 80.0f + 8.0f);
    EXPECT_FLOAT_EQ(p[4].y, p[3].y + 60.0f + 8.0f);
    EXPECT_FLOAT_EQ(p[3].x, p[4].x);
    EXPECT_EQ(GalleryGrid::PageCount(p), 1);
    // The block (rows of 80, 60 and 30 with two gaps: 186 tall; 4 columns wide) sits
    // in the middle of the area.
    EXPECT_FLOAT_EQ(p[0].y, std::floor((300.0f - 186.0f) * 0.5f));
    // The block is as wide as the area, so centring leaves no margin on the left; vertically it
    // starts at (300 - 186) / 2 = 57.
    EXPECT_FLOAT_EQ(p[0].x, 0.0f);
}

// Two columns put the 14 cards into seven rows. Three rows with two gaps take 3 × 90 + 2 × 10 =
// 290 of the 300 available; a fourth would need 390.
TEST(GalleryGrid, RowsThatDoNotFitGoOnNewPagesSharedEvenly) {
    const GalleryGrid grid(kArea, 2, 10.0f);
    // Seven rows of 90: three fit a page; they are shared 2 + 3 + 2 rather than 3 + 3 + 1.
    std::vector<GalleryGrid::Card> cards(14, {50.0f, 90.0f, false});
    const auto p = grid.Pack(cards);
    EXPECT_EQ(GalleryGrid::PageCount(p), 3);
    std::vector<int> perPage(3, 0);
    for (const auto& c : p) {
        ++perPage[static_cast<std::size_t>(c.page)];
        EXPECT_GE(c.y, kArea.y);
        EXPECT_LE(c.y + c.height, kArea.y + kArea.height);
    }
    // At least two rows of two cards on each page. Filling pages greedily would leave one row,
    // just 2 cards, on the last.
    for (int n : perPage) EXPECT_GE(n, 4);
    // Page numbers never go down along the list, so sharing rows out keeps the cards in their
    // given order.
    for (std::size_t i = 1; i < p.size(); ++i) EXPECT_GE(p[i].page, p[i - 1].page);
}

// The 900 tall card cannot fit in 300, yet it must be placed and not dropped or retried on page
// after page.
TEST(GalleryGrid, ACardTallerThanThePageStillGetsAPageOfItsOwn) {
    const GalleryGrid grid(kArea, 2, 10.0f);
    const auto p = grid.Pack({{50, 100, false}, {50, 900, true}, {50, 100, true}});
    EXPECT_EQ(GalleryGrid::PageCount(p), 3);
    EXPECT_EQ(p[1].page, 1);
    // It starts at the top edge; centring it like a shorter block would give (300 - 900) / 2 =
    // -300 and push its top off the page.
    EXPECT_FLOAT_EQ(p[1].y, kArea.y);
    // No cards means no pages, not one empty page.
    EXPECT_TRUE(GalleryGrid::PageCount(grid.Pack({})) == 0);
}

// The names are given out of order, with run_10 ahead of run_2, to show that the reader sorts them
// with numbers compared by value. The "ui" atlas leaves out its clips, which is allowed and reads
// as an empty list.
TEST(GalleryCatalog, ReadsAtlasesAndBackgroundsInNaturalOrder) {
    const auto manifest = nlohmann::json::parse(R"({
        "atlases": {"hero": {"sprites": ["run_10", "run_2", "idle_0", "run_1"], "clips": ["run", "idle"]},
                    "ui": {"sprites": ["panel"]}},
        "backgrounds": {"sky": {"image": "backgrounds/sky.png", "size": [640, 360]}}})");
    std::string error;
    auto catalog = gallery::GalleryCatalog::FromJson(manifest, "manifest.json", error);
    ASSERT_TRUE(catalog) << error;
    const auto* hero = catalog->FindAtlas("hero");
    ASSERT_NE(hero, nullptr);
    EXPECT_EQ(hero->sprites, (std::vector<std::string>{"idle_0", "run_1", "run_2", "run_10"}));
    EXPECT_EQ(hero->clips, (std::vector<std::string>{"idle", "run"}));
    EXPECT_TRUE(catalog->FindAtlas("ui")->clips.empty());
    EXPECT_EQ(catalog->FindAtlas("nope"), nullptr);
    ASSERT_NE(catalog->FindBackground("sky"), nullptr);
    EXPECT_EQ(catalog->FindBackground("sky")->image, "backgrounds/sky.png");
    EXPECT_EQ(catalog->FindBackground("sky")->width, 640);
}

// Each manifest is well-formed JSON with one fault, and the message must give the path to the
// entry at fault. The last two have an empty "atlases" object, which is accepted, so the reader
// gets as far as the backgrounds.
TEST(GalleryCatalog, RefusesAMalformedManifestNamingWhatIsWrong) {
    struct Case {
        const char* json;
        const char* error;
    } cases[] = {
        {R"([])", "manifest.json: \"atlases\" must be an object of atlas entries"},
        {R"({"atlases": []})", "manifest.json: \"atlases\" must be an object of atlas entries"},
        {R"({"atlases": {"a": 3}})", "manifest.json: atlases.a must be an object"},
        {R"({"atlases": {"a": {"sprites": "x"}}})", "manifest.json: atlases.a.sprites must be a list of names"},
        {R"({"atlases": {"a": {"clips": [1]}}})", "manifest.json: atlases.a.clips holds number 1, not a name"},
        {R"({"atlases": {"a": {"sprites": [""]}}})", "manifest.json: atlases.a.sprites holds string \"\", not a name"},
        {R"({"atlases": {}, "backgrounds": {"b": {}}})", "manifest.json: backgrounds.b must name its \"image\""},
        {R"({"atlases": {}, "backgrounds": 7})",
         "manifest.json: \"backgrounds\" must be an object of background entries"},
    };
    for (const Case& c : cases) {
        // A fresh string for each case, so a message left from the case before cannot pass for
        // this one.
        std::string error;
        EXPECT_FALSE(gallery::GalleryCatalog::FromJson(nlohmann::json::parse(c.json), "manifest.json", error)) << c.json;
        EXPECT_EQ(error, c.error) << c.json;
    }
}

// "run_02" sorts before "run_3" because 2 < 3 whatever the leading zero, and a digit sorts before
// a letter ("x_9" before "x_inner"). Equal names must compare as not less, as std::sort requires
// of its ordering.
TEST(GalleryCatalog, NaturalOrderComparesDigitRunsByValue) {
    struct Case {
        const char* a;
        const char* b;
        bool less;
    } cases[] = {{"run_2", "run_10", true}, {"run_10", "run_2", false}, {"run_02", "run_3", true},
                 {"a", "b", true},          {"ab", "a", false},         {"a", "ab", true},
                 {"x_9", "x_inner", true},  {"same", "same", false},    {"attack1_4", "attack2_0", true}};
    for (const Case& c : cases) EXPECT_EQ(gallery::GalleryCatalog::NaturalLess(c.a, c.b), c.less) << c.a << " < " << c.b;
}

TEST(GalleryPlan, PosesReadFromIdleToDeathWithinEachCreature) {
    std::vector<std::string> names = {"spiker_death", "brawler_attack", "bat_fly",      "brawler_idle",
                                      "brawler_run",  "spiker_idle",    "brawler_walk", "brawler_death"};
    // The creature list sets the order of the groups, and the pose order applies within each
    // group. "bat_fly" belongs to no listed creature and goes last, although it comes first
    // alphabetically.
    gallery::GalleryPlan::SortByPose(names, {"brawler", "spiker"});
    EXPECT_EQ(names, (std::vector<std::string>{"brawler_idle", "brawler_walk", "brawler_run", "brawler_attack",
                                               "brawler_death", "spiker_idle", "spiker_death", "bat_fly"}));
    std::vector<std::string> hero = {"death_0", "attack2_1", "run_1", "attack1_0", "idle_3", "run_0", "idle_1"};
    // Without creatures the names start with the pose itself; frames of the same pose follow their
    // number, and attack1 comes before attack2.
    gallery::GalleryPlan::SortByPose(hero, {});
    EXPECT_EQ(hero,
              (std::vector<std::string>{"idle_1", "idle_3", "run_0", "run_1", "attack1_0", "attack2_1", "death_0"}));
}

TEST(GalleryBook, FitCutsTextShortWithAnEllipsisOnACharacterBoundary) {
    testing_support::HeadlessWorld world;
    gallery::GalleryBook book(world.Scene(), world.Scene().CreateObject("Board").GetTransform(), world.World().Svc().ui);
    const std::string text = "LevelClearPanel · 4 effects of confetti falling";
    EXPECT_EQ(book.Fit(text, 12, 10000.0f), text);
    const std::string cut = book.Fit(text, 12, 120.0f);
    EXPECT_LE(book.TextWidth(cut, 12), 120.0f);
    // The ellipsis is three bytes in UTF-8, which is why the checks below take three bytes off the
    // end.
    ASSERT_GE(cut.size(), 3u);
    EXPECT_EQ(cut.substr(cut.size() - 3), "…");
    // Searching backwards from position 0 can match only there, so this tests that the cut text is
    // a prefix of the full one.
    EXPECT_EQ(text.rfind(cut.substr(0, cut.size() - 3), 0), 0u);
    // The cut never splits the middle dot (two bytes) in half.
    for (float width = 60.0f; width < 200.0f; width += 3.0f) {
        // 0xC2 is the first byte of the middle dot in UTF-8. Stepping the width by 3 moves the cut
        // along the text, past the dot near its start; a body ending in that byte would be half a
        // character.
        const std::string s = book.Fit(text, 12, width);
        const std::string body = s.substr(0, s.size() - 3);
        EXPECT_FALSE(!body.empty() && static_cast<unsigned char>(body.back()) == 0xC2) << s;
    }
    // With no room for even one character the result is the bare ellipsis, though that may itself
    // be wider than the limit.
    EXPECT_EQ(book.Fit(text, 12, 1.0f), "…");
}

TEST(GalleryTerrain, TheSampleUsesEveryNeighbourMaskAndInnerCornerOfBothKinds) {
    testing_support::HeadlessWorld world;
    engine::GameObject& o = world.Scene().CreateObject("Terrain");
    auto& grid = o.AddBehaviour<engine::TileGrid>();
    grid.rows = gallery::GalleryTerrain::Rows();
    std::map<char, std::set<int>> masks;
    std::map<char, std::set<std::string>> corners;
    // Only what the view shows counts: columns 1-20 and rows 0-9.
    for (int y = 0; y < 10; ++y)
        for (int x = 1; x <= 20; ++x) {
            if (!grid.IsSolid(x, y)) continue;
            // The masks are kept per tile character. The whole grid is passed in, so tiles just
            // outside the counted window still act as neighbours of those inside it.
            masks[grid.At(x, y)].insert(engine::TilemapRenderer::NeighbourMask(grid, x, y));
            for (const std::string& c : gallery::GalleryTerrain::InnerCorners(grid, x, y))
                corners[grid.At(x, y)].insert(c);
        }
    for (char kind : {'#', '='}) {
        // Four neighbours, each present or absent, make 2 × 2 × 2 × 2 = 16 masks. A kind missing
        // from the sample gets an empty set from the map lookup and fails here.
        EXPECT_EQ(masks[kind].size(), 16u) << kind;
        EXPECT_EQ(corners[kind], (std::set<std::string>{"ne", "nw", "se", "sw"})) << kind;
    }
}

}  // namespace
