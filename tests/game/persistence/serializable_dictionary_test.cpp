/*
 * Checks a string-to-bool map that keeps insertion order and is stored as two parallel lists, keys
 * and values. OnBeforeSerialize fills the lists from the map, and OnAfterDeserialize rebuilds the
 * map from the lists, logging an error when they do not fit together. The parameterised cases put
 * each kind of damaged input through that second step and compare entries, log lines and lists.
 */
#include "game/persistence/SerializableDictionary.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Log.h"

namespace {

using engine::LogLevel;
using game::SerializableDictionary;

std::vector<SerializableDictionary::Entry> Entries(const SerializableDictionary& dictionary) {
    return {dictionary.begin(), dictionary.end()};
}

// The tests compare log text exactly, so this wording has to change together with the message in
// the dictionary.
std::string MismatchError(int keys, int values) {
    return "Tried to deserialize a SerializableDictionary, but the amount of keys (" + std::to_string(keys) +
           ") does not match the number of values (" + std::to_string(values) +
           ") which indicates that something went wrong";
}

TEST(SerializableDictionaryTest, MapOperationsKeepFirstInsertionOrder) {
    SerializableDictionary coins;
    EXPECT_TRUE(coins.Add("b", true));
    EXPECT_TRUE(coins.Add("a", false));
    EXPECT_FALSE(coins.Add("b", false)) << "Add does not replace";
    coins.Set("c", true);
    // Setting an existing key changes its value in place: "a" stays second, ahead of the newer
    // "c".
    coins.Set("a", true);
    EXPECT_EQ(coins.Count(), 3u);
    // Find returns an optional, so this holds only if the key is present and its value is true; an
    // absent key gives nullopt, not false.
    EXPECT_EQ(coins.Find("a"), true);
    EXPECT_EQ(coins.Find("b"), true);
    EXPECT_EQ(coins.Find("missing"), std::nullopt);
    EXPECT_EQ(Entries(coins), (std::vector<SerializableDictionary::Entry>{{"b", true}, {"a", true}, {"c", true}}));

    EXPECT_TRUE(coins.Remove("b"));
    EXPECT_FALSE(coins.Remove("b"));
    EXPECT_FALSE(coins.Contains("b"));
    EXPECT_EQ(coins.Find("c"), true) << "entries after a removed one are still found";
    EXPECT_EQ(Entries(coins), (std::vector<SerializableDictionary::Entry>{{"a", true}, {"c", true}}));

    coins.Clear();
    EXPECT_TRUE(coins.Empty());
    EXPECT_FALSE(coins.Contains("a"));
}

TEST(SerializableDictionaryTest, EqualityIgnoresOrder) {
    SerializableDictionary first;
    first.Add("a", true);
    first.Add("b", false);
    SerializableDictionary second;
    second.Add("b", false);
    second.Add("a", true);
    EXPECT_EQ(first, second);
    // Guards against an equality that looks at keys alone: the keys still match and only the value
    // of "b" differs.
    second.Set("b", true);
    EXPECT_NE(first, second);
}

TEST(SerializableDictionaryTest, BeforeSerializeRebuildsBothListsInEnumerationOrder) {
    SerializableDictionary coins;
    // Stale lists of unequal length show that serializing replaces their content instead of
    // appending to it.
    coins.keys = {"stale"};
    coins.values = {true, true};
    coins.Add("coin2", false);
    coins.Add("coin1", true);
    coins.OnBeforeSerialize();
    EXPECT_EQ(coins.keys, (std::vector<std::string>{"coin2", "coin1"}));
    EXPECT_EQ(coins.values, (std::vector<bool>{false, true}));
}

// One pair of lists as read from a save, with the entries and the exact error lines it must lead
// to.
struct PairingCase {
    const char* name;
    std::vector<std::string> keys;
    std::vector<bool> values;
    std::vector<SerializableDictionary::Entry> expected;
    std::vector<std::string> errors;
};

class SerializableDictionaryPairingTest : public ::testing::TestWithParam<PairingCase> {};

TEST_P(SerializableDictionaryPairingTest, AfterDeserializePairsIndexForIndex) {
    const PairingCase& c = GetParam();
    engine::Log log(true);
    log.SetCapture(true);
    SerializableDictionary dictionary;
    // This entry must be gone afterwards, which proves that the map is rebuilt and not merged with
    // its earlier content.
    dictionary.Add("left over from before", true);
    dictionary.keys = c.keys;
    dictionary.values = c.values;

    dictionary.OnAfterDeserialize(log);

    EXPECT_EQ(Entries(dictionary), c.expected);
    std::vector<std::string> errors;
    for (const auto& line : log.Captured()) {
        EXPECT_EQ(line.level, LogLevel::Error) << line.text;
        errors.push_back(line.text);
    }
    // Comparing the whole list also catches an unexpected extra error, and an empty expectation
    // means nothing may be logged.
    EXPECT_EQ(errors, c.errors);
    EXPECT_EQ(dictionary.keys, c.keys) << "the lists keep what was read";
    EXPECT_EQ(dictionary.values, c.values);
}

// Unequal lists are paired up to the shorter length, so three keys with two values give two
// entries and one error. In the repeated-key case "a" comes at indexes 0, 2 and 3: index 0
// supplies true, and the other two are the 2 repeats the message counts.
INSTANTIATE_TEST_SUITE_P(
    Cases, SerializableDictionaryPairingTest,
    ::testing::Values(
        PairingCase{"Empty", {}, {}, {}, {}},
        PairingCase{"Matching", {"a", "b"}, {true, false}, {{"a", true}, {"b", false}}, {}},
        PairingCase{"MoreValuesThanKeys", {"a", "b"}, {true, false, true},
                    {{"a", true}, {"b", false}}, {MismatchError(2, 3)}},
        PairingCase{"MoreKeysThanValues", {"a", "b", "c"}, {false, true},
                    {{"a", false}, {"b", true}}, {MismatchError(3, 2)}},
        PairingCase{"KeysWithoutAnyValue", {"a"}, {}, {}, {MismatchError(1, 0)}},
        PairingCase{"RepeatedKeyKeepsItsFirstValue", {"a", "b", "a", "a"}, {true, false, false, true},
                    {{"a", true}, {"b", false}},
                    {"Tried to deserialize a SerializableDictionary, but 2 of its keys repeat an earlier key "
                     "(first: a); only the first value of each key was kept"}}),
    [](const ::testing::TestParamInfo<PairingCase>& info) { return std::string(info.param.name); });

}  // namespace
