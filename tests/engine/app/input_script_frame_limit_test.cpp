// Frame numbers of an input script have a ceiling, so a script's length (a tap's
// release, the sum of its sections, a run's tail) never wraps around to a short run.
#include <string>

#include <gtest/gtest.h>

#include "engine/app/InputScript.h"

namespace {

using engine::InputScript;

TEST(InputScriptFrameLimit, TheLastAllowedFrameKeepsItsTapAndSections) {
    std::string error;
    auto s = InputScript::Parse("4294967295 tap key:Space\n@scene Level1\n4294967295 tap key:Space\n", "s.txt", error);
    ASSERT_TRUE(s) << error;
    EXPECT_EQ(s->Sections().front().LastFrame(), 4294967296u);
    EXPECT_EQ(s->LastFrame(), 2u * 4294967296u);
    EXPECT_EQ(s->EventsAt(4294967296u).size(), 1u) << "the tap's release";
}

TEST(InputScriptFrameLimit, FramesPastTheLimitAreRefused) {
    const char* const lines[] = {"4294967296 down key:Space", "18446744073709551615 tap key:Space"};
    for (const char* line : lines) {
        std::string error;
        EXPECT_FALSE(InputScript::Parse(line, "s.txt", error)) << line;
        EXPECT_EQ(error, "s.txt:1: frame " + std::string(line).substr(0, std::string(line).find(' ')) +
                             " is past the last frame a script may name (4294967295)");
    }
}

}  // namespace
