/*
 * Checks how a GameData record becomes JSON text and comes back. The write side is pinned by exact
 * text, by layout and by refusal of values JSON cannot hold; the read side by tolerance of absent
 * or unknown members, by one logged repair, and by throwing on anything malformed. Most round
 * trips go through a fixture helper that writes, reads and hands back the result, while a captured
 * log shows whether reading stayed silent. Hand-written JSON covers what the writer would not
 * produce itself, such as repeated members, mistyped values and deep nesting.
 */
#include "game/persistence/GameDataJson.h"

#include <limits>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "game/persistence/SaveFileError.h"

namespace {

using game::GameData;
using game::GameDataJson;

// Compared as a whole string, so member order, the four-space indent, the 0.0 spelling of floats,
// the [] for empty lists and the absence of a final newline all count as part of the format.
constexpr const char* freshRecordText = R"({
    "lastUpdated": 0,
    "deathCount": 0,
    "playerPosition": {
        "x": 0.0,
        "y": 0.0
    },
    "coinsCollected": {
        "keys": [],
        "values": []
    },
    "playerAttributesData": {
        "vitality": 1,
        "strength": 1,
        "intellect": 1,
        "endurance": 1
    },
    "totalCoins": 0,
    "SkinNumber": 1,
    "Global_currentlevelIndex": 0,
    "Global_CutsceneDone": 0,
    "coinLocation": {
        "keys": [],
        "values": []
    }
})";

class GameDataJsonTest : public ::testing::Test {
protected:
    // Capture is on from construction, and GoogleTest builds a new fixture for each test, so a
    // check that Captured() is empty covers just that test's own reads.
    GameDataJsonTest() : log(true) { log.SetCapture(true); }

    // Takes the record by non-const reference because writing rebuilds the key and value lists
    // inside it. If no record comes back, the failure is noted and a default record is returned,
    // so the caller's comparisons still run instead of touching an empty optional.
    GameData RoundTrip(GameData& data) {
        auto read = GameDataJson::Read(GameDataJson::Write(data), log);
        EXPECT_TRUE(read.has_value());
        return read.value_or(GameData{});
    }

    engine::Log log;
};

