/*
 * Checks the generator of GUID text and the function that recognises such text. Generated values
 * are matched against a version 4 pattern and fed to the recogniser, so the two must agree, while
 * a table of fixed strings covers the recogniser alone. Fixed seeds make each run repeatable.
 */
#include <regex>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Guid.h"
#include "engine/core/Random.h"

namespace {

using engine::IsGuidText;
using engine::NewGuid;
using engine::Random;

TEST(GuidTest, NewGuidHasTheVersion4TextForm) {
    // The 4 opening the third group is the version, and one of 8, 9, a or b opening the fourth is
    // the variant.
    const std::regex form("^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$");
    Random random(2024);
    for (int i = 0; i < 200; ++i) {
        const std::string guid = NewGuid(random);
        EXPECT_EQ(guid.size(), 36u);
        EXPECT_TRUE(std::regex_match(guid, form)) << guid;
        EXPECT_TRUE(IsGuidText(guid)) << guid;
    }
}

TEST(GuidTest, ThousandGuidsAreAllDifferent) {
    Random random(1);
    std::set<std::string> guids;
    // A set drops duplicates, so any repeat leaves fewer than 1000 entries.
    for (int i = 0; i < 1000; ++i) guids.insert(NewGuid(random));
    EXPECT_EQ(guids.size(), 1000u);
}

TEST(GuidTest, SameSeedGivesTheSameGuids) {
    Random a(77);
    Random b(77);
    EXPECT_EQ(NewGuid(a), NewGuid(b));
}

TEST(GuidTest, IsGuidTextAcceptsOnlyTheLowerCaseHyphenatedForm) {
    // The recogniser is looser than the generator: the all-zero text passes although NewGuid
    // cannot produce it.
    const std::vector<std::pair<std::string, bool>> cases = {
        {"2f1d7c0e-6a4b-4c11-9e3a-5b7f2d8c9a01", true},
        {"00000000-0000-0000-0000-000000000000", true},   // any version and variant
        {"2F1D7C0E-6A4B-4C11-9E3A-5B7F2D8C9A01", false},  // upper case
        {"2f1d7c0e6a4b4c119e3a5b7f2d8c9a01", false},      // no hyphens
        {"{2f1d7c0e-6a4b-4c11-9e3a-5b7f2d8c9a01}", false},
        {"2f1d7c0e-6a4b-4c11-9e3a-5b7f2d8c9a0", false},   // one digit short
        {"2f1d7c0e-6a4b-4c11-9e3a-5b7f2d8c9a012", false},
        {"2f1d7c0e-6a4b-4c11-9e3a5-b7f2d8c9a01", false},  // hyphen moved
        {"2f1d7c0e-6a4b-4c11-9e3g-5b7f2d8c9a01", false},  // not hex
        {"2f1d7c0e-6a4b-4c11-9e3a-5b7f2d8c9a0 ", false},
        {"", false},
    };
    for (const auto& [text, expected] : cases) EXPECT_EQ(IsGuidText(text), expected) << '"' << text << '"';
}

}  // namespace
