// The input recorder: what a run's platform events were, written as a script that a
// headless replay plays to the same input, frame by frame.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/app/HeadlessRunner.h"
#include "engine/app/InputRecorder.h"
#include "engine/app/InputScript.h"
#include "engine/app/RecordingHeader.h"
#include "engine/app/World.h"
#include "engine/core/Behaviour.h"
#include "engine/core/TypeRegistry.h"
#include "engine/scene/SceneManager.h"
#include "tests/fixtures/TestPaths.h"

namespace {

namespace fs = std::filesystem;
using namespace engine;

// Runs a world while its recorder is on, replays the written text through a HeadlessRunner in a
// second world, and requires both runs to give the game the same input in every frame. A probe in
// each scene turns a frame's input into one line and appends it to the vector that a static
// pointer names. A run therefore sets that pointer before its first frame and clears it before the
// vector goes away. The tests of the header alone work on text and need no world.
std::string ReadFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// What a frame's input looked like to the game, in one line.
std::string DescribeInput(const Input& in, const std::string& scene) {
    // With just Right held this gives a line such as "A: Space RightH Q padA stick 0,0". The
    // letters after a name are its states, so a name with none is idle.
    std::ostringstream out;
    out << scene << ":";
    // These three are the keys the tests in this fixture use. A test that feeds another key has to
    // add it here, or a difference in it goes unnoticed.
    for (Key k : {Key::Space, Key::Right, Key::Q})
        out << " " << Input::KeyName(k) << (in.Held(k) ? "H" : "") << (in.Pressed(k) ? "P" : "")
            << (in.Released(k) ? "R" : "");
    out << " padA" << (in.PadHeld(PadButton::A) ? "H" : "") << (in.PadPressed(PadButton::A) ? "P" : "");
    // A stream prints floats to six significant digits, so a stick of -0.3333333 reads -0.333333
    // here. Digits beyond that are checked in the recording's text instead.
    out << " stick " << in.PadStick().x << "," << in.PadStick().y;
    for (const PointerEvent& e : in.PointerEvents())
        out << " ptr" << e.id << ":" << static_cast<int>(e.kind) << "@" << e.position.x << "," << e.position.y;
    return out.str();
}

// Writes down, in every frame, the input as the scene's behaviours read it.
class InputProbe : public Behaviour {
public:
    // Static because the scene loader creates the probes from JSON, which leaves a test no
    // instance to hand its vector to. The vector belongs to the test; null means that nothing is
    // collected.
    static inline std::vector<std::string>* seen = nullptr;
    static void Describe(TypeBuilder&) {}
    void OnFrame() override {
        if (seen) seen->push_back(DescribeInput(*Svc().input, Svc().scenes->ActiveSceneName()));
    }
};

// Worlds over two scenes A and B with a probe each, as the game's own are built.
class Recording : public testing::Test {
protected:
    Recording() {
        fs::create_directories(dir_.Path() / "scenes");
        // The stream is a temporary, so the file is flushed and closed at the end of the
        // statement, before a world can look for it.
        std::ofstream(dir_.Path() / "scenes/build.json") << R"({"format": 1, "scenes": ["A", "B"]})";
        for (const char* name : {"A", "B"})
            std::ofstream(dir_.Path() / "scenes" / (std::string(name) + ".json"))
                << R"({"format": 1, "name": ")" << name
                << R"(", "objects": [{"name": "Probe", "components": [{"type": "InputProbe"}]}]})";
    }
    // A failed ASSERT leaves the test body early, past the line that clears the pointer, while the
    // vector it names is a local of that body. Clearing it here keeps the next test's probes from
    // writing into it.
    ~Recording() override { InputProbe::seen = nullptr; }

    // The live run and its replay both build their world here, so they share seed, scenes and
    // types, and a difference in their lines can only come from the input. The seed of 42 is also
    // what the header checks expect.
    std::unique_ptr<World> NewWorld() {
        WorldOptions options;
        options.captureLog = true;
        options.quietLog = true;
        options.seed = 42;
        options.sceneRoots = {dir_.Path()};
        auto world = std::make_unique<World>(options);
        // The type has to be registered before the scene loads, since the scene file names its
        // component "InputProbe".
        world->Types().Register<InputProbe>("InputProbe");
        EXPECT_TRUE(world->Scenes().LoadInitial("A"));
        return world;
    }

    // Replays the recording headless for `frames` frames, describing each frame.
    std::vector<std::string> Replay(const fs::path& recording, std::uint64_t frames) {
        std::string error;
        auto script = InputScript::Load(recording, error);
        EXPECT_TRUE(script) << error;
        // ASSERT needs a function that returns void, so the failure is noted by EXPECT and the
        // empty list then fails the caller's comparison.
        if (!script) return {};
        std::vector<std::string> seen;
        InputProbe::seen = &seen;
        auto world = NewWorld();
        HeadlessRunner runner(*world, std::move(*script));
        // A recording keeps a section for each scene but does not load the scene itself; in a
        // game, game code would. The observer asks for B after the same frame as the live run did.
        runner.SetFrameObserver([&](World& w, std::uint64_t frame) {
            if (frame == loadBAfter_) w.Scenes().LoadScene("B");
        });
        runner.Run(frames);
        InputProbe::seen = nullptr;
        return seen;
    }

    testing_support::TempDir dir_;
    std::uint64_t loadBAfter_ = 9;
};

