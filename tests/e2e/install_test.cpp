// `cmake --install` into a temporary prefix, then the installed game run from elsewhere.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sys/wait.h>

#include "tests/fixtures/TestPaths.h"

namespace {

namespace fs = std::filesystem;

// The exit code stays -1 when the shell could not be started or was ended by a signal, so a check
// against 0 or 2 fails then too.
struct Result {
    int exitCode = -1;
    std::string out;
};

// Runs a shell command; stdout is returned, stderr goes to `errFile` when given.
Result Shell(const std::string& command) {
    Result r;
    // popen hands the string to a shell, so redirections, && and variable assignments in it work.
    // Only stdout comes through the pipe; a caller that needs stderr redirects it within the
    // command.
    FILE* p = popen(command.c_str(), "r");
    if (!p) return r;
    char buf[4096];
    while (std::size_t n = fread(buf, 1, sizeof buf, p)) r.out.append(buf, n);
    // pclose waits for the command and gives a wait status, not the exit code, which the macros
    // below take out of it. It comes after reading to the end, since closing the pipe early could
    // stop a command that is still writing.
    const int status = pclose(p);
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

// Single quotes keep spaces and $ in a path literal for the shell. The path itself must hold no
// single quote, which would end the quoting.
std::string Quote(const fs::path& p) { return "'" + p.string() + "'"; }

std::string ReadFile(const fs::path& p) {
    // A file that cannot be opened reads as an empty string, so callers see missing content rather
    // than an error.
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

bool HasTool(const char* name) { return Shell(std::string("command -v ") + name + " >/dev/null 2>&1").exitCode == 0; }

// A PNG's size from its header chunk.
std::pair<int, int> PngSize(const fs::path& file) {
    const std::string bytes = ReadFile(file);
    // The width is at bytes 16 to 19 and the height at 20 to 23, hence the minimum of 24. A
    // missing, short or non-PNG file gives {0, 0}, which equals none of the expected sizes.
    if (bytes.size() < 24 || bytes.compare(1, 3, "PNG") != 0) return {0, 0};
    // Big-endian: 00 00 02 00 gives 2 << 8 = 512. The casts matter where char is signed: the last
    // byte of 128 is 0x80, which would otherwise count as -128.
    auto be32 = [&](std::size_t at) {
        return (static_cast<unsigned char>(bytes[at]) << 24) | (static_cast<unsigned char>(bytes[at + 1]) << 16) |
               (static_cast<unsigned char>(bytes[at + 2]) << 8) | static_cast<unsigned char>(bytes[at + 3]);
    };
    return {static_cast<int>(be32(16)), static_cast<int>(be32(20))};
}

const char* kAppId = "org.emberleap.Emberleap";

// The install runs once for the suite and its result is shared through the static members. Each
// test gets its own working folder and data directory, so no run sees another test's saved files.
class InstalledGame : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        prefix_ = std::make_unique<testing_support::TempDir>();
        const fs::path build = testing_support::BinDir().parent_path();
        // The log lies beside the prefix, not in it, so the installed tree holds only what the
        // install put there.
        const fs::path log = prefix_->Path() / "install.log";
        installRun_ = Shell("cmake --install " + Quote(build) + " --prefix " + Quote(Prefix()) + " >" + Quote(log) +
                            " 2>&1");
        installLog_ = ReadFile(log);
    }
    static void TearDownTestSuite() { prefix_.reset(); }

    static fs::path Prefix() { return prefix_->Path() / "prefix"; }
    static fs::path Executable() { return Prefix() / "bin" / "emberleap"; }
    static fs::path Data() { return Prefix() / "share" / "emberleap"; }

    void SetUp() override {
        // A failed assertion here keeps the test's body from running, so a broken install shows
        // its log in every test.
        ASSERT_EQ(installRun_.exitCode, 0) << installLog_;
        ASSERT_TRUE(fs::exists(Executable())) << "nothing installed: the top-level CMakeLists.txt must add the "
                                                 "install/ folder\n"
                                              << installLog_;
    }

    // The installed game, started in a folder of its own with a fresh data directory.
    Result Game(const std::string& args, const std::string& environment = "env -u EMBERLEAP_ASSETS") {
        // The environment text stands right before the executable, so it applies to the game
        // alone; the default removes a variable inherited from the caller. The arguments go in
        // unquoted to be split into words, so paths in them need Quote. Each call overwrites
        // err.txt, and Errors() tells of the latest run only.
        return Shell("cd " + Quote(elsewhere.Path()) + " && " + environment + " " + Quote(Executable()) +
                     " --data-dir " + Quote(dataDir.Path()) + " " + args + " 2>" + Quote(elsewhere.Path() / "err.txt"));
    }
    std::string Errors() { return ReadFile(elsewhere.Path() / "err.txt"); }

    testing_support::TempDir elsewhere;
    testing_support::TempDir dataDir;

    static std::unique_ptr<testing_support::TempDir> prefix_;
    static Result installRun_;
    static std::string installLog_;
};

std::unique_ptr<testing_support::TempDir> InstalledGame::prefix_;
Result InstalledGame::installRun_;
std::string InstalledGame::installLog_;

TEST_F(InstalledGame, VersionAndHelpWorkFromAnyDirectory) {
    const Result version = Game("--headless --version");
    EXPECT_EQ(version.exitCode, 0) << Errors();
    EXPECT_EQ(version.out, std::string("emberleap ") + EMBERLEAP_VERSION + "\n");
    const Result help = Game("--help");
    EXPECT_EQ(help.exitCode, 0) << Errors();
    EXPECT_EQ(help.out.rfind("Usage: emberleap [options]", 0), 0u) << help.out;
    EXPECT_NE(help.out.find("--assets DIR"), std::string::npos);
    EXPECT_NE(help.out.find("EMBERLEAP_ASSETS"), std::string::npos);
}

TEST_F(InstalledGame, TheDataIsInstalledInOneFolderWithoutThePreviews) {
    for (const char* file : {"scenes/build.json", "prefabs/SettingsPanel.json", "prefabs/Toast.json",
                             "atlases/ui.png", "atlases/ui.json", "icon.png", "project.json"})
        EXPECT_TRUE(fs::is_regular_file(Data() / file)) << file;
    EXPECT_FALSE(fs::exists(Data() / "preview"));
    EXPECT_FALSE(fs::exists(Data() / "icons"));
    EXPECT_FALSE(fs::exists(Data() / ".artgen.stamp"));
}

TEST_F(InstalledGame, RunsHeadlessOnItsInstalledData) {
    const Result run = Game("--headless --scene Sandbox --frames 3 --summary");
    ASSERT_EQ(run.exitCode, 0) << Errors();
    // Parsing throws, and so fails the test, if stdout holds anything besides the one JSON
    // summary.
    const auto summary = nlohmann::json::parse(run.out);
    EXPECT_EQ(summary["scene"], "Sandbox");
    EXPECT_EQ(summary["frames"], 3);

    const Result named = Game("--headless --scene Sandbox --frames 1 --assets " + Quote(Data()));
    EXPECT_EQ(named.exitCode, 0) << Errors();
    const Result fromVariable = Game("--headless --scene Sandbox --frames 1", "EMBERLEAP_ASSETS=" + Quote(Data()));
    EXPECT_EQ(fromVariable.exitCode, 0) << Errors();
    // A wrong folder in the variable must end the run with code 2, not fall back to the installed
    // data that the first run found.
    const Result missing = Game("--headless --frames 1", "EMBERLEAP_ASSETS=/no/such/folder");
    EXPECT_EQ(missing.exitCode, 2);
    EXPECT_EQ(Errors(), "emberleap: EMBERLEAP_ASSETS /no/such/folder: no such folder\n");
}

TEST_F(InstalledGame, IconsComeInTheStandardSizes) {
    for (int size : {16, 24, 32, 48, 64, 128, 256, 512}) {
        const std::string n = std::to_string(size);
        const fs::path icon = Prefix() / "share/icons/hicolor" / (n + "x" + n) / "apps" / (std::string(kAppId) + ".png");
        ASSERT_TRUE(fs::exists(icon)) << icon;
        // The size is read from the image itself, so a picture of another size under the right
        // folder name fails.
        EXPECT_EQ(PngSize(icon), std::make_pair(size, size)) << icon;
    }
}

TEST_F(InstalledGame, TheDesktopFileStartsTheInstalledGameAndPassesTheValidator) {
    const fs::path desktop = Prefix() / "share/applications" / (std::string(kAppId) + ".desktop");
    ASSERT_TRUE(fs::exists(desktop));
    const std::string text = ReadFile(desktop);
    // The newline in the searched text makes the value match to its end, so a longer icon name
    // does not pass.
    EXPECT_NE(text.find("Icon=" + std::string(kAppId) + "\n"), std::string::npos) << text;
    EXPECT_NE(text.find("Exec="), std::string::npos) << text;
    // The skip comes after the checks that need no tool, so those still count on a machine without
    // the validator.
    if (!HasTool("desktop-file-validate")) GTEST_SKIP() << "desktop-file-validate is not installed (make setup)";
    const Result check = Shell("desktop-file-validate " + Quote(desktop) + " 2>&1");
    EXPECT_EQ(check.exitCode, 0) << check.out;
    // Warnings can come with exit code 0, so the output, with stderr merged in, must be empty as
    // well.
    EXPECT_EQ(check.out, "");
}

TEST_F(InstalledGame, TheMetainfoPassesAppstreamValidation) {
    const fs::path metainfo = Prefix() / "share/metainfo" / (std::string(kAppId) + ".metainfo.xml");
    ASSERT_TRUE(fs::exists(metainfo));
    EXPECT_NE(ReadFile(metainfo).find(std::string("<release version=\"") + EMBERLEAP_VERSION + "\""), std::string::npos);
    if (!HasTool("appstreamcli")) GTEST_SKIP() << "appstreamcli is not installed (make setup)";
    // Without network access the result depends on the file alone, not on whether its links can be
    // reached.
    const Result check = Shell("appstreamcli validate --no-net " + Quote(metainfo) + " 2>&1");
    EXPECT_EQ(check.exitCode, 0) << check.out;
}

}  // namespace
