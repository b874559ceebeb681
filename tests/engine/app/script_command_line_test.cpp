// Input scripts and command-line options of the executable.
#include <gtest/gtest.h>

#include "engine/app/CommandLine.h"
#include "engine/app/InputScript.h"

using namespace engine;

// Gives script text and command-line arguments to their parsers as literals and checks both what
// is understood and how the rest is refused. Both parsers answer in the same way: a result on
// success, or an empty one with the reason in the error string. A script's errors start with the
// name passed in and a line number counted from 1, so no file has to exist. Script events can sit
// at a frame or at a time in seconds, and the two are kept apart.
TEST(InputScript, ParsesEventsAndExpandsTaps) {
    std::string error;
    // The text also tries a comment line, a leading space, a comment after an event and a key name
    // in lower case, all of which must be accepted.
    auto s = InputScript::Parse("# warm-up\n1 down key:Right\n 10 tap key:Space # jump\n10 tap pad:A\n"
                                "20 up key:right\n30 tap button:Canvas/Controls/Jump\n40 focus-lost\n41 quit\n",
                                "run.txt", error);
    ASSERT_TRUE(s) << error;
    // Seven events for seven lines: a tap is stored as one event and becomes a press and a release
    // only when a frame's events are asked for.
    EXPECT_EQ(s->Events().size(), 7u);
    // Both taps of frame 10 give their press here, in the order of the script, and their releases
    // follow in frame 11 without a line of their own.
    auto at10 = s->EventsAt(10);
    ASSERT_EQ(at10.size(), 2u);
    EXPECT_EQ(at10[0].action, ScriptEvent::Action::Down);
    EXPECT_EQ(at10[0].device, ScriptEvent::Device::Key);
    auto at11 = s->EventsAt(11);
    ASSERT_EQ(at11.size(), 2u);
    EXPECT_EQ(at11[0].action, ScriptEvent::Action::Up);
    EXPECT_EQ(s->EventsAt(30)[0].control, "Canvas/Controls/Jump");
    // The quit in frame 41 is the last line, and unlike a tap it adds no frame after itself.
    EXPECT_EQ(s->LastFrame(), 41u);
}

TEST(InputScript, RefusesBadLinesWithFileAndLine) {
    struct Case {
        const char* text;
        const char* error;
    };
    // The checks go from left to right: the frame or time, then the action, then its control.
    // Number parsers commonly accept "nan", "inf" and "1e3", so these are listed to show that only
    // plain decimal numbers pass. Where an earlier line is good, the error must still name the
    // second.
    const Case cases[] = {
        {"0 tap key:Space", "s.txt:1: expected a frame number of 1 or more or a time such as 2.350s, got \"0\""},
        {"x tap key:Space", "s.txt:1: expected a frame number of 1 or more or a time such as 2.350s, got \"x\""},
        {"5 tap key:Space\n4 tap key:Space", "s.txt:2: frame 4 comes before frame 5"},
        {"5 hold key:Space now", "s.txt:1: expected one control after \"hold\""},
        {"5 press key:Space",
         "s.txt:1: unknown action \"press\" (down, up, tap, move, hold, stick, quit, focus-lost, focus-gained)"},
        {"3 move key:Space", "s.txt:1: only a pointer moves"},
        {"1 tap key:Q\n4 down pointer:x@1,2", "s.txt:2: pointer \"x@1,2\" is not <id>@<x>,<y> (view pixels)"},
        {"4 down pointer:1@1;2", "s.txt:1: pointer \"1@1;2\" is not <id>@<x>,<y> (view pixels)"},
        {"4 up pointer:1@nan,2", "s.txt:1: pointer \"1@nan,2\" is not <id>@<x>,<y> (view pixels)"},
        {"4 hold pointer:1@1,2", "s.txt:1: a pointer cannot be held; press it with down"},
        {"4 hold button:Canvas/Play", "s.txt:1: a UI button cannot be held; press it with down"},
        {"5 stick 2,0", "s.txt:1: stick lean \"2,0\" is not <x>,<y> with each axis from -1 to 1"},
        {"5 stick", "s.txt:1: \"stick\" takes one lean <x>,<y>"},
        {"5 tap key:Banana", "s.txt:1: unknown key \"Banana\""},
        {"5 tap pad:Z", "s.txt:1: unknown pad button \"Z\""},
        {"5 tap Space", "s.txt:1: control \"Space\" needs a kind: key:, pad:, button: or pointer:"},
        {"5 tap mouse:1", "s.txt:1: unknown control kind \"mouse\" (key, pad, button, pointer)"},
        {"5", "s.txt:1: missing action after the frame number"},
        {"5 quit now", "s.txt:1: \"quit\" takes no control"},
        {"1.5s", "s.txt:1: missing action after the time"},
        {"-1s tap key:Space", "s.txt:1: expected a time in seconds such as 2.350s, got \"-1s\""},
        {"1e3s tap key:Space", "s.txt:1: expected a time in seconds such as 2.350s, got \"1e3s\""},
        {"1.2.3s tap key:Space", "s.txt:1: expected a time in seconds such as 2.350s, got \"1.2.3s\""},
        {"infs tap key:Space", "s.txt:1: expected a time in seconds such as 2.350s, got \"infs\""},
        {"2s tap key:Space\n1.999s tap key:Space", "s.txt:2: time 1.999s comes before an earlier line's time"},
        {"80000000s quit", "s.txt:1: time 80000000s is past the last time a script may name (70000000s)"},
    };
    // The whole message is compared, so a change to the wording of an error has to be made here
    // too.
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(InputScript::Parse(c.text, "s.txt", error)) << c.text;
        EXPECT_EQ(error, c.error);
    }
}

