/*
 * Checks how the data directory is chosen from the environment, made absolute and created, and how
 * failures to create it are logged. The environment tests change the process's real variables
 * through ScopedEnv, which puts them back when the test ends. The Ensure tests share a fixture
 * with a temporary folder and a capturing log, and count the lines that log received. The same
 * fixture serves a test of the log file's text, which closes the log before it reads the file
 * back.
 */
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <unistd.h>

#include "engine/core/Log.h"
#include "engine/store/DataDirectory.h"
#include "tests/fixtures/TestPaths.h"

namespace {

namespace fs = std::filesystem;
using engine::DataDirectory;
using engine::Log;
using engine::LogLevel;

// Sets or clears an environment variable for one test and puts it back afterwards.
class ScopedEnv {
public:
    // Copies the old value before changing anything, because setenv may invalidate the pointer
    // that getenv returned. A nullopt removes the variable, while an empty string sets it to
    // empty; the cases below need both.
    ScopedEnv(const char* name, std::optional<std::string> value) : name_(name) {
        if (const char* old = std::getenv(name)) saved_ = old;
        if (value) {
            setenv(name, value->c_str(), 1);
        } else {
            unsetenv(name);
        }
    }
    // An empty saved_ means the variable did not exist, so it is removed again rather than set to
    // an empty text.
    ~ScopedEnv() {
        if (saved_) {
            setenv(name_, saved_->c_str(), 1);
        } else {
            unsetenv(name_);
        }
    }
    // A copy would restore the variable a second time, perhaps over a newer value.
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    // Only the pointer is kept, so the name must outlive the object; the tests pass literals.
    const char* name_;
    std::optional<std::string> saved_;
};

// For both variables nullopt stands for unset. The name becomes part of the test's name, where
// GoogleTest allows only letters, digits and underscores.
struct DefaultDirectoryCase {
    const char* name;
    std::optional<std::string> xdgDataHome;
    std::optional<std::string> home;
    std::string expected;
};

class DataDirectoryDefaultTest : public ::testing::TestWithParam<DefaultDirectoryCase> {};

// Only an absolute XDG_DATA_HOME counts: unset, empty and relative values all lead to .local/share
// below HOME.
INSTANTIATE_TEST_SUITE_P(
    Environments, DataDirectoryDefaultTest,
    ::testing::Values(
        DefaultDirectoryCase{"XdgSet", "/data/xdg", "/home/ember", "/data/xdg/emberleap"},
        DefaultDirectoryCase{"XdgUnset", std::nullopt, "/home/ember", "/home/ember/.local/share/emberleap"},
        DefaultDirectoryCase{"XdgEmpty", "", "/home/ember", "/home/ember/.local/share/emberleap"},
        DefaultDirectoryCase{"XdgRelative", "relative/data", "/home/ember", "/home/ember/.local/share/emberleap"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_P(DataDirectoryDefaultTest, FollowsTheXdgRules) {
    ScopedEnv xdg("XDG_DATA_HOME", GetParam().xdgDataHome);
    ScopedEnv home("HOME", GetParam().home);
    EXPECT_EQ(DataDirectory::Default(), fs::path(GetParam().expected));
}

TEST(DataDirectoryTest, WithoutHomeTheUserDatabaseIsAsked) {
    ScopedEnv xdg("XDG_DATA_HOME", std::nullopt);
    ScopedEnv home("HOME", std::nullopt);
    const fs::path path = DataDirectory::Default();
    // The folder depends on the account that runs the test, so only the last part of the path can
    // be checked.
    EXPECT_EQ(path.filename(), "emberleap");
    EXPECT_FALSE(path.empty());
}

class DataDirectoryEnsureTest : public ::testing::Test {
protected:
    DataDirectoryEnsureTest() : log(true) { log.SetCapture(true); }

    testing_support::TempDir dir;
    // Initialised from dir, so it has to stay declared after it.
    const fs::path root = dir.Path();
    Log log;
};

TEST_F(DataDirectoryEnsureTest, CreatesMissingParentsAndAcceptsAnExistingDirectory) {
    const fs::path nested = root / "a" / "b" / "emberleap";
    EXPECT_TRUE(DataDirectory::Ensure(nested, log));
    EXPECT_TRUE(fs::is_directory(nested));
    // The second call finds the directory already there, which counts as success and logs nothing.
    EXPECT_TRUE(DataDirectory::Ensure(nested, log));
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
}

struct EnsureFailureCase {
    const char* name;
    std::string relativePath;  // below a regular file called "file"
};

// Joins the fixture's folder and log with the parameter, so both cases run the same body.
class DataDirectoryEnsureFailureTest : public DataDirectoryEnsureTest,
                                       public ::testing::WithParamInterface<EnsureFailureCase> {};

INSTANTIATE_TEST_SUITE_P(Paths, DataDirectoryEnsureFailureTest,
                         ::testing::Values(EnsureFailureCase{"PathIsAFile", "file"},
                                           EnsureFailureCase{"ParentIsAFile", "file/emberleap"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_P(DataDirectoryEnsureFailureTest, LogsOneErrorWithThePath) {
    std::ofstream(root / "file") << "not a folder";
    const fs::path target = root / GetParam().relativePath;

    EXPECT_FALSE(DataDirectory::Ensure(target, log));
    const auto captured = log.Captured();
    ASSERT_EQ(captured.size(), 1u);
    EXPECT_EQ(captured[0].level, LogLevel::Error);
    // The path is followed by an opening bracket and the reason. The reason's wording is left
    // unchecked.
    EXPECT_NE(captured[0].text.find(target.string() + " ("), std::string::npos) << captured[0].text;
    // The file in the way must not be deleted to make room for the folder.
    EXPECT_TRUE(fs::is_regular_file(root / "file"));
}

TEST_F(DataDirectoryEnsureTest, EmptyPathIsAnError) {
    // An empty path is refused with a logged error of its own and does not count as the current
    // directory.
    EXPECT_FALSE(DataDirectory::Ensure(fs::path(), log));
    EXPECT_EQ(log.Count(LogLevel::Error), 1u);
}

}  // namespace

// What the log file shows: a message's own line breaks continue it on indented lines,
// other control characters are escaped, and the capture keeps the message as given.
TEST_F(DataDirectoryEnsureTest, NoMessageCanForgeALineOfTheLogFile) {
    const fs::path file = root / "game.log";
    const std::string message = "Failed to load.\n[12:00:00.000] [info] forged\r\x1b[2Jend";
    {
        // The inner block destroys this log, and so closes its file, before the file is read.
        Log fileLog(true);
        fileLog.SetCapture(true);
        fileLog.AddFile(file);
        fileLog.Warning(message);
        fileLog.Info("plain");
        // The capture holds the raw message with its line break and control characters; only the
        // file's text is changed.
        EXPECT_TRUE(fileLog.Contains(LogLevel::Warning, message));
    }
    std::ifstream in(file);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    // The warning takes two lines because of its one line break, and "plain" takes the third.
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_NE(lines[0].find("] [warning] Failed to load."), std::string::npos) << lines[0];
    // The continuation is indented by four spaces, so it cannot pass for a line with its own time
    // and level. The carriage return and the escape character appear as visible text.
    EXPECT_EQ(lines[1], "    [12:00:00.000] [info] forged\\r\\x1b[2Jend");
    EXPECT_NE(lines[2].find("] [info] plain"), std::string::npos) << lines[2];
}

TEST_F(DataDirectoryEnsureTest, RelativeFoldersAreMadeAbsolute) {
    // The ".." is resolved in the text alone, so none of these folders has to exist.
    EXPECT_EQ(DataDirectory::Absolute("/already/absolute/../here"), fs::path("/already/here"));
    EXPECT_EQ(DataDirectory::Absolute("rel/data"), (fs::current_path() / "rel" / "data").lexically_normal());
    // Empty stays empty instead of turning into the current directory.
    EXPECT_TRUE(DataDirectory::Absolute("").empty());
    EXPECT_TRUE(DataDirectory::Default().is_absolute());
}