// Gives each field a value different from its default, so a member that is skipped on writing or
// reading shows up as a difference. The coin keys are deliberately out of alphabetical order, and
// one holds a non-ASCII letter, quotes and a newline to exercise escaping.
GameData FilledRecord() {
    GameData data;
    // The OR sets the top bit, which makes the signed value negative while keeping large low-order
    // digits. A path through double, with its 53 bits of precision, would lose some of them.
    data.lastUpdated = static_cast<std::int64_t>(0x8000000000000000ULL | 638'396'640'000'000'000ULL);
    data.deathCount = -7;
    data.playerPosition = {0.1f, -1234.5f};
    data.coinsCollected.Add("Level1/Coin (3)", true);
    data.coinsCollected.Add("Level1/Coin (1)", false);
    data.coinsCollected.Add("münze \"quoted\"\n", true);
    data.playerAttributesData = {2, 3, 4, std::numeric_limits<std::int32_t>::min()};
    data.totalCoins = std::numeric_limits<std::int32_t>::max();
    data.SkinNumber = 4;
    data.Global_currentlevelIndex = 3;
    data.Global_CutsceneDone = 1;
    data.coinLocation.Add("here", false);
    return data;
}

TEST_F(GameDataJsonTest, FreshRecordIsWrittenPrettyWithMembersInFieldOrder) {
    GameData data;
    EXPECT_EQ(GameDataJson::Write(data), freshRecordText);
}

TEST_F(GameDataJsonTest, FreshRecordReadsBackWithItsDefaults) {
    GameData data;
    const GameData read = RoundTrip(data);
    EXPECT_EQ(read, GameData{});
    EXPECT_EQ(read.SkinNumber, 1);
    EXPECT_EQ(read.playerAttributesData, (game::AttributesData{1, 1, 1, 1}));
    EXPECT_TRUE(read.coinsCollected.Empty());
    EXPECT_TRUE(read.coinLocation.Empty());
    EXPECT_TRUE(log.Captured().empty());
}

TEST_F(GameDataJsonTest, EveryFieldReadsBackUnchanged) {
    GameData data = FilledRecord();
    const GameData read = RoundTrip(data);
    EXPECT_EQ(read, data);
    // Compares the two entry sequences from begin to end, so a change of order is caught here
    // whatever the equality operator above takes into account.
    EXPECT_EQ(std::vector(read.coinsCollected.begin(), read.coinsCollected.end()),
              std::vector(data.coinsCollected.begin(), data.coinsCollected.end()))
        << "entries keep their order";
    EXPECT_TRUE(log.Captured().empty());
}

TEST_F(GameDataJsonTest, WritingRebuildsTheDictionaryListsAndFloatsAreShortest) {
    GameData data = FilledRecord();
    // Write has to run before the lists are inspected, since it is the call that brings keys and
    // values in line with the entries.
    const std::string text = GameDataJson::Write(data);
    EXPECT_EQ(data.coinsCollected.keys, (std::vector<std::string>{"Level1/Coin (3)", "Level1/Coin (1)", "münze \"quoted\"\n"}));
    EXPECT_EQ(data.coinsCollected.values, (std::vector<bool>{true, false, true}));
    // The comma right after 0.1 matters: the float widened to double would print as
    // 0.10000000149011612, which does not match. In the same way the newline after -1234.5 shows
    // that nothing follows y.
    EXPECT_NE(text.find("\"x\": 0.1,"), std::string::npos) << text;
    EXPECT_NE(text.find("\"y\": -1234.5\n"), std::string::npos) << text;
}

TEST_F(GameDataJsonTest, LayoutIsTheJsonLibrarysPrettyPrintWithIndentFour) {
    GameData data = FilledRecord();
    // The explicit length of 31 carries the text past its embedded NUL; built from the bare
    // literal, the string would end after eight characters. The key mixes control characters, DEL
    // and a backslash to cover the escaping rules.
    data.coinsCollected.Add(std::string("tab\t nul\0 bell\x07 del\x7F back\\slash", 31), false);
    const std::string text = GameDataJson::Write(data);
    // Parsing and dumping again must give the same bytes. ordered_json is needed because it keeps
    // members in their order of appearance, whereas the plain json type sorts them by name and
    // would never match.
    EXPECT_EQ(nlohmann::ordered_json::parse(text).dump(4), text);
}

TEST_F(GameDataJsonTest, KeyThatIsNotUtf8IsNotWritten) {
    // Three ways to break UTF-8: a byte that can never occur, an encoded surrogate (U+D800), and a
    // two-byte sequence cut off after its lead byte.
    for (const std::string& bad : {std::string("\xFF"), std::string("\xED\xA0\x80"), std::string("ok\xC3")}) {
        GameData data;
        data.coinLocation.Add(bad, true);
        EXPECT_THROW(GameDataJson::Write(data), game::SaveFileError);
    }
}

TEST_F(GameDataJsonTest, RepeatedMembersTakeTheirLastAppearance) {
    // A repeated object replaces the earlier one completely rather than merging with it: the
    // second playerPosition has only y, so x returns to 0 instead of staying 5. The rule also
    // holds inside a dictionary, where keys ["d"] displaces ["b", "c"] and then pairs with
    // [false].
    const auto read = GameDataJson::Read(R"({
        "deathCount": 1, "deathCount": 2,
        "playerPosition": {"x": 5, "y": 6}, "playerPosition": {"y": 7},
        "coinsCollected": {"keys": ["a"], "values": [true]},
        "coinsCollected": {"keys": ["b", "c"], "keys": ["d"], "values": [false]}
    })", log);
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(read->deathCount, 2);
    EXPECT_EQ(read->playerPosition, glm::vec2(0.0f, 7.0f));
    game::SerializableDictionary expected;
    expected.Add("d", false);
    EXPECT_EQ(read->coinsCollected, expected);
}