// A window's loop: the platform writes into the input during each frame's events,
// and nothing lets go of the keys when a scene changes.
TEST_F(Recording, AWindowedRunReplaysToTheSameInputEveryFrame) {
    std::vector<std::string> live;
    InputProbe::seen = &live;
    auto world = NewWorld();
    const fs::path file = dir_.Path() / "run.txt";
    std::string error;
    // Streaming starts before the first step, so frame 1 of the recording is frame 1 of the run.
    ASSERT_TRUE(world->Recorder().StreamTo(file, error)) << error;
    using Feed = std::function<void(World&)>;
    const std::map<std::uint64_t, Feed> feeds = {
        // A press shorter than a frame: down and up before the frame runs.
        {2, [](World& w) { w.GetInput().KeyDown(Key::Space); w.GetInput().KeyUp(Key::Space); }},
        {3, [](World& w) {
             w.GetInput().KeyDown(Key::Right);
             // Three pointer events in one frame: the press and two moves in a row. Only the
             // second move, to 120,201, may reach the file, and the replay can match only if the
             // live input kept just that one as well.
             w.GetInput().Pointer({PointerEvent::Kind::Down, 0, {100.5f, 200.25f}});
             w.GetInput().Pointer({PointerEvent::Kind::Move, 0, {110.0f, 200.0f}});
             w.GetInput().Pointer({PointerEvent::Kind::Move, 0, {120.0f, 201.0f}});
         }},
        {4, [](World& w) {
             w.GetInput().Pointer({PointerEvent::Kind::Up, 0, {120.0f, 201.0f}});
             w.GetInput().Pointer({PointerEvent::Kind::Down, 7, {640.0f, 360.0f}});
             // The second axis needs all seven digits in the file to read back as the same float,
             // which is why the text is searched for "-0.3333333".
             w.GetInput().SetPadStick({0.5f, -0.3333333f});
             w.GetInput().PadButtonDown(PadButton::A);
         }},
        {5, [](World& w) { w.GetInput().Pointer({PointerEvent::Kind::Up, 7, {641.0f, 359.5f}}); }},
        {6, [](World& w) { w.SetAppPaused(true); }},
        {7, [](World& w) { w.SetAppPaused(false); }},
        // Held into scene B (requested after frame 9, its first frame is frame 11).
        {8, [](World& w) {
             w.GetInput().KeyDown(Key::Right);
             w.GetInput().PadButtonDown(PadButton::A);
             w.GetInput().SetPadStick({0.5f, -0.3333333f});
         }},
        {12, [](World& w) { w.GetInput().KeyUp(Key::Right); w.GetInput().KeyDown(Key::Q); }},
        {13, [](World& w) { w.GetInput().KeyUp(Key::Q); }},
    };
    // Frames 1 to 10 run in A and 11 to 16 in B, where they count from 1 again. The key-up fed in
    // frame 12 is therefore written as "2 up key:Right" under "@scene B".
    for (std::uint64_t frame = 1; frame <= 16; ++frame) {
        auto feed = feeds.find(frame);
        world->Step(1.0f / 60.0f, [&](World& w) {
            if (feed != feeds.end()) feed->second(w);
        });
        if (frame == loadBAfter_) world->Scenes().LoadScene("B");
    }
    // The world is destroyed first, so the text read below is that of a finished recording.
    world.reset();
    InputProbe::seen = nullptr;
    // One line for each frame: the probe has to run in the paused frame 6 too, and the change of
    // scene may neither skip a frame nor describe one twice.
    ASSERT_EQ(live.size(), 16u);

    const std::string text = ReadFile(file);
    // Each entry is a run of neighbouring lines, so order counts as well as presence. The press
    // and release of Space both stay in frame 2. Right, pad A and the stick were set in A, and
    // since a section is played from nothing held, B's section has to state them again in its
    // first frame.
    for (const char* line : {"# Emberleap recording\n", "# scene: A\n", "# seed: 42\n", "@scene A\n",
                             "2 down key:Space\n2 up key:Space\n", "3 move pointer:0@120,201\n",
                             "4 stick 0.5,-0.3333333\n", "6 focus-lost\n", "@scene B\n1 hold key:Right\n1 hold pad:A\n",
                             "1 stick 0.5,-0.3333333\n", "2 up key:Right\n"})
        EXPECT_NE(text.find(line), std::string::npos) << "no \"" << line << "\" in\n" << text;
    EXPECT_EQ(text.find("move pointer:0@110,200"), std::string::npos) << "a frame's moves in a row keep the last";

    EXPECT_EQ(Replay(file, 16), live);
}

