// Scene sections and includes of input scripts, and how a headless run plays them
// across scene loads.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/app/HeadlessRunner.h"
#include "engine/app/InputScript.h"
#include "engine/app/World.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Random.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/scene/SceneManager.h"
#include "tests/fixtures/TestPaths.h"

namespace {

namespace fs = std::filesystem;
using namespace engine;

// The stream is a temporary, so the file is closed and written out by the end of the statement and
// can be read at once. Binary mode keeps line ends as given, which keeps byte counts the same on
// each platform.
void WriteFile(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}

TEST(InputScriptSections, FramesCountFromEachSectionsStart) {
    std::string error;
    auto s = InputScript::Parse(
        "5 tap button:Canvas/StartMenu/Play\n@scene cutScene\n5 tap button:Canvas/Skip\n"
        "@scene Level1   # the first level\n10 down key:Right\n300 tap key:Space\n",
        "game.txt", error);
    ASSERT_TRUE(s) << error;
    ASSERT_TRUE(s->HasSceneSections());
    const auto& sections = s->Sections();
    // Events before the first @scene line form a section without a name, so two directives give
    // three sections.
    ASSERT_EQ(sections.size(), 3u);
    EXPECT_EQ(sections[0].scene, "");
    EXPECT_EQ(sections[1].scene, "cutScene");
    EXPECT_EQ(sections[1].line, 2);
    EXPECT_EQ(sections[2].scene, "Level1");
    // A tap is kept as one event, although it acts in two frames: it presses in its own frame and
    // releases in the next. That is why the tap at 300 makes the section's last frame 301.
    ASSERT_EQ(sections[2].events.size(), 2u);
    EXPECT_EQ(sections[2].events[0].frame, 10u);
    EXPECT_EQ(sections[2].events[0].source, "game.txt");
    EXPECT_EQ(sections[2].events[0].line, 5);
    EXPECT_EQ(sections[2].LastFrame(), 301u);
    // Events() and EventsAt() keep meaning the run's start.
    ASSERT_EQ(s->Events().size(), 1u);
    EXPECT_EQ(s->EventsAt(6)[0].action, ScriptEvent::Action::Up);
    // The script's last frame is the sum over its sections, since each counts from its own start:
    // 6 for the tap at 5, 6 again for the cut scene, and 301 for the level. Time spent waiting for
    // a scene is not part of it.
    EXPECT_EQ(s->LastFrame(), 6u + 6u + 301u);
}

TEST(InputScriptSections, AScriptWithoutSectionsIsOneSection) {
    std::string error;
    auto s = InputScript::Parse("1 down key:Right\n40 quit\n", "s.txt", error);
    ASSERT_TRUE(s) << error;
    EXPECT_FALSE(s->HasSceneSections());
    EXPECT_EQ(s->Sections().size(), 1u);
    EXPECT_EQ(s->LastFrame(), 40u);
}

TEST(InputScriptSections, RefusesBadDirectivesWithFileAndLine) {
    struct Case {
        const char* text;
        const char* error;
    };
    // The whole message is compared, file and line included. In the row with @scene A, frame 5
    // after frame 10 is accepted because a new section starts counting again; the fault found is
    // frame 4 after frame 5 within that section. The last row fails because text passed to Parse
    // has no folder in which an include could be looked up.
    const Case cases[] = {
        {"@scene", "s.txt:1: @scene takes one scene name"},
        {"@scene Level1 Level2", "s.txt:1: @scene takes one scene name"},
        {"@scene ../Level1", "s.txt:1: \"../Level1\" is not a scene name"},
        {"@level Level1", "s.txt:1: unknown directive \"@level\" (@scene)"},
        {"10 tap key:Space\n@scene A\n5 tap key:Space\n4 tap key:Space", "s.txt:4: frame 4 comes before frame 5"},
        {"include level1.txt", "s.txt:1: include \"level1.txt\": only a script read from a file may include others"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(InputScript::Parse(c.text, "s.txt", error)) << c.text;
        EXPECT_EQ(error, c.error);
    }
}

// Works on real files in a temporary folder, as includes are resolved against the file that names
// them.
class InputScriptIncludes : public testing::Test {
protected:
    fs::path Write(const std::string& name, const std::string& text) {
        const fs::path file = dir_.Path() / name;
        WriteFile(file, text);
        return file;
    }
    std::string Path(const std::string& name) const { return (dir_.Path() / name).string(); }

    testing_support::TempDir dir_;
};

TEST_F(InputScriptIncludes, AnIncludedFileJoinsTheSectionItIsNamedIn) {
    Write("levels/level1.txt", "10 down key:Right\n# a comment\n20 tap key:Space\n");
    // Names level1.txt without a folder, so it is found only if the path is taken from levels/ and
    // not from the main script's folder. The file is included twice, once in each section, which
    // is allowed because it does not include itself.
    Write("levels/both.txt", "include level1.txt\n@scene Level2\ninclude level1.txt\n");
    const fs::path main = Write("game.txt", "5 tap key:Q\n@scene Level1\n3 tap key:F\ninclude levels/both.txt\n");
    std::string error;
    auto s = InputScript::Load(main, error);
    ASSERT_TRUE(s) << error;
    const auto& sections = s->Sections();
    ASSERT_EQ(sections.size(), 3u);
    // One event comes from the main script and two from level1.txt. The included @scene Level2
    // then ends this section, even though the line naming it stands in another file.
    ASSERT_EQ(sections[1].events.size(), 3u);
    EXPECT_EQ(sections[1].events[0].source, main.string());
    EXPECT_EQ(sections[1].events[1].frame, 10u);
    EXPECT_EQ(sections[1].events[1].source, Path("levels/level1.txt"));
    EXPECT_EQ(sections[1].events[2].line, 3);
    EXPECT_EQ(sections[2].scene, "Level2");
    // A section remembers the file holding its @scene line, while its events remember the files
    // they were written in.
    EXPECT_EQ(sections[2].source, Path("levels/both.txt"));
    EXPECT_EQ(sections[2].events.size(), 2u);
}

TEST_F(InputScriptIncludes, RefusesIncludesThatLeaveTheFolderOrGoWrong) {
    Write("sub/inner.txt", "5 tap key:Banana\n");
    Write("sub/self.txt", "include self.txt\n");
    Write("late.txt", "3 tap key:Space\n");
    Write("up.txt", "include ../x.txt\n");
    // A chain nested one deeper than allowed.
    for (int i = 0; i <= InputScript::kMaxIncludeDepth; ++i)
        Write("chain" + std::to_string(i) + ".txt", "include chain" + std::to_string(i + 1) + ".txt\n");
    Write("chain" + std::to_string(InputScript::kMaxIncludeDepth + 1) + ".txt", "1 tap key:Space\n");
    // Slightly more than half the limit, so one copy fits and two do not. Being a single line of
    // '#', it is a comment and adds size without adding events.
    const std::string big(InputScript::kMaxScriptBytes / 2 + 16, '#');
    Write("big.txt", big);

    struct Case {
        const char* text;
        std::string error;
    };
    const std::string main = Path("main.txt");
    // A fault inside an included file is reported at its own place first, with the including line
    // after it in brackets. "sub/../late.txt" would end up at an existing file in the folder, yet
    // it is refused for containing "..". The row for late.txt shows that an include continues the
    // frame order of the section it joins: 3 cannot follow 10. The limits appear as plain text in
    // the messages, so changing the constants means changing these strings as well.
    const Case cases[] = {
        {"include /etc/passwd",
         main + ":1: include \"/etc/passwd\": absolute paths are not allowed; name a file beside the script"},
        {"\ninclude ../secret.txt",
         main + ":2: include \"../secret.txt\": \"..\" is not allowed; name a file in the script's folder or below it"},
        {"include sub/../late.txt",
         main +
             ":1: include \"sub/../late.txt\": \"..\" is not allowed; name a file in the script's folder or below it"},
        {"include missing.txt", main + ":1: include \"missing.txt\": " + Path("missing.txt") +
                                    ": cannot read input script: No such file or directory"},
        {"include a.txt b.txt", main + ":1: include takes one file name"},
        {"1 tap key:Q\ninclude sub/inner.txt",
         Path("sub/inner.txt") + ":1: unknown key \"Banana\" (included from " + main + ":2)"},
        {"include up.txt", Path("up.txt") +
                               ":1: include \"../x.txt\": \"..\" is not allowed; name a file in the "
                               "script's folder or below it (included from " +
                               main + ":1)"},
        {"include sub/self.txt",
         Path("sub/self.txt") + ":1: include \"self.txt\": the file includes itself (included from " + main + ":1)"},
        {"10 tap key:Q\ninclude late.txt",
         Path("late.txt") + ":1: frame 3 comes before frame 10 (included from " + main + ":2)"},
        {"include big.txt\ninclude big.txt",
         main + ":2: include \"big.txt\": " + Path("big.txt") + ": the script and its includes are larger than 4 MiB"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Replaces the text of the previous row; the path stays the same, so the expected messages
        // can be built once.
        Write("main.txt", c.text);
        std::string error;
        EXPECT_FALSE(InputScript::Load(main, error));
        EXPECT_EQ(error, c.error);
    }

    Write("main.txt", "include chain0.txt");
    std::string error;
    EXPECT_FALSE(InputScript::Load(main, error));
    // Looks for parts of the message instead of the whole, since the list of including files has a
    // step for each level. The first part checks the innermost steps and the line after it the
    // outermost, main.txt.
    EXPECT_NE(
        error.find(Path("chain7.txt") + ":1: include \"chain8.txt\": includes nest deeper than 8 (included from " +
                   Path("chain6.txt") + ":1, "),
        std::string::npos)
        << error;
    EXPECT_NE(error.find(", " + main + ":1)"), std::string::npos) << error;
}

// A world over two empty scenes A and B (alias "Bee"), with a runner whose observer
// writes down, frame by frame, which keys are held and which scene is active.
class SectionRun : public testing::Test {
protected:
    SectionRun() {
        // The scene files must exist before the world is made and loads A. "Bee" is a second name
        // for B, which lets a test check that a section can be addressed by an alias.
        WriteFile(dir_.Path() / "scenes/build.json", R"({"format": 1, "scenes": ["A", "B"], "aliases": {"Bee": "B"}})");
        WriteFile(dir_.Path() / "scenes/A.json", R"({"format": 1, "name": "A", "objects": [{"name": "Thing"}]})");
        WriteFile(dir_.Path() / "scenes/B.json", R"({"format": 1, "name": "B", "objects": []})");
        WorldOptions options;
        // Needed by Warnings(), which reads the captured lines.
        options.captureLog = true;
        options.quietLog = true;
        options.sceneRoots = {dir_.Path()};
        world_ = std::make_unique<World>(options);
        EXPECT_TRUE(world_->Scenes().LoadInitial("A"));
    }

    // Runs `script`, loading B after the frames in `loadBAfter` and A after `loadAAfter`.
    std::uint64_t Play(const std::string& script, std::uint64_t frames, std::vector<std::uint64_t> loadBAfter,
                       std::vector<std::uint64_t> loadAAfter = {}) {
        std::string error;
        auto parsed = InputScript::Parse(script, "run.txt", error);
        EXPECT_TRUE(parsed) << error;
        // The runner takes over the parsed script and lives for this one call, so each Play starts
        // at the first section.
        HeadlessRunner runner(*world_, std::move(*parsed));
        // Called after the frame has been played, so it sees the keys and the scene as the frame
        // left them. The entry is written before a load is requested, and the request itself takes
        // effect at the end of the next frame: a load after frame 4 first shows as B in the entry
        // for frame 5.
        runner.SetFrameObserver([&](World& w, std::uint64_t frame) {
            std::string keys;
            if (w.GetInput().Held(Key::Space)) keys += "S";
            if (w.GetInput().Held(Key::Right)) keys += "R";
            seen_.push_back(w.Scenes().ActiveSceneName() + ":" + keys);
            for (std::uint64_t f : loadBAfter)
                if (f == frame) w.Scenes().LoadScene("B");
            for (std::uint64_t f : loadAAfter)
                if (f == frame) w.Scenes().LoadScene("A");
        });
        // A frame count of 0 means running to the end of the script. The number of frames really
        // played is returned, which can be smaller than asked for when the script quits.
        std::uint64_t ran = runner.Run(frames);
        section_ = runner.CurrentSection();
        return ran;
    }

    std::vector<std::string> Warnings() const {
        std::vector<std::string> out;
        for (const LogLine& l : world_->GetLog().Captured())
            if (l.level == LogLevel::Warning) out.push_back(l.text);
        return out;
    }

    // Declared before the world so that it is destroyed after it, and the scene files outlast the
    // world that reads them.
    testing_support::TempDir dir_;
    std::unique_ptr<World> world_;
    // Entry i belongs to frame i + 1, written as scene, colon, then S for Space and R for Right.
    std::vector<std::string> seen_;
    std::size_t section_ = 0;
};

TEST_F(SectionRun, ASectionCountsFromTheFirstFrameItsSceneRuns) {
    // B is requested after frame 4, becomes active at the end of frame 5 and runs
    // its first frame as frame 6: its frame 2 is the run's frame 7.
    Play("2 tap key:Right\n@scene Bee\n2 tap key:Space\n", 10, {4});
    const std::vector<std::string> expected = {"A:", "A:R", "A:", "A:", "B:", "B:", "B:S", "B:", "B:", "B:"};
    EXPECT_EQ(seen_, expected);
    EXPECT_EQ(section_, 1u);
    EXPECT_TRUE(Warnings().empty());
}

TEST_F(SectionRun, TheSceneARunStartsWithCountsFromTheRunsFirstFrame) {
    // No load is needed: A is already active, so its section starts with the run and its frame 2
    // is the run's frame 2. The section index is still 1, because the unnamed opening section
    // exists even when it is empty.
    Play("@scene A\n2 tap key:Space\n", 3, {});
    const std::vector<std::string> expected = {"A:", "A:S", "A:"};
    EXPECT_EQ(seen_, expected);
    EXPECT_EQ(section_, 1u);
}

TEST_F(SectionRun, SectionsAreReachedInOrderAndAReloadStartsTheNextOne) {
    // A is active from the start, but the B section comes first: A's section waits
    // for A to become active again after B has.
    Play("@scene B\n1 down key:Right\n@scene A\n1 tap key:Space\n", 12, {2}, {6});
    const std::vector<std::string> expected = {"A:", "A:",  "B:", "B:R", "B:R", "B:R",
                                               "A:", "A:S", "A:", "A:",  "A:",  "A:"};
    EXPECT_EQ(seen_, expected);
    EXPECT_EQ(section_, 2u);
}

TEST_F(SectionRun, ASectionStartsWithNothingHeldAndEventsLeftBeforeItAreDropped) {
    Play("3 tap key:Space\n3 down key:Right\n4 up key:Right\n9 tap key:Right\n@scene B\n5 down key:Right\n", 9, {2});
    // B becomes active at the end of frame 3, after the frame's presses: it starts
    // with both keys let go, and A's later events never come.
    const std::vector<std::string> expected = {"A:", "A:", "B:", "B:", "B:", "B:", "B:", "B:R", "B:R"};
    EXPECT_EQ(seen_, expected);
    const auto warnings = Warnings();
    ASSERT_EQ(warnings.size(), 1u);
    // The two events are the release at frame 4 and the tap at frame 9; the line is that of the
    // first one dropped. Both presses of frame 3 were played, and the release that belongs to the
    // tap is not counted as an event.
    EXPECT_EQ(warnings[0], "input script run.txt:3: 2 events were not played: scene \"B\" became active first");
}

TEST_F(SectionRun, RunningToTheEndStopsSixtyFramesAfterTheLastSectionsLastEvent) {
    const std::uint64_t ran = Play("@scene B\n10 tap key:Space\n", 0, {4});
    // A load after frame 4 makes B active at the end of frame 5. The tap at 10 ends in the
    // section's frame 11, and the runner adds 60 frames after it, 76 in all.
    EXPECT_EQ(ran, 5u + 11u + 60u);
    EXPECT_TRUE(Warnings().empty());
}

TEST_F(SectionRun, RunningToTheEndGivesUpOnASceneThatNeverComes) {
    const std::uint64_t ran = Play("3 tap key:Space\n@scene B\n1 tap key:Space\n", 0, {});
    // The opening tap is released in frame 4, and the wait for B is counted from there. Without
    // this limit a run to the end would never finish when the scene does not come.
    EXPECT_EQ(ran, 4u + HeadlessRunner::kSectionWaitFrames);
    const auto warnings = Warnings();
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_EQ(warnings[0], "input script run.txt:2: @scene B was not reached: its scene did not become active within " +
                               std::to_string(HeadlessRunner::kSectionWaitFrames) + " frames of frame 4");
}

TEST_F(SectionRun, QuittingBeforeASectionSaysSo) {
    const std::uint64_t ran = Play("3 quit\n@scene B\n", 100, {});
    // Quit ends the run after frame 3 although 100 were allowed. The section is still reported,
    // with a different reason from the one given when the wait runs out.
    EXPECT_EQ(ran, 3u);
    const auto warnings = Warnings();
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_EQ(warnings[0], "input script run.txt:2: @scene B was not reached: the run ended first");
}

TEST_F(SectionRun, RunningInPiecesContinuesTheSameSections) {
    std::string error;
    auto parsed = InputScript::Parse("@scene B\n2 down key:Space\n", "run.txt", error);
    ASSERT_TRUE(parsed) << error;
    HeadlessRunner runner(*world_, std::move(*parsed));
    runner.SetFrameObserver([](World& w, std::uint64_t frame) {
        if (frame == 1) w.Scenes().LoadScene("B");
    });
    runner.Run(2);  // B is active from the end of frame 2
    // The section is already current when its scene has become active, before any of its own
    // frames has run.
    EXPECT_EQ(runner.CurrentSection(), 1u);
    // Plays one more frame, not up to frame 1: this is the section's frame 1, so Space is still
    // up. The section's count has to survive between the calls for the next one to reach frame 2
    // and press it.
    runner.Run(1);
    EXPECT_FALSE(world_->GetInput().Held(Key::Space));
    runner.Run(1);
    EXPECT_TRUE(world_->GetInput().Held(Key::Space));
}

TEST_F(SectionRun, AButtonThatIsNotThereNamesTheScriptAndLine) {
    Play("\n2 tap button:Canvas/Nothing\n", 3, {});
    EXPECT_TRUE(
        world_->GetLog().Contains(LogLevel::Error, "input script run.txt:2: no button \"Canvas/Nothing\" to press"));
}

TEST_F(SectionRun, ASceneLoadedMidRunStepsPhysicsAsAFirstSceneDoes) {
    // The physics steps of a frame depend on the time left over from earlier frames;
    // a scene starts afresh, so its replay does not depend on what came before it.
    std::vector<float> first;
    for (int i = 0; i < 6; ++i) {
        world_->Step(HeadlessRunner::kFrameTime);
        first.push_back(world_->PhysicsRemainder());
    }
    world_->Step(HeadlessRunner::kFrameTime);
    // Guards the test: if no time were left over here, the zero after the load would prove
    // nothing. It also explains the extra step after the six recorded ones.
    ASSERT_GT(world_->PhysicsRemainder(), 0.0f);
    world_->Scenes().LoadScene("B");
    world_->Step(HeadlessRunner::kFrameTime);
    // The load happens at the end of the step just taken and clears the leftover, so the next
    // frame starts B from zero.
    EXPECT_EQ(world_->PhysicsRemainder(), 0.0f);
    std::vector<float> after;
    for (int i = 0; i < 6; ++i) {
        world_->Step(HeadlessRunner::kFrameTime);
        after.push_back(world_->PhysicsRemainder());
    }
    // Compared exactly, without a tolerance. Both runs add the same frame times from the same
    // start, so the smallest difference would mean something was carried over.
    EXPECT_EQ(after, first);
}

// Draws a random number when created, as spawners and swarms do.
class RandomDraw : public Behaviour {
public:
    // Shared by all worlds in the process, which is what lets one test compare draws from two of
    // them. It has to be cleared before use.
    static inline std::vector<float> drawn;
    static void Describe(TypeBuilder&) {}
    void OnCreated() override { drawn.push_back(Svc().random->Value()); }
};

TEST_F(SectionRun, ASceneDrawsTheSameRandomNumbersHoweverItWasReached) {
    // Replaces the empty B with one that holds an object drawing a number as it is created.
    WriteFile(dir_.Path() / "scenes/B.json",
              R"({"format": 1, "name": "B", "objects": [{"name": "Swarm", "components": [{"type": "RandomDraw"}]}]})");
    WorldOptions options;
    options.quietLog = true;
    options.sceneRoots = {dir_.Path()};
    RandomDraw::drawn.clear();
    {
        World first(options);
        // Types are registered per world, and before the scene naming them is loaded. Both worlds
        // need this line of their own.
        first.Types().Register<RandomDraw>("RandomDraw");
        ASSERT_TRUE(first.Scenes().LoadInitial("B"));
    }
    World later(options);
    later.Types().Register<RandomDraw>("RandomDraw");
    ASSERT_TRUE(later.Scenes().LoadInitial("A"));
    // Uses up five numbers, so a generator that simply ran on would give B a different value than
    // in the first world.
    for (int i = 0; i < 5; ++i) later.Svc().random->Value();
    later.Scenes().LoadScene("B");
    later.Step(HeadlessRunner::kFrameTime);
    // One draw from each world. The count also shows that the load was carried out within the
    // single step, before the two values are compared.
    ASSERT_EQ(RandomDraw::drawn.size(), 2u);
    EXPECT_EQ(RandomDraw::drawn[1], RandomDraw::drawn[0]);
}

}  // namespace
