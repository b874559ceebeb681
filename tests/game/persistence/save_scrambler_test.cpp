/*
 * Checks that scrambling is a reversible XOR over UTF-16 units and that the codec beneath it loses
 * nothing. Text goes from UTF-8 to units, through the XOR and back to UTF-8, and some tests also
 * send the result through a file on disk. Since XOR can produce NULs and unpaired surrogates, the
 * codec has to carry any unit sequence, while malformed UTF-8 must raise SaveFileError.
 */
#include "game/persistence/SaveScrambler.h"

#include <random>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "game/persistence/AtomicFile.h"
#include "game/persistence/SaveFileError.h"
#include "game/persistence/Utf16Codec.h"
#include "tests/game/persistence/persistence_test_support.h"

namespace {

using game::SaveScrambler;
using game::Utf16Codec;

TEST(SaveScramblerTest, DefaultKeyIsFourDistinctLowerCaseLetters) {
    const std::string key(SaveScrambler::defaultKey);
    ASSERT_EQ(key.size(), 4u);
    // A set drops duplicates, so a size of four proves that no letter repeats.
    EXPECT_EQ(std::set<char>(key.begin(), key.end()).size(), 4u);
    for (char c : key) EXPECT_TRUE(c >= 'a' && c <= 'z') << c;
    EXPECT_EQ(SaveScrambler().Key(), key);
}

TEST(SaveScramblerTest, EachUnitIsXoredWithTheKeyUnitAtItsPositionModuloTheKeyLength) {
    const SaveScrambler scrambler("abcd");
    const std::string scrambled = scrambler.Apply(std::string_view("abcdeaXd"));
    // Letters equal to their key letter give 0. In the second half 'e' ^ 'a' is 0x65 ^ 0x61 =
    // 0x04, 'a' ^ 'b' is 0x03 and 'X' ^ 'c' is 0x58 ^ 0x63 = 0x3B. The length is explicit because
    // a plain literal would end at its first NUL.
    EXPECT_EQ(scrambled, std::string("\0\0\0\0\x04\x03\x3B\0", 8));
}

TEST(SaveScramblerTest, ScramblingTwiceGivesBackTheText) {
    const SaveScrambler scrambler;
    for (const std::string& text : {std::string(""), std::string("{\n    \"deathCount\": 3\n}"),
                                   std::string("münze €100 \xF0\x9F\x98\x80 end"), std::string("\0glow\0", 6)}) {
        const std::string scrambled = scrambler.Apply(text);
        // XOR maps units one for one, so their number must stay the same whatever the text holds.
        EXPECT_EQ(Utf16Codec::FromUtf8(scrambled).size(), Utf16Codec::FromUtf8(text).size());
        EXPECT_EQ(scrambler.Apply(scrambled), text);
    }
}

TEST(SaveScramblerTest, LeadingNulSurvivesTheFile) {
    game::testing::TempDir dir;
    const SaveScrambler scrambler;
    // Starting with the key's own first letter forces the first unit to x ^ x = 0, the NUL that C
    // string handling would take for the end.
    const std::string text = std::string(SaveScrambler::defaultKey.substr(0, 1)) + "some text";
    const std::string scrambled = scrambler.Apply(text);
    ASSERT_FALSE(scrambled.empty());
    EXPECT_EQ(scrambled[0], '\0');

    const auto file = dir.Path() / "scrambled";
    game::AtomicFile::Write(file, scrambled);
    const std::string read = game::AtomicFile::Read(file, 1024);
    EXPECT_EQ(read, scrambled);
    EXPECT_EQ(scrambler.Apply(read), text);
}

TEST(SaveScramblerTest, SurrogatesMadeByAKeyOutsideAsciiSurviveTheFile) {
    game::testing::TempDir dir;
    // The key's units are a surrogate pair, so XOR with ASCII makes surrogates: an odd
    // length ends in a lone high one, and a key that starts with its second unit makes
    // lone low ones.
    for (const std::string& key : {std::string("\xF0\x9F\x98\x80"), std::string("x\xF0\x9F\x98\x80"),
                                  std::string("\xED\xB8\x80z")}) {
        const SaveScrambler scrambler(key);
        for (const std::string& text : {std::string("abc"), std::string("{\"a\": 1}"), std::string("a")}) {
            // ASCII only alters the low seven bits, so a surrogate keeps its kind: 'a' ^ 0xD83D is
            // 0xD85C, still a high one.
            const std::u16string units = scrambler.Apply(Utf16Codec::FromUtf8(text));
            const std::string scrambled = Utf16Codec::ToUtf8(units);
            const auto file = dir.Path() / "scrambled";
            game::AtomicFile::Write(file, scrambled);
            const std::string read = game::AtomicFile::Read(file, 1024);
            EXPECT_EQ(Utf16Codec::FromUtf8(read), units);
            EXPECT_EQ(scrambler.Apply(read), text);
        }
    }
}

TEST(SaveScramblerTest, EmptyKeyLeavesTextAsItIs) {
    EXPECT_EQ(SaveScrambler("").Apply(std::string_view("{\"a\": 1}")), "{\"a\": 1}");
}

TEST(Utf16CodecTest, AnySequenceOfUnitsRoundTrips) {
    std::mt19937 random(1234);
    std::uniform_int_distribution<int> anyUnit(0, 0xFFFF);
    std::uniform_int_distribution<int> surrogate(0xD800, 0xDFFF);
    std::uniform_int_distribution<int> length(0, 40);
    // Uniform picks alone would give a surrogate about once in 32 units; forcing 40% makes pairs,
    // lone halves and reversed pairs common. The fixed seed repeats the same sequences on each
    // run.
    std::bernoulli_distribution pickSurrogate(0.4);
    for (int round = 0; round < 2000; ++round) {
        std::u16string units;
        for (int n = length(random); n > 0; --n) {
            units.push_back(static_cast<char16_t>(pickSurrogate(random) ? surrogate(random) : anyUnit(random)));
        }
        EXPECT_EQ(Utf16Codec::FromUtf8(Utf16Codec::ToUtf8(units)), units);
    }
}

TEST(Utf16CodecTest, PairsAreFourBytesAndLoneSurrogatesThree) {
    EXPECT_EQ(Utf16Codec::ToUtf8(u"\xD83D\xDE00"), "\xF0\x9F\x98\x80");
    EXPECT_EQ(Utf16Codec::ToUtf8(std::u16string(1, char16_t(0xD83D))), "\xED\xA0\xBD");
    EXPECT_EQ(Utf16Codec::ToUtf8(std::u16string(1, char16_t(0xDE00))), "\xED\xB8\x80");
    // The bare literal is measured up to its NUL, so only "a" arrives; the next check passes a
    // length and keeps all three units.
    EXPECT_EQ(Utf16Codec::ToUtf8(u"a\0b"), std::string("a", 1));
    EXPECT_EQ(Utf16Codec::ToUtf8(std::u16string(u"a\0b", 3)), std::string("a\0b", 3));
}

// The cases are a byte that is never valid, an overlong NUL, a cut-off sequence, a value above
// U+10FFFF, a stray continuation byte, a five-byte form and an overlong slash. Each follows "ok",
// so the reported offset is 2, where the bad sequence starts, even if a later byte is what spoils
// it.
TEST(Utf16CodecTest, MalformedUtf8IsRefusedWithItsOffset) {
    for (const std::string& bad : {std::string("ok\xFF"), std::string("ok\xC0\x80"), std::string("ok\xE2\x82"),
                                  std::string("ok\xF4\x90\x80\x80"), std::string("ok\x80"),
                                  std::string("ok\xF8\x88\x80\x80\x80"), std::string("ok\xE0\x80\xAF")}) {
        try {
            Utf16Codec::FromUtf8(bad);
            ADD_FAILURE() << "accepted malformed text";
        } catch (const game::SaveFileError& error) {
            EXPECT_STREQ(error.what(), "text is not valid UTF-8 at byte 2");
        }
    }
}

TEST(Utf16CodecTest, Utf16BytesFollowTheirByteOrder) {
    // The flag selects big-endian: 3D D8 with false and D8 3D with true both give 0xD83D. Three
    // bytes cannot form whole units, so they throw.
    EXPECT_EQ(Utf16Codec::FromUtf16Bytes(std::string("a\0\x3D\xD8", 4), false), (std::u16string{u'a', char16_t(0xD83D)}));
    EXPECT_EQ(Utf16Codec::FromUtf16Bytes(std::string("\0a\xD8\x3D", 4), true), (std::u16string{u'a', char16_t(0xD83D)}));
    EXPECT_THROW(Utf16Codec::FromUtf16Bytes("abc", true), game::SaveFileError);
}

}  // namespace
