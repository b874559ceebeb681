// Input scripts and command-line options of the executable.
#include <gtest/gtest.h>

#include "engine/app/CommandLine.h"
#include "engine/app/InputScript.h"

using namespace engine;

// A tap stays one event in Events(); EventsAt turns it into a Down on its own frame and an Up on
// the next. The test mixes in leading blanks, a trailing comment and two taps on one frame to show
// that none of these upset the split.
TEST(InputScript, ParsesEventsAndExpandsTaps) {
    std::string error;
    auto s = InputScript::Parse("# warm-up\n1 down key:Right\n 10 tap key:Space # jump\n10 tap pad:A\n"
                                "20 up key:right\n30 tap button:Canvas/Controls/Jump\n40 focus-lost\n41 quit\n",
                                "run.txt", error);
    ASSERT_TRUE(s) << error;
    // Seven script lines carry an event and the warm-up comment carries none, so both taps on
    // frame 10 count once each here.
    EXPECT_EQ(s->Events().size(), 7u);
    auto at10 = s->EventsAt(10);
    ASSERT_EQ(at10.size(), 2u);
    EXPECT_EQ(at10[0].action, ScriptEvent::Action::Down);
    EXPECT_EQ(at10[0].device, ScriptEvent::Device::Key);
    // No script line names frame 11: both events are the releases of the taps on frame 10.
    auto at11 = s->EventsAt(11);
    ASSERT_EQ(at11.size(), 2u);
    EXPECT_EQ(at11[0].action, ScriptEvent::Action::Up);
    EXPECT_EQ(s->EventsAt(30)[0].control, "Canvas/Controls/Jump");
    EXPECT_EQ(s->LastFrame(), 41u);
}

TEST(InputScript, RefusesBadLinesWithFileAndLine) {
    struct Case {
        const char* text;
        const char* error;
    };
    const Case cases[] = {
        {"0 tap key:Space", "s.txt:1: expected a frame number of 1 or more, got \"0\""},
        {"x tap key:Space", "s.txt:1: expected a frame number of 1 or more, got \"x\""},
        {"5 tap key:Space\n4 tap key:Space", "s.txt:2: frame 4 comes before frame 5"},
        {"5 hold key:Space", "s.txt:1: unknown action \"hold\" (down, up, tap, quit, focus-lost, focus-gained)"},
        {"5 tap key:Banana", "s.txt:1: unknown key \"Banana\""},
        {"5 tap pad:Z", "s.txt:1: unknown pad button \"Z\""},
        {"5 tap Space", "s.txt:1: control \"Space\" needs a kind: key:, pad: or button:"},
        {"5 tap mouse:1", "s.txt:1: unknown control kind \"mouse\" (key, pad, button)"},
        {"5", "s.txt:1: missing action after the frame number"},
        {"5 quit now", "s.txt:1: \"quit\" takes no control"},
    };
    for (const auto& c : cases) {
        // A fresh string for each case keeps one message from passing as the next one's.
        std::string error;
        EXPECT_FALSE(InputScript::Parse(c.text, "s.txt", error)) << c.text;
        EXPECT_EQ(error, c.error);
    }
}

TEST(CommandLine, ParsesOptionsAndRefusesUnknownOnes) {
    std::string error;
    auto c = CommandLine::Parse({"--headless", "--scene", "Level1", "--frames", "120", "--input", "a.txt",
                                 "--summary", "--seed", "7", "--data-dir", "/tmp/x", "--mute"},
                                error);
    ASSERT_TRUE(c) << error;
    EXPECT_TRUE(c->headless);
    EXPECT_EQ(c->scene, "Level1");
    EXPECT_EQ(c->frames, 120u);
    EXPECT_EQ(*c->seed, 7u);
    EXPECT_TRUE(c->summary);
    // The same error string serves all three refusals, so a failed parse has to replace the old
    // text, not append to it.
    EXPECT_FALSE(CommandLine::Parse({"--frames", "lots"}, error));
    EXPECT_EQ(error, "--frames needs a whole number, got \"lots\"");
    EXPECT_FALSE(CommandLine::Parse({"--scene"}, error));
    EXPECT_EQ(error, "option --scene needs a value");
    EXPECT_FALSE(CommandLine::Parse({"--wat"}, error));
    EXPECT_EQ(error, "unknown option \"--wat\" (see --help)");
}
