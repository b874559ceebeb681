// The emberleap executable as a test script or a bug report drives it.
#include <cstdio>
#include <fstream>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sys/wait.h>

#include "tests/fixtures/TestPaths.h"

namespace {

// An exitCode of -1 means that no exit status was obtained: the pipe could not be opened or the
// child did not exit normally. The game's stderr is not held here, as RunGame sends it to a file.
struct RunResult {
    int exitCode = -1;
    std::string out;
};

// Runs the game through the shell and blocks until it ends. The arguments are not quoted, so
// spaces split them. Each call overwrites stderr.txt in the directory, so a test must read it
// before its next run there.
RunResult RunGame(const std::string& args, const testing_support::TempDir& dir) {
    std::string cmd = (testing_support::BinDir() / "emberleap").string() + " --headless --data-dir " +
                      dir.Path().string() + " " + args + " 2>" + (dir.Path() / "stderr.txt").string();
    RunResult r;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return r;
    // Stdout is drained to its end before pclose waits, otherwise a child with more output than
    // the pipe holds would block forever.
    char buf[4096];
    while (std::size_t n = fread(buf, 1, sizeof buf, p)) r.out.append(buf, n);
    int status = pclose(p);
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

// A file that cannot be opened reads as an empty string, so a missing file shows up in the
// caller's size or text checks.
std::string ReadFile(const std::filesystem::path& p) {
    std::ifstream in(p);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

TEST(Executable, HeadlessSummaryIsOneJsonObject) {
    testing_support::TempDir dir;
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // script before the game reads it.
    std::ofstream(dir.Path() / "script.txt") << "2 tap key:Space\n3 down key:Right\n8 up key:Right\n";
    auto r = RunGame("--scene Gallery --frames 12 --summary --input " + (dir.Path() / "script.txt").string(), dir);
    ASSERT_EQ(r.exitCode, 0) << ReadFile(dir.Path() / "stderr.txt");
    // The parser throws on anything but whitespace after the first value, so extra output on
    // stdout fails the test.
    auto s = nlohmann::json::parse(r.out);
    EXPECT_EQ(s["scene"], "Gallery");
    EXPECT_EQ(s["frames"], 12);
    EXPECT_TRUE(s.contains("player"));
    EXPECT_EQ(s["lives"], 3);
    EXPECT_EQ(s["coins"], 300);
    EXPECT_EQ(s["levelIndex"], 0);
    EXPECT_EQ(s["log"]["error"], 0);
}

TEST(Executable, RefusesUnknownScenesAndBadScriptsWithOneLine) {
    testing_support::TempDir dir;
    auto unknown = RunGame("--scene NoSuchScene --frames 1", dir);
    EXPECT_NE(unknown.exitCode, 0);
    // Comparing the whole file also proves that nothing else was printed to stderr.
    EXPECT_EQ(ReadFile(dir.Path() / "stderr.txt"), "emberleap: no scene named \"NoSuchScene\"\n");

    auto sneaky = RunGame("--scene ../../etc/passwd --frames 1", dir);
    EXPECT_NE(sneaky.exitCode, 0);

    // The first line is valid and the second is not, so the expected "bad.txt:2" shows that script
    // lines are counted from 1.
    std::ofstream(dir.Path() / "bad.txt") << "1 tap key:Space\n2 wiggle key:Space\n";
    auto bad = RunGame("--scene Gallery --input " + (dir.Path() / "bad.txt").string(), dir);
    EXPECT_NE(bad.exitCode, 0);
    std::string err = ReadFile(dir.Path() / "stderr.txt");
    EXPECT_NE(err.find("bad.txt:2: unknown action \"wiggle\""), std::string::npos) << err;
}

TEST(Executable, ScreenshotWritesAPng) {
    testing_support::TempDir dir;
    auto png = dir.Path() / "shot.png";
    auto r = RunGame("--scene Gallery --frames 3 --screenshot " + png.string(), dir);
    ASSERT_EQ(r.exitCode, 0) << ReadFile(dir.Path() / "stderr.txt");
    std::string bytes = ReadFile(png);
    // A PNG starts with an 8-byte signature whose bytes 1 to 3 are the letters "PNG".
    ASSERT_GT(bytes.size(), 8u);
    EXPECT_EQ(bytes.substr(1, 3), "PNG");
}

TEST(Executable, AScreenshotOfASimulatedDisplayIsDrawnBetweenTheLastTwoGameFrames) {
    // The hero runs and the view follows: every game frame looks different. Frame 181
    // ends at 3.0167 s, and a 144 Hz display frame begins at 3.0208 s, a quarter of
    // the way into frame 182: it shows frames 180 and 181 blended, neither one alone.
    auto shoot = [](const std::string& args) {
        // Each call gets its own data directory, so no run sees progress saved by another and only
        // the arguments differ.
        testing_support::TempDir dir;
        std::ofstream(dir.Path() / "script.txt") << "1 down key:Right\n";
        const auto png = dir.Path() / "shot.png";
        auto r = RunGame("--scene Level1 --input " + (dir.Path() / "script.txt").string() + " --screenshot " +
                             png.string() + " " + args,
                         dir);
        // ASSERT_EQ returns without a value, which a lambda returning a string does not allow, so
        // this check is an EXPECT.
        EXPECT_EQ(r.exitCode, 0) << args << ": " << ReadFile(dir.Path() / "stderr.txt");
        return ReadFile(png);
    };
    const std::string previous = shoot("--frames 180");
    const std::string last = shoot("--frames 181");
    // The display frame is number 435: 435/144 s is 1/240 s after 181/60 s, a quarter of a 1/60 s
    // game frame.
    const std::string between = shoot("--frames 181 --refresh-rate 144");
    ASSERT_GT(between.size(), 8u);
    EXPECT_EQ(between.substr(1, 3), "PNG");
    // Compared as whole files (printing a PNG tells nobody anything).
    EXPECT_TRUE(previous != last);
    EXPECT_TRUE(between != last);
    EXPECT_TRUE(between != previous);
}

TEST(Executable, TraceWritesTheStateOfEveryFrame) {
    testing_support::TempDir dir;
    std::ofstream(dir.Path() / "script.txt") << "1 down key:Right\n";
    const auto trace = dir.Path() / "trace.jsonl";
    auto r = RunGame("--scene Level1 --frames 200 --trace " + trace.string() + " --input " +
                         (dir.Path() / "script.txt").string(),
                     dir);
    ASSERT_EQ(r.exitCode, 0) << ReadFile(dir.Path() / "stderr.txt");
    std::ifstream in(trace);
    std::string line;
    int frames = 0;
    double lastX = 0.0;
    while (std::getline(in, line)) {
        auto j = nlohmann::json::parse(line);
        // Frames must be numbered from 1 without gaps or repeats.
        EXPECT_EQ(j["frame"], ++frames);
        // Stops here when there is no player object, because reading x as a number below would
        // throw.
        ASSERT_TRUE(j["player"].is_object()) << line;
        lastX = j["player"]["x"].get<double>();
    }
    // The loop passes on an empty or shortened trace, so the count is checked separately.
    EXPECT_EQ(frames, 200);
    EXPECT_GT(lastX, 1.0) << "the run moved the player, and the trace saw it";

    // The folder "no" is never created, so opening the trace fails.
    auto unwritable = RunGame("--scene Gallery --frames 1 --trace " + (dir.Path() / "no" / "t.jsonl").string(), dir);
    EXPECT_NE(unwritable.exitCode, 0);
    EXPECT_NE(ReadFile(dir.Path() / "stderr.txt")
                  .find("the trace: cannot open " + (dir.Path() / "no" / "t.jsonl").string() +
                        ": No such file or directory"),
              std::string::npos);
}
