// The coins' "Generate guid" command for whole scene files: missing ids are filled
// in without touching any other byte, prefab instances get overrides, and the
// check finds coins without ids, shared ids and ids that are progress keys.
#include <map>
#include <optional>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/assets/AssetLibrary.h"
#include "game/persistence/AtomicFile.h"
#include "tests/fixtures/HeadlessWorld.h"
#include "tools/levelsource/CoinIdCheck.h"
#include "tools/levelsource/CoinIdEditor.h"
#include "tools/levelsource/JsonSourceTree.h"

namespace {

using levelsource::CoinIdCheck;
using levelsource::CoinIdEditor;
using levelsource::CoinIdReport;

// Runs the id editor and the id check on scene texts held in memory. Fill writes ids into the text
// it is given, Scan only reads, and both return a report with the coins found and an error text;
// CoinIdCheck collects such reports by file name and turns them into problem lines. Prefabs come
// from a small map and ids from a counter, so results can be compared to the exact byte. The last
// tests use the real Playground scene and the JSON parser underneath.
class CoinIdsTest : public ::testing::Test {
protected:
    // The reader looks into this fixture's map and answers nullopt for an unknown name, which the
    // editor reports as "not found". It captures `this`, so it must not outlive the test.
    CoinIdEditor::PrefabReader Prefabs() {
        return [this](const std::string& name) -> std::optional<std::string> {
            auto it = prefabs.find(name);
            if (it == prefabs.end()) return std::nullopt;
            return it->second;
        };
    }
    // Counts up before use, so the first id is "id-1". The counter belongs to the fixture and goes
    // on across several Fill calls in one test.
    CoinIdEditor::IdMaker Ids() {
        return [this] { return "id-" + std::to_string(++made); };
    }
    CoinIdReport Fill(std::string& text) { return CoinIdEditor::Fill(text, Prefabs(), Ids()); }

    // Coin lacks an id at its root. CoinRow nests two coins, of which only the right one has an
    // id. Crate holds no coin, and Loop names itself as its own root.
    std::map<std::string, std::string> prefabs = {
        {"Coin", R"({"format": 1, "root": {"name": "Coin", "components": [{"type": "Coin", "id": ""}]}})"},
        {"CoinRow", R"({"format": 1, "root": {"name": "CoinRow", "children": [
            {"prefab": "Coin", "name": "Left"},
            {"prefab": "Coin", "name": "Right", "overrides": {".:Coin": {"id": "row-right"}}}]}})"},
        {"Crate", R"({"format": 1, "root": {"name": "Crate", "components": [{"type": "Destructible"}]}})"},
        {"Loop", R"({"format": 1, "root": {"prefab": "Loop"}})"},
    };
    int made = 0;
};

TEST_F(CoinIdsTest, FillingChangesOnlyTheMissingIdsAndKeepsEveryOtherByte) {
    const std::string before = R"({
  "format": 1,
  "objects": [
    {"name": "A", "components": [{"type": "Coin", "id": "keep-me", "visual": "A"}]},
    {"name": "B",   "components": [ {"type": "Coin", "id": ""} ]},
    {"name": "C", "components": [{"type": "Coin", "visual": null}],
     "children": [{"name": "D", "components": [{"type": "Coin", "id": null}]}]}
  ]
})";
    std::string text = before;
    const CoinIdReport r = Fill(text);
    ASSERT_EQ(r.error, "");
    // An id counts as missing when it is empty (B), not there at all (C) or null (D). Ids are
    // handed out in document order, and A keeps its own.
    EXPECT_EQ(r.added, 3);
    // Empty and null values are replaced where they stand, while C's new member goes in right
    // after "type". The uneven spaces in B's line must survive.
    const std::string after = R"({
  "format": 1,
  "objects": [
    {"name": "A", "components": [{"type": "Coin", "id": "keep-me", "visual": "A"}]},
    {"name": "B",   "components": [ {"type": "Coin", "id": "id-1"} ]},
    {"name": "C", "components": [{"type": "Coin", "id": "id-2", "visual": null}],
     "children": [{"name": "D", "components": [{"type": "Coin", "id": "id-3"}]}]}
  ]
})";
    EXPECT_EQ(text, after);
    // The report lists all coins, A included, and not just the filled ones. A nested coin is named
    // by its path, as in "C/D".
    ASSERT_EQ(r.coins.size(), 4u);
    EXPECT_EQ(r.coins[3].where, "C/D");
    EXPECT_EQ(r.coins[3].id, "id-3");

    std::string again = text;
    EXPECT_EQ(Fill(again).added, 0);
    EXPECT_EQ(again, text) << "a second run changes nothing";
}

