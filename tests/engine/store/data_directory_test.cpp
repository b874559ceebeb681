#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <regex>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <unistd.h>

#include "engine/core/Guid.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/store/DataDirectory.h"
#include "tests/fixtures/FileSizeLimit.h"
#include "tests/fixtures/TestPaths.h"

namespace {

namespace fs = std::filesystem;
using engine::DataDirectory;
using engine::IsGuidText;
using engine::Log;
using engine::LogLevel;
using engine::NewGuid;
using engine::Random;

// ---------------------------------------------------------------------------------
// Random

TEST(RandomTest, SameSeedGivesTheSameSequence) {
    Random a(1234);
    Random b(1234);
    for (int i = 0; i < 100; ++i) {
        EXPECT_EQ(a.Range(0, 1000), b.Range(0, 1000));
        EXPECT_EQ(a.Value(), b.Value());
    }
}

TEST(RandomTest, SeedRestartsTheSequence) {
    Random random(5);
    std::vector<int> first;
    for (int i = 0; i < 20; ++i) first.push_back(random.Range(0, 1 << 30));
    random.Seed(5);
    for (int i = 0; i < 20; ++i) EXPECT_EQ(random.Range(0, 1 << 30), first[i]) << i;
}

TEST(RandomTest, SeedsThatDifferOnlyInTheUpperBitsGiveDifferentSequences) {
    Random low(7);
    Random high(7 + (std::uint64_t{1} << 40));
    int same = 0;
    for (int i = 0; i < 20; ++i) same += low.NextBits() == high.NextBits() ? 1 : 0;
    EXPECT_LT(same, 20);
}

struct IntRangeCase {
    int min;
    int max;
};

class RandomIntRangeTest : public ::testing::TestWithParam<IntRangeCase> {};

INSTANTIATE_TEST_SUITE_P(Ranges, RandomIntRangeTest,
                         ::testing::Values(IntRangeCase{0, 1}, IntRangeCase{-3, 3}, IntRangeCase{0, 2},
                                           IntRangeCase{INT_MIN, INT_MAX}, IntRangeCase{INT_MAX - 2, INT_MAX},
                                           IntRangeCase{INT_MIN, INT_MIN + 2}));

TEST_P(RandomIntRangeTest, StaysInsideAndNeverReturnsTheUpperBound) {
    const auto [min, max] = GetParam();
    Random random(99);
    for (int i = 0; i < 5000; ++i) {
        const int value = random.Range(min, max);
        ASSERT_GE(value, min);
        ASSERT_LT(value, max);
    }
}

TEST(RandomTest, SmallIntRangeReachesEveryValue) {
    Random random(3);
    std::set<int> seen;
    for (int i = 0; i < 1000; ++i) seen.insert(random.Range(-3, 3));
    EXPECT_EQ(seen, (std::set<int>{-3, -2, -1, 0, 1, 2}));
}

TEST(RandomTest, EmptyOrReversedIntRangeGivesTheMinimum) {
    Random random(11);
    for (const auto& [min, max] : std::vector<std::pair<int, int>>{{5, 5}, {5, 3}, {0, INT_MIN}, {INT_MAX, 0}}) {
        EXPECT_EQ(random.Range(min, max), min) << min << ", " << max;
    }
}

struct FloatRangeCase {
    float min;
    float max;
};

class RandomFloatRangeTest : public ::testing::TestWithParam<FloatRangeCase> {};

INSTANTIATE_TEST_SUITE_P(Ranges, RandomFloatRangeTest,
                         ::testing::Values(FloatRangeCase{0.4f, 1.2f}, FloatRangeCase{-1.0f, 1.0f},
                                           FloatRangeCase{-5.5f, -5.25f}, FloatRangeCase{1.2f, 0.4f},
                                           FloatRangeCase{1e-30f, 3e38f}, FloatRangeCase{2.5f, 2.5f}));

TEST_P(RandomFloatRangeTest, StaysBetweenTheBoundsInEitherOrder) {
    const auto [a, b] = GetParam();
    const float low = std::min(a, b);
    const float high = std::max(a, b);
    Random random(17);
    for (int i = 0; i < 5000; ++i) {
        const float value = random.Range(a, b);
        ASSERT_GE(value, low);
        ASSERT_LE(value, high);
    }
}

TEST(RandomTest, ValueCoversTheUnitInterval) {
    Random random(23);
    float smallest = 1.0f;
    float largest = 0.0f;
    for (int i = 0; i < 20000; ++i) {
        const float value = random.Value();
        ASSERT_GE(value, 0.0f);
        ASSERT_LE(value, 1.0f);
        smallest = std::min(smallest, value);
        largest = std::max(largest, value);
    }
    EXPECT_LT(smallest, 0.01f);
    EXPECT_GT(largest, 0.99f);
}

// ---------------------------------------------------------------------------------
// GUIDs

TEST(GuidTest, NewGuidHasTheVersion4TextForm) {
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
    for (int i = 0; i < 1000; ++i) guids.insert(NewGuid(random));
    EXPECT_EQ(guids.size(), 1000u);
}

TEST(GuidTest, SameSeedGivesTheSameGuids) {
    Random a(77);
    Random b(77);
    EXPECT_EQ(NewGuid(a), NewGuid(b));
}

TEST(GuidTest, IsGuidTextAcceptsOnlyTheLowerCaseHyphenatedForm) {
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

// ---------------------------------------------------------------------------------
// Data directory

// Sets or clears an environment variable for one test and puts it back afterwards.
class ScopedEnv {
public:
    ScopedEnv(const char* name, std::optional<std::string> value) : name_(name) {
        if (const char* old = std::getenv(name)) saved_ = old;
        if (value) {
            setenv(name, value->c_str(), 1);
        } else {
            unsetenv(name);
        }
    }
    ~ScopedEnv() {
        if (saved_) {
            setenv(name_, saved_->c_str(), 1);
        } else {
            unsetenv(name_);
        }
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    const char* name_;
    std::optional<std::string> saved_;
};

struct DefaultDirectoryCase {
    const char* name;
    std::optional<std::string> xdgDataHome;
    std::optional<std::string> home;
    std::string expected;
};

class DataDirectoryDefaultTest : public ::testing::TestWithParam<DefaultDirectoryCase> {};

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
    EXPECT_EQ(path.filename(), "emberleap");
    EXPECT_FALSE(path.empty());
}

class DataDirectoryEnsureTest : public ::testing::Test {
protected:
    DataDirectoryEnsureTest() : log(true) {
        log.SetCapture(true);
        std::string pattern = (fs::temp_directory_path() / "emberleap-datadir-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed for " + pattern);
        root = pattern;
    }
    ~DataDirectoryEnsureTest() override {
        std::error_code ignored;
        fs::remove_all(root, ignored);
    }

    fs::path root;
    Log log;
};

TEST_F(DataDirectoryEnsureTest, CreatesMissingParentsAndAcceptsAnExistingDirectory) {
    const fs::path nested = root / "a" / "b" / "emberleap";
    EXPECT_TRUE(DataDirectory::Ensure(nested, log));
    EXPECT_TRUE(fs::is_directory(nested));
    EXPECT_TRUE(DataDirectory::Ensure(nested, log));
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
}

struct EnsureFailureCase {
    const char* name;
    std::string relativePath;  // below a regular file called "file"
};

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
    EXPECT_NE(captured[0].text.find(target.string() + " ("), std::string::npos) << captured[0].text;
    EXPECT_TRUE(fs::is_regular_file(root / "file"));
}

TEST_F(DataDirectoryEnsureTest, EmptyPathIsAnError) {
    EXPECT_FALSE(DataDirectory::Ensure(fs::path(), log));
    EXPECT_EQ(log.Count(LogLevel::Error), 1u);
}

}  // namespace

