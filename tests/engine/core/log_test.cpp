#include <cstddef>
#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "tests/fixtures/FileSizeLimit.h"
#include "tests/fixtures/TestPaths.h"

namespace {

using engine::Log;
using engine::LogLevel;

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