// A headless run's script, recorded and replayed, gives the same input again: the
// recording is what the game received, whatever script produced it.
TEST_F(Recording, AScriptedRunReplaysToTheSameInputEveryFrame) {
    // The script covers what could be lost on the way: a press and release in one frame, a key
    // held across a loss of focus, and Right going down in frame 10, the last frame of A.
    const std::string script =
        "2 tap key:Space\n3 down key:Right\n3 up key:Right\n4 down pointer:3@10,20\n5 move pointer:3@11.75,20\n"
        "6 up pointer:3@11.75,20\n6 stick -1,0\n7 hold key:Q\n8 focus-lost\n9 focus-gained\n10 down key:Right\n"
        "@scene B\n2 tap pad:A\n3 stick 0,0\n";
    std::string error;
    auto parsed = InputScript::Parse(script, "s.txt", error);
    ASSERT_TRUE(parsed) << error;
    std::vector<std::string> live;
    InputProbe::seen = &live;
    auto world = NewWorld();
    const fs::path file = dir_.Path() / "run.txt";
    ASSERT_TRUE(world->Recorder().StreamTo(file, error)) << error;
    HeadlessRunner runner(*world, std::move(*parsed));
    runner.SetFrameObserver([&](World& w, std::uint64_t frame) {
        if (frame == loadBAfter_) w.Scenes().LoadScene("B");
    });
    // Eight of the 18 frames fall in B, enough for its tap in frame 2 and the release that follows
    // in frame 3.
    runner.Run(18);
    world.reset();
    InputProbe::seen = nullptr;
    const std::string text = ReadFile(file);
    // The tap comes back as its two halves. No line stands between "@scene B" and the first of
    // them, although Right was still down at the end of A: a hold line there would replay a key
    // the game did not see held.
    EXPECT_NE(text.find("@scene B\n2 down pad:A\n3 up pad:A\n"), std::string::npos)
        << "the section begins with nothing held, as the runner plays it\n" << text;
    EXPECT_EQ(Replay(file, 18), live);
}

// Only a pressed pointer's moves are written: a mouse hovering for an hour would
// otherwise make a recording too large to read back.
TEST_F(Recording, AHoveringMouseIsLeftOut) {
    auto world = NewWorld();
    // One inner list for each frame. The pointer hovers to 10, hovers to 20 and presses there, is
    // dragged to 30 and released, then hovers to 40. Only the press, the drag and the release may
    // be written.
    const std::vector<PointerEvent> frames[] = {
        {{PointerEvent::Kind::Move, 0, {10.0f, 10.0f}}},
        {{PointerEvent::Kind::Move, 0, {20.0f, 10.0f}}, {PointerEvent::Kind::Down, 0, {20.0f, 10.0f}}},
        {{PointerEvent::Kind::Move, 0, {30.0f, 10.0f}}, {PointerEvent::Kind::Up, 0, {30.0f, 10.0f}}},
        {{PointerEvent::Kind::Move, 0, {40.0f, 10.0f}}},
    };
    for (const auto& events : frames)
        world->Step(1.0f / 60.0f, [&events](World& w) {
            for (const PointerEvent& e : events) w.GetInput().Pointer(e);
        });
    // The section can be asked for while the world still runs and without StreamTo having been
    // called.
    const std::string text = world->Recorder().SectionRecording();
    // The leading line break and "@scene A" tie the match to the start of the section, so a hover
    // written before the press would break it.
    EXPECT_NE(text.find("\n@scene A\n2 down pointer:0@20,10\n3 move pointer:0@30,10\n3 up pointer:0@30,10\n"),
              std::string::npos)
        << text;
    EXPECT_EQ(text.find("@10,10"), std::string::npos) << text;
    EXPECT_EQ(text.find("@40,10"), std::string::npos) << text;
}