TEST(InputScript, LinesAtARealTimeKeepTheirTimeAndSitBesideFrameLines) {
    std::string error;
    // The last line goes back from 2.5s to 0s, which is refused even though a frame line stands
    // among the timed ones.
    auto s = InputScript::Parse("2.350s down key:Space\n10 tap key:Right\n2.5s up key:Space\n0s tap pad:A\n", "s.txt",
                                error);
    // Times and frames each keep their own order; a time may follow a later frame.
    ASSERT_FALSE(s) << "0s comes before 2.5s";
    // The same lines with 0s first. Frame 10 between 2.350s and 2.5s is fine, because times are
    // compared only with times and frames only with frames.
    s = InputScript::Parse("0s tap pad:A\n2.350s down key:Space\n10 tap key:Right\n2.5s up key:Space\n5s quit\n",
                           "s.txt", error);
    ASSERT_TRUE(s) << error;
    const auto& events = s->Events();
    ASSERT_EQ(events.size(), 5u);
    ASSERT_TRUE(events[1].seconds);
    EXPECT_DOUBLE_EQ(*events[1].seconds, 2.35);
    // Frames in a script start at 1, so 0 can't be mistaken for a real one. Code that reads events
    // has to look at seconds before it uses the frame.
    EXPECT_EQ(events[1].frame, 0u);
    EXPECT_FALSE(events[2].seconds);
    EXPECT_EQ(events[4].action, ScriptEvent::Action::Quit);
    // Frame counts see only the frame-numbered lines.
    EXPECT_EQ(s->LastFrame(), 11u);
    EXPECT_DOUBLE_EQ(s->Sections().front().LastTime(), 5.0);
    EXPECT_EQ(s->EventsAt(10).size(), 1u);
}

TEST(CommandLine, SimulatedDisplayAndGameSpeedTakeTheirRanges) {
    std::string error;
    auto c = CommandLine::Parse({"--headless", "--refresh-rate", "144", "--game-speed", "0.75"}, error);
    ASSERT_TRUE(c) << error;
    EXPECT_DOUBLE_EQ(*c->refreshRate, 144.0);
    EXPECT_DOUBLE_EQ(*c->gameSpeed, 0.75);
    // An option that was not given stays empty, so the caller can tell it from one given with the
    // default value.
    EXPECT_FALSE(CommandLine::Parse({}, error)->refreshRate);
    struct Case {
        const char* option;
        const char* value;
    };
    // The values lie just outside each end of the range, or are no number. "nan" needs its own
    // check, since it is neither below the lower limit nor above the upper one.
    for (const Case& bad : {Case{"--refresh-rate", "19"}, Case{"--refresh-rate", "501"}, Case{"--refresh-rate", "fast"},
                            Case{"--refresh-rate", "nan"}, Case{"--game-speed", "0.4"}, Case{"--game-speed", "1.5"},
                            Case{"--game-speed", "-1"}}) {
        EXPECT_FALSE(CommandLine::Parse({bad.option, bad.value}, error)) << bad.option << " " << bad.value;
        // Here the exact wording is left open, but the message must name both the option and the
        // value it refused.
        EXPECT_NE(error.find(bad.option), std::string::npos) << error;
        EXPECT_NE(error.find(bad.value), std::string::npos) << error;
    }
}

TEST(CommandLine, ParsesOptionsAndRefusesUnknownOnes) {
    std::string error;
    // --headless, --summary and --mute stand alone, while the others take the argument after them.
    // A flag that swallowed its neighbour would show up as a wrong value below.
    auto c = CommandLine::Parse({"--headless", "--scene", "Level1", "--frames", "120", "--input", "a.txt",
                                 "--summary", "--seed", "7", "--data-dir", "/tmp/x", "--mute"},
                                error);
    ASSERT_TRUE(c) << error;
    EXPECT_TRUE(c->headless);
    EXPECT_EQ(c->scene, "Level1");
    EXPECT_EQ(c->frames, 120u);
    EXPECT_EQ(*c->seed, 7u);
    EXPECT_TRUE(c->summary);
    EXPECT_FALSE(CommandLine::Parse({"--frames", "lots"}, error));
    EXPECT_EQ(error, "--frames needs a whole number, got \"lots\"");
    // The option is the last argument, so there is nothing left to take as its value; this must be
    // an error and not a read past the end.
    EXPECT_FALSE(CommandLine::Parse({"--scene"}, error));
    EXPECT_EQ(error, "option --scene needs a value");
    EXPECT_FALSE(CommandLine::Parse({"--wat"}, error));
    EXPECT_EQ(error, "unknown option \"--wat\" (see --help)");
}

TEST(CommandLine, AReplayPlaysItsOwnInput) {
    std::string error;
    // Recording during a replay is allowed, because the recorder only listens to the input.
    auto c = CommandLine::Parse({"--replay", "best.txt", "--record", "again.txt"}, error);
    ASSERT_TRUE(c) << error;
    EXPECT_EQ(c->replay, "best.txt");
    EXPECT_EQ(c->record, "again.txt");
    // Both options would supply the run's input, so the pair is refused as a whole; neither
    // quietly wins.
    EXPECT_FALSE(CommandLine::Parse({"--replay", "best.txt", "--input", "a.txt"}, error));
    EXPECT_EQ(error, "--replay plays its own input; it cannot take --input too");
}