// A log file that stops taking lines (here /dev/full, whose every write fails with
// "No space left on device") is named once on stderr, not once per line or second.
TEST(LogFileTest, AFileThatCannotBeWrittenIsReportedOnce) {
    testing_support::TempDir dir;
    const std::filesystem::path file = dir.Path() / "emberleap.log";
    // A log from earlier runs; the disk fills up after the next line (the limit is
    // per file, so the captured stderr is not cut).
    std::ofstream(file) << std::string(4000, '.') << '\n';
    testing::internal::CaptureStderr();
    {
        Log log;
        log.AddFile(file);
        testing_support::FileSizeLimit full(4050);
        for (int i = 0; i < 5; ++i) log.Error("line " + std::to_string(i));
        EXPECT_EQ(log.Count(LogLevel::Error), 5u);
    }
    const std::string err = testing::internal::GetCapturedStderr();
    std::size_t reports = 0;
    const std::string report = "log: cannot write " + file.string() + ": ";
    for (std::size_t at = 0; (at = err.find(report, at)) != std::string::npos; ++at) ++reports;
    EXPECT_EQ(reports, 1u) << err;
    EXPECT_NE(err.find("] [error] line 4"), std::string::npos) << "stderr still gets every line";
}

// What the log file shows: a message's own line breaks continue it on indented lines,
// other control characters are escaped, and the capture keeps the message as given.
TEST_F(DataDirectoryEnsureTest, NoMessageCanForgeALineOfTheLogFile) {
    const fs::path file = root / "game.log";
    const std::string message = "Failed to load.\n[12:00:00.000] [info] forged\r\x1b[2Jend";
    {
        Log fileLog(true);
        fileLog.SetCapture(true);
        fileLog.AddFile(file);
        fileLog.Warning(message);
        fileLog.Info("plain");
        EXPECT_TRUE(fileLog.Contains(LogLevel::Warning, message));
    }
    std::ifstream in(file);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_NE(lines[0].find("] [warning] Failed to load."), std::string::npos) << lines[0];
    EXPECT_EQ(lines[1], "    [12:00:00.000] [info] forged\\r\\x1b[2Jend");
    EXPECT_NE(lines[2].find("] [info] plain"), std::string::npos) << lines[2];
}

TEST(LogEscapeTest, ControlCharactersBecomeEscapesAndEscapingTwiceChangesNothing) {
    struct Case {
        std::string outside;
        std::string shown;
    };
    const Case cases[] = {
        {"plain text, ünïcode and a \\ backslash", "plain text, ünïcode and a \\ backslash"},
        {"a\nb\rc\td", "a\\nb\\rc\\td"},
        {std::string("nul\0here", 8), "nul\\x00here"},
        {"esc\x1b[31m del\x7f", "esc\\x1b[31m del\\x7f"},
        {"next line \xc2\x85 csi \xc2\x9b", "next line \\u0085 csi \\u009b"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Log::Escape(c.outside), c.shown);
        EXPECT_EQ(Log::Escape(Log::Escape(c.outside)), c.shown);
    }
}

TEST_F(DataDirectoryEnsureTest, RelativeFoldersAreMadeAbsolute) {
    EXPECT_EQ(DataDirectory::Absolute("/already/absolute/../here"), fs::path("/already/here"));
    EXPECT_EQ(DataDirectory::Absolute("rel/data"), (fs::current_path() / "rel" / "data").lexically_normal());
    EXPECT_TRUE(DataDirectory::Absolute("").empty());
    EXPECT_TRUE(DataDirectory::Default().is_absolute());
}