TEST_F(Recording, TheSectionOfTheSceneRunningNowIsARecordingOfItsOwn) {
    auto world = NewWorld();
    for (std::uint64_t frame = 1; frame <= 6; ++frame) {
        world->Step(1.0f / 60.0f, [frame](World& w) {
            if (frame == 5) w.GetInput().KeyDown(Key::Space);
        });
        // Asked for after frame 2, B runs from frame 4 on, so frames 4 to 6 are its first three.
        if (frame == 2) world->Scenes().LoadScene("B");
    }
    EXPECT_EQ(world->Recorder().SectionScene(), "B");
    // The argument is a tail of frames added after the last one recorded: B has run 3 frames, and
    // 3 + 10 puts the quit line at 13.
    const std::string text = world->Recorder().SectionRecording(10);
    std::string error;
    auto header = RecordingHeader::Read(text, "b.txt", error);
    ASSERT_TRUE(header) << error;
    // The header names the scene of the section and not A, where the run began, so the text can be
    // replayed without playing A first.
    EXPECT_EQ(header->scene, "B");
    EXPECT_EQ(header->seed, 42u);
    EXPECT_EQ(header->build, RecordingHeader::ThisBuild());
    // B became active after frame 3: frame 5 is its second, and the replay ends at 13.
    EXPECT_NE(text.find("@scene B\n2 down key:Space\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\n13 quit\n"), std::string::npos) << text;
    // The same text has to pass as an input script, header included, because a replay reads it as
    // both.
    EXPECT_TRUE(InputScript::Parse(text, "b.txt", error)) << error;
}

TEST(RecordingFile, AHeaderReadsBackAsItWasWritten) {
    RecordingHeader written;
    written.build = "0.1.0 abc";
    written.scene = "Level2";
    // The largest 64-bit value: a seed that went through a double or a signed number on the way
    // would come back changed.
    written.seed = 18446744073709551615u;
    written.gameSpeed = 0.75;
    written.gameSpeedForRun = true;
    written.bindings = {{"Jump", {{"keys", {"H"}}}}};
    // One whole number and one text, the two kinds of value a store entry may have.
    written.store = {{"global_coin", 310}, {"skin", "Red"}};
    std::string error;
    const auto read = RecordingHeader::Read(written.Text() + "@scene Level2\n", "rec.txt", error);
    ASSERT_TRUE(read) << error;
    EXPECT_EQ(read->build, written.build);
    EXPECT_EQ(read->scene, written.scene);
    EXPECT_EQ(read->seed, written.seed);
    EXPECT_EQ(read->gameSpeed, 0.75);
    EXPECT_TRUE(read->gameSpeedForRun);
    EXPECT_EQ(read->bindings, written.bindings);
    EXPECT_EQ(read->store, written.store);
    // The speed is the same 0.75, but the header also has to tell a speed set for the one run from
    // a speed in the player's settings. This second text has no section after it, so the header
    // must read on its own too.
    written.gameSpeedForRun = false;
    const auto fromSettings = RecordingHeader::Read(written.Text(), "rec.txt", error);
    ASSERT_TRUE(fromSettings) << error;
    EXPECT_FALSE(fromSettings->gameSpeedForRun) << "a speed from the player's settings";
}

TEST(RecordingFile, ABadHeaderIsRefusedWithFileAndLine) {
    struct Case {
        const char* text;
        const char* error;
    };
    const Case headers[] = {
        {"# Emberleap recording\n# build: 1\n# scene: A\n# seed: abc\n1 tap key:Q\n",
         "rec.txt:4: the seed must be a whole number, got \"abc\""},
        {"# Emberleap recording\n# scene: ../A\n", "rec.txt:2: \"../A\" is not a scene name"},
        {"# Emberleap recording\n# scene: A\n# seed: 1\n# bindings: [1,\n", "rec.txt:4: the bindings are not a JSON object"},
        {"# Emberleap recording\n# seed: 1\n1 tap key:Q\n", "rec.txt:1: the recording's header names no scene (\"# scene: NAME\")"},
        {"# Emberleap recording\n# scene: A\n# seed: 1\n# game-speed: 2\n",
         "rec.txt:4: the game speed must be a number from 0.5 to 1, got \"2\""},
        {"# Emberleap recording\n# scene: A\n# seed: 1\n# game-speed: 0.75 for now\n",
         "rec.txt:4: the game speed must be a number from 0.5 to 1, got \"0.75 for now\""},
        {"# Emberleap recording\n# scene: A\n# seed: 1\n# store: {\"global_coin\": 1.5}\n",
         "rec.txt:4: store entry \"global_coin\" is neither a whole number nor a text"},
    };
    for (const Case& c : headers) {
        std::string error;
        EXPECT_FALSE(RecordingHeader::Read(c.text, "rec.txt", error)) << c.text;
        EXPECT_EQ(error, c.error);
    }
    std::string error;
    // An empty result has two meanings: with a message the header is bad, with an empty message
    // there is none. A caller has to look at both.
    EXPECT_FALSE(RecordingHeader::Read("# a plain script\n1 tap key:Q\n", "s.txt", error));
    EXPECT_EQ(error, "") << "a script without the title has no header, and that is no error";
}

}  // namespace