TEST_F(CoinIdsTest, CoinsInsidePrefabInstancesGetOverridesOfTheirInstance) {
    // Each instance has its overrides in a different state. An override key is the path inside the
    // prefab, a colon and the component type, with "." for the prefab's root.
    std::string text = R"({"format": 1, "objects": [
    {"prefab": "Coin", "name": "Plain", "position": [1, 2]},
    {"prefab": "Coin", "name": "Empty", "overrides": {}},
    {"prefab": "Coin", "name": "Other", "overrides": {"Sprite:SpriteRenderer": {"sortingOrder": 2}}},
    {"prefab": "Coin", "name": "Blank", "overrides": {".:Coin": {"id": ""}}},
    {"prefab": "Coin", "name": "Keyed", "overrides": {"":  {"x": 1}, ".:Coin": {"visual": "."}}},
    {"prefab": "CoinRow", "name": "Row"},
    {"prefab": "Crate", "name": "Crate"},
    {"prefab": "Coin"}
]})";
    const CoinIdReport r = Fill(text);
    ASSERT_EQ(r.error, "") << text;
    // Five named Coin instances, the row's left coin and the unnamed instance make 7. The row's
    // right coin has its id from the prefab, and the crate has no coin.
    EXPECT_EQ(r.added, 7);
    // With no overrides yet, the member is added at the end of the instance, after its last
    // existing one.
    EXPECT_NE(text.find(R"({"prefab": "Coin", "name": "Plain", "position": [1, 2], "overrides": {".:Coin": {"id": "id-1"}}})"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find(R"("overrides": {".:Coin": {"id": "id-2"}})"), std::string::npos) << text;
    // An entry for the coin goes in front of the overrides already there, which stay unchanged.
    EXPECT_NE(text.find(R"("overrides": {".:Coin": {"id": "id-3"}, "Sprite:SpriteRenderer": {"sortingOrder": 2}})"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find(R"(".:Coin": {"id": "id-4"})"), std::string::npos) << text;
    // An existing entry for the coin without an id gets one as its first member; no second entry
    // with the same key is made.
    EXPECT_NE(text.find(R"(".:Coin": {"id": "id-5", "visual": "."})"), std::string::npos) << text;
    EXPECT_NE(text.find(R"({"prefab": "CoinRow", "name": "Row", "overrides": {"Left:Coin": {"id": "id-6"}}})"),
              std::string::npos)
        << "the row's right coin has an id in the prefab already: " << text;
    EXPECT_NE(text.find(R"({"prefab": "Coin", "overrides": {".:Coin": {"id": "id-7"}}})"), std::string::npos) << text;
    // Text is edited by position and not written out by a JSON library, so the result is parsed
    // once more to show that it is still valid.
    EXPECT_TRUE(nlohmann::json::accept(text));

    std::map<std::string, std::string> ids;
    for (const auto& c : CoinIdEditor::Scan(text, Prefabs()).coins) ids[c.where] = c.id;
    // The 7 filled coins plus Row/Right. As the map is keyed by place, the count also shows that
    // no two coins share a path.
    EXPECT_EQ(ids.size(), 8u);
    EXPECT_EQ(ids["Row/Left"], "id-6");
    EXPECT_EQ(ids["Row/Right"], "row-right");
    EXPECT_EQ(ids["Coin"], "id-7") << "named after the prefab's root";
}

TEST_F(CoinIdsTest, BadFilesAreReportedAndLeftAsTheyWere) {
    struct Case {
        std::string text;
        std::string reason;
    };
    // The first text breaks off before its brackets close. "Loop" would expand without end if the
    // editor did not notice a prefab inside itself. The last two are valid JSON of the wrong
    // shape.
    const std::vector<Case> cases = {
        {R"({"objects": [{"name": "A", "components": [{"type": "Coin"})", "invalid JSON: line 1"},
        {R"({"objects": [{"prefab": "Missing"}]})", "prefab \"Missing\" not found"},
        {R"({"objects": [{"prefab": "Loop"}]})", "prefab \"Loop\" contains itself"},
        {R"({"objects": {"name": "A"}})", "\"objects\" is not a list"},
        {R"([1, 2])", "not a JSON object"},
    };
    for (const Case& c : cases) {
        std::string text = c.text;
        // A failed Fill is all or nothing: the error is set, nothing counts as added and the text
        // stays as it was.
        const CoinIdReport r = Fill(text);
        EXPECT_NE(r.error.find(c.reason), std::string::npos) << r.error;
        EXPECT_EQ(r.added, 0);
        EXPECT_EQ(text, c.text);
    }
}

TEST_F(CoinIdsTest, TheCheckFailsOnMissingSharedAndReservedIdsAcrossFiles) {
    // A and D share "one" across the two files, B has an empty id, C uses a reserved key, and E is
    // the coin without a problem.
    const std::string level1 = R"({"objects": [
        {"name": "A", "components": [{"type": "Coin", "id": "one"}]},
        {"name": "B", "components": [{"type": "Coin", "id": ""}]},
        {"name": "C", "components": [{"type": "Coin", "id": "global_coin"}]}]})";
    const std::string level2 = R"({"objects": [
        {"name": "D", "components": [{"type": "Coin", "id": "one"}]},
        {"name": "E", "components": [{"type": "Coin", "id": "two"}]}]})";
    CoinIdCheck check;
    check.Add("Level1.json", CoinIdEditor::Scan(level1, Prefabs()));
    check.Add("Level2.json", CoinIdEditor::Scan(level2, Prefabs()));
    const std::vector<std::string> problems = check.Problems();
    // Problems follow the order of Add and then the order in the file. For a shared id only the
    // later coin is reported, naming the earlier one, so A gets no line.
    ASSERT_EQ(problems.size(), 3u);
    EXPECT_EQ(problems[0], "Level1.json: B: coin has no id");
    EXPECT_EQ(problems[1], "Level1.json: C: coin id \"global_coin\" is a progress key of the settings store");
    EXPECT_EQ(problems[2], "Level2.json: D: coin id \"one\" is already used by Level1.json: A");

    // The same Level2 report passes in a new check, because the clash existed only against Level1.
    CoinIdCheck clean;
    clean.Add("Level2.json", CoinIdEditor::Scan(level2, Prefabs()));
    EXPECT_TRUE(clean.Problems().empty());
}