TEST_F(GameDataJsonTest, ExtremeFloatsReadBackExactly) {
    // The list takes in both ends of the float range, the smallest subnormal and normal values,
    // and 16777217, which a float cannot hold and which is already rounded to 16777216 before it
    // is written.
    for (float value : {std::numeric_limits<float>::max(), std::numeric_limits<float>::lowest(),
                        std::numeric_limits<float>::denorm_min(), std::numeric_limits<float>::min(), 16777217.0f,
                        3.4028235e38f, 1.17549435e-38f, 0.3f, -0.0f}) {
        GameData data;
        data.playerPosition = {value, -value};
        const GameData read = RoundTrip(data);
        EXPECT_EQ(read.playerPosition.x, value);
        EXPECT_EQ(read.playerPosition.y, -value);
    }
}

TEST_F(GameDataJsonTest, PositionThatIsNotANumberIsNotWritten) {
    // JSON has no spelling for NaN or infinity, so writing must throw rather than produce text
    // that cannot be read back.
    for (float bad : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()}) {
        GameData data;
        data.playerPosition.y = bad;
        EXPECT_THROW(GameDataJson::Write(data), game::SaveFileError);
    }
}

TEST_F(GameDataJsonTest, EmptyTextIsNoRecordAndNoError) {
    // Only text of length zero counts as "no record"; a single space is among the inputs that must
    // throw.
    EXPECT_EQ(GameDataJson::Read("", log), std::nullopt);
    EXPECT_TRUE(log.Captured().empty());
}

TEST_F(GameDataJsonTest, MissingMembersKeepTheirDefaultsAndUnknownOnesAreIgnored) {
    // Defaults apply at every level: playerAttributesData names only strength, so the other three
    // attributes stay 1, and an empty coinLocation object leaves an empty dictionary. Unknown
    // members may hold nested values, and none of this is logged.
    const auto read = GameDataJson::Read(R"({
        "deathCount": 5,
        "somethingNew": {"deep": [1, 2, {"x": null}]},
        "playerPosition": {"y": 2},
        "playerAttributesData": {"strength": 9, "charisma": 3},
        "coinsCollected": {"keys": ["a"], "values": [true], "extra": 1},
        "coinLocation": {}
    })", log);
    ASSERT_TRUE(read.has_value());
    GameData expected;
    expected.deathCount = 5;
    expected.playerPosition.y = 2.0f;
    expected.playerAttributesData.strength = 9;
    expected.coinsCollected.Add("a", true);
    EXPECT_EQ(*read, expected);
    EXPECT_TRUE(log.Captured().empty());
}

TEST_F(GameDataJsonTest, MismatchedDictionaryIsLoggedAndTheRecordStillReads) {
    // Pairs are formed by position for as long as there are keys: a gets true, b gets false, and
    // the third value has no key and is dropped. The mismatch is reported as an error in the log,
    // not thrown.
    const auto read = GameDataJson::Read(
        R"({"coinsCollected": {"keys": ["a", "b"], "values": [true, false, true]}})", log);
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(read->coinsCollected.Count(), 2u);
    EXPECT_EQ(read->coinsCollected.Find("a"), true);
    EXPECT_EQ(read->coinsCollected.Find("b"), false);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error,
                             "Tried to deserialize a SerializableDictionary, but the amount of keys (2) does not "
                             "match the number of values (3) which indicates that something went wrong"));
}

TEST_F(GameDataJsonTest, BoundaryIntegersAreAccepted) {
    // These are the last accepted values; the refusal cases go one step further, for example
    // 2147483648 for deathCount.
    const auto read = GameDataJson::Read(
        R"({"lastUpdated": -9223372036854775808, "deathCount": -2147483648, "totalCoins": 2147483647})", log);
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(read->lastUpdated, std::numeric_limits<std::int64_t>::min());
    EXPECT_EQ(read->deathCount, std::numeric_limits<std::int32_t>::min());
    EXPECT_EQ(read->totalCoins, std::numeric_limits<std::int32_t>::max());
}

