// The game's own files in the data directory: the names no save may take, and what
// clearing all data removes.
#include "game/persistence/GameFiles.h"

#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "tests/fixtures/TestPaths.h"

namespace {

namespace fs = std::filesystem;
using game::GameFiles;

// A name is the game's own if it is a known file name or such a name followed by a recognised
// suffix, like -wal, .tmp or .corrupt-3. The refused rows are near misses: settings.dbx and
// best_times.jsonl merely begin with an own name, my-config.json merely ends with one, and
// best_runs.txt lacks the underscore that the best_run_ files have.
TEST(GameFilesTest, OwnNamesCoverTheFilesKeptBesideThemAndNothingElse) {
    struct Row {
        const char* name;
        bool own;
    };
    for (const Row& row : std::initializer_list<Row>{{"settings.db", true},
                                                     {"settings.db-wal", true},
                                                     {"settings.db-shm", true},
                                                     {"settings.db.corrupt-3", true},
                                                     {"config.json.tmp", true},
                                                     {"emberleap.log.1", true},
                                                     {"gamecontrollerdb.txt", true},
                                                     {"best_times.json", true},
                                                     {"adverts.json", true},
                                                     {"adverts.json.corrupt-1", true},
                                                     {"best_run_Level1.txt", true},
                                                     {"best_run_Level2.txt.tmp", true},
                                                     {"best_runs.txt", false},
                                                     {"settings.dbx", false},
                                                     {"best_times.jsonl", false},
                                                     {"settings", false},
                                                     {"data.game", false},
                                                     {"my-config.json", false}}) {
        EXPECT_EQ(GameFiles::IsOwnName(row.name), row.own) << row.name;
    }
}

TEST(GameFilesTest, ClearingRecordsRemovesThemAndLeavesTheRestOfTheFolder) {
    testing_support::TempDir dir;
    // Each stream is a temporary that closes at the end of its statement, so the files are
    // complete on disk before clearing starts. The set mixes records, their leftover .tmp files
    // and files that have to stay.
    for (const char* name : {"best_times.json", "best_times.json.tmp", "best_times.json.corrupt-1", "settings.db",
                             "config.json", "adverts.json", "best_run_Level1.txt", "best_run_Level2.txt.tmp"})
        std::ofstream(dir.Path() / name) << "x";
    engine::Log log(true);
    log.SetCapture(true);
    EXPECT_TRUE(GameFiles::ClearRecords(dir.Path(), log));
    for (const char* name : {"best_times.json", "best_times.json.tmp", "best_run_Level1.txt", "best_run_Level2.txt.tmp"})
        EXPECT_FALSE(fs::exists(dir.Path() / name)) << name;
    // A damaged copy set aside for recovery, the store (emptied by its own owner), the
    // desktop settings and the advert service's cooldowns stay.
    for (const char* name : {"best_times.json.corrupt-1", "settings.db", "config.json", "adverts.json"})
        EXPECT_TRUE(fs::exists(dir.Path() / name)) << name;
    // A second pass over the same folder finds no records and must still succeed, which makes
    // clearing repeatable. The log check after it covers both passes.
    EXPECT_TRUE(GameFiles::ClearRecords(dir.Path(), log)) << "nothing left to remove is no failure";
    EXPECT_TRUE(log.Captured().empty());
}

// The inner folder keeps best_times.json from being empty; std::filesystem::remove would delete an
// empty folder but fails on one with content. That gives a removal failure without relying on file
// permissions.
TEST(GameFilesTest, ARecordThatCannotBeRemovedIsReportedWithItsPath) {
    testing_support::TempDir dir;
    // A folder by the record's name is not removed by a file removal.
    fs::create_directories(dir.Path() / "best_times.json" / "inside");
    engine::Log log(true);
    log.SetCapture(true);
    EXPECT_FALSE(GameFiles::ClearRecords(dir.Path(), log));
    // Stops the test here if the count is wrong, because the next check indexes the first entry.
    ASSERT_EQ(log.Captured().size(), 1u);
    // rfind with position 0 matches only at the very start, so this is a "starts with" check.
    // Whatever follows the path in the message is left open.
    EXPECT_EQ(log.Captured()[0].text.rfind("Clear data: cannot remove " + (dir.Path() / "best_times.json").string(), 0),
              0u)
        << log.Captured()[0].text;
}

}  // namespace