TEST_F(CoinIdsTest, AnUnreadableFileIsAProblemOfTheCheck) {
    CoinIdCheck check;
    check.Add("Broken.json", CoinIdEditor::Scan("{", Prefabs()));
    ASSERT_EQ(check.Problems().size(), 1u);
    // rfind with position 0 matches only at the start, so this tests that the problem begins with
    // the file's name.
    EXPECT_EQ(check.Problems()[0].rfind("Broken.json: invalid JSON", 0), 0u);
}

// Playground is a development scene, outside the build list levelcheck goes through;
// its coins mark the same settings store, so their ids are checked here.
TEST(PlaygroundCoins, EveryCoinHasItsOwnId) {
    testing_support::HeadlessWorld world;
    const engine::AssetLibrary& assets = *world.World().Svc().assets;
    // A file the library does not find becomes nullopt. For a prefab this ends up as an error in
    // the report instead of coins being skipped.
    const auto read = [&assets](const std::string& file) -> std::optional<std::string> {
        auto f = assets.Find(file);
        if (!f) return std::nullopt;
        return game::AtomicFile::Read(*f, 1u << 24);
    };
    const std::optional<std::string> text = read("scenes/Playground.json");
    ASSERT_TRUE(text) << "no scenes/Playground.json in the asset folders";
    const CoinIdReport report =
        CoinIdEditor::Scan(*text, [&read](const std::string& name) { return read("prefabs/" + name + ".json"); });
    ASSERT_EQ(report.error, "");
    // Guards against an empty pass: a scan that found no coins would have no problems either.
    EXPECT_GE(report.coins.size(), 3u);
    CoinIdCheck check;
    check.Add("Playground.json", report);
    // The message is evaluated only when the expectation fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(check.Problems().empty()) << check.Problems().front();
}

TEST(JsonSourceTree, KeepsPositionsAndDecodesStrings) {
    // Starts with a UTF-8 byte order mark and a space, which the parser must skip. The key holds a
    // plain escape and a surrogate pair; the pair has to become one four-byte character.
    const std::string text = "\xEF\xBB\xBF {\"a\\u00e9\\ud83d\\ude00\": [1.5e3, true, null, \"x\\ty\"]}";
    std::string error;
    auto root = levelsource::JsonSourceTree::Parse(text, error);
    ASSERT_TRUE(root) << error;
    ASSERT_EQ(root->members.size(), 1u);
    EXPECT_EQ(root->members[0].key, "a\xC3\xA9\xF0\x9F\x98\x80");
    const auto& list = root->members[0];
    ASSERT_EQ(list.items.size(), 4u);
    // `begin` is the first byte and `end` is one past the last, so the number can be cut out as it
    // was written, 1.5e3 and not 1500.
    EXPECT_EQ(text.substr(list.items[0].begin, list.items[0].end - list.items[0].begin), "1.5e3");
    EXPECT_EQ(list.items[3].text, "x\ty");
    // A string's range includes its quotes, while `text` holds the decoded content without them.
    EXPECT_EQ(text[list.items[3].begin], '"');
    EXPECT_EQ(text[list.items[3].end - 1], '"');

    // In turn: empty input, an open object, a trailing comma, a missing colon, half a surrogate
    // pair, a leading zero, text after the value and a raw line break in a string. Each must name
    // a line.
    for (const char* bad : {"", "{", "[1,]", "{\"a\" 1}", "\"\\ud800\"", "01", "{} x", "\"a\nb\""}) {
        EXPECT_FALSE(levelsource::JsonSourceTree::Parse(bad, error)) << bad;
        EXPECT_NE(error.find("line "), std::string::npos);
    }
    EXPECT_EQ(levelsource::JsonSourceTree::Quote("a\"b\\c\n\x01"), "\"a\\\"b\\\\c\\n\\u0001\"");
}

}  // namespace