class GameDataJsonRefusalTest : public ::testing::TestWithParam<std::string> {};

// Any exception type passes, because the inputs fail at different stages. The text itself is
// appended to the failure message to tell the cases apart.
TEST_P(GameDataJsonRefusalTest, TextThatIsNotARecordFailsAsAWhole) {
    engine::Log log(true);
    EXPECT_ANY_THROW(GameDataJson::Read(GetParam(), log)) << GetParam();
}

// Integers are judged by their spelling as well as their value: 1e3 and 1.0 are refused although
// they are whole numbers. 1e39 fits a double but not a float, while 1e400 fits neither. Strings
// with a NUL carry an explicit length so that the byte reaches the reader. In the nesting case the
// outer object adds one level to maxDepth arrays, giving maxDepth + 1.
INSTANTIATE_TEST_SUITE_P(
    Texts, GameDataJsonRefusalTest,
    ::testing::Values(
        // not JSON, or not an object
        " ", "{", "{\"deathCount\": 1", "nonsense", "[]", "null", "42", "\"text\"", "{} {}", "{\"a\":1,}",
        std::string("{\0}", 3), std::string("\0{}", 3), "{\"deathCount\": 1} trailing",
        // wrong member types
        R"({"lastUpdated": "0"})", R"({"lastUpdated": 1.5})", R"({"lastUpdated": 1e3})",
        R"({"deathCount": true})", R"({"deathCount": null})", R"({"deathCount": [1]})",
        R"({"playerPosition": [0, 0]})", R"({"playerPosition": {"x": "0"}})", R"({"playerPosition": {"y": null}})",
        R"({"coinsCollected": []})", R"({"coinsCollected": {"keys": "a"}})",
        R"({"coinsCollected": {"keys": [1]}})", R"({"coinsCollected": {"values": [1]}})",
        R"({"coinsCollected": {"values": [null]}})", R"({"coinLocation": {"keys": ["a", 2]}})",
        R"({"playerAttributesData": 1})", R"({"playerAttributesData": {"vitality": 1.0}})",
        R"({"SkinNumber": "1"})", R"({"Global_currentlevelIndex": {}})", R"({"Global_CutsceneDone": false})",
        R"({"totalCoins": -1.0})",
        // out of range
        R"({"deathCount": 2147483648})", R"({"deathCount": -2147483649})",
        R"({"lastUpdated": 9223372036854775808})", R"({"lastUpdated": 18446744073709551616})",
        R"({"playerPosition": {"x": 1e39}})", R"({"playerPosition": {"x": -1e300}})",
        R"({"playerPosition": {"x": 1e400}})",
        // bad text inside strings
        "{\"coinLocation\": {\"keys\": [\"\xFF\"]}}", "{\"coinLocation\": {\"keys\": [\"\xED\xA0\x80\"]}}",
        "{\"coinLocation\": {\"keys\": [\"a\x01\"]}}",
        // nesting beyond the limit, even in a member nobody reads
        "{\"unknown\": " + std::string(GameDataJson::maxDepth, '[') + std::string(GameDataJson::maxDepth, ']') + "}",
        std::string(100'000, '[')));

TEST(GameDataJsonDepthTest, NestingUpToTheLimitIsAccepted) {
    engine::Log log(true);
    // The outer object counts as one level, so maxDepth - 1 arrays inside it land exactly on the
    // limit. Reading deathCount after the nested value shows that parsing carried on past it.
    const int inner = GameDataJson::maxDepth - 1;
    const std::string text =
        "{\"unknown\": " + std::string(inner, '[') + std::string(inner, ']') + ", \"deathCount\": 3}";
    const auto read = GameDataJson::Read(text, log);
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(read->deathCount, 3);
}

}  // namespace
