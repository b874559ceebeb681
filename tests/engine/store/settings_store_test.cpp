/*
 * Checks that the settings store keeps integers and texts under exact keys, in memory as well as
 * in an SQLite file, and that trouble with the file does not stop the game. The semantics tests
 * run the same bodies on both kinds of store. The file tests close a store before they open the
 * next, because a second one on the same file finds it locked and falls back to memory. Later
 * groups prepare damaged files, unusable or read-only places, failing writes and a killed process,
 * then compare the values, the file's bytes and the captured log lines. Child processes are used
 * where a test needs another user or a sudden death.
 */
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/core/Log.h"
#include "engine/store/SettingsStore.h"
#include "tests/fixtures/FileSizeLimit.h"
#include "tests/fixtures/TestPaths.h"

namespace {

namespace fs = std::filesystem;
using engine::Log;
using engine::LogLevel;
using engine::SettingsStore;
using testing_support::TempDir;

// A missing file reads as an empty string, so tests that depend on the content check its size or
// emptiness first.
std::string ReadBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteBytes(const fs::path& file, const std::string& bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    // The length is passed explicitly, so zero bytes in the text are written too.
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

fs::path WithSuffix(const fs::path& file, const std::string& suffix) {
    fs::path result = file;
    result += suffix;
    return result;
}

// Runs SQL straight on a settings file, to set up files the game itself never writes.
void ExecSql(const fs::path& file, const std::string& sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    char* message = nullptr;
    const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message);
    // The message belongs to SQLite and is freed on the next line, so it is copied first. It stays
    // null when nothing went wrong.
    const std::string text = message != nullptr ? message : "";
    sqlite3_free(message);
    sqlite3_close(db);
    // Checked last, so the connection is closed and the file released even when the SQL failed.
    ASSERT_EQ(rc, SQLITE_OK) << text;
}

// Picks the lines of one level in the order they were logged, so tests can index them and read
// their text.
std::vector<std::string> CapturedAt(const Log& log, LogLevel level) {
    std::vector<std::string> lines;
    for (const auto& line : log.Captured())
        if (line.level == level) lines.push_back(line.text);
    return lines;
}

// Gives each test its own folder and a capturing log. Fixtures that hold a store as a member
// derive from this one, so the store is destroyed first and can still log while it closes.
class StoreTest : public ::testing::Test {
protected:
    StoreTest() : log(true) { log.SetCapture(true); }

    fs::path File() const { return dir.Path() / "settings.db"; }
    std::unique_ptr<SettingsStore> OpenStore() { return SettingsStore::Open(File(), log); }
    std::vector<std::string> Errors() const { return CapturedAt(log, LogLevel::Error); }

    TempDir dir;
    Log log;
};

// ---------------------------------------------------------------------------------
// The same semantics, whether the store is backed by a file or lives in memory.

enum class Backing { File, Memory };

// The parameter decides only which kind of store is created; the tests cannot tell them apart.
class SettingsSemanticsTest : public StoreTest, public ::testing::WithParamInterface<Backing> {
protected:
    void SetUp() override {
        store = GetParam() == Backing::File ? OpenStore() : SettingsStore::InMemory(log);
        // Without this check a file store that had fallen back to memory would pass the tests and
        // hide that the file was never used.
        ASSERT_EQ(store->IsPersistent(), GetParam() == Backing::File);
    }
    // Runs after each of these tests, so wrong types, missing keys and repeated deletes also have
    // to pass without a warning or an error.
    void TearDown() override {
        EXPECT_FALSE(store->LastWriteFailed());
        EXPECT_EQ(log.Count(LogLevel::Error), 0u);
        EXPECT_EQ(log.Count(LogLevel::Warning), 0u);
    }

    std::unique_ptr<SettingsStore> store;
};

INSTANTIATE_TEST_SUITE_P(Backings, SettingsSemanticsTest, ::testing::Values(Backing::File, Backing::Memory),
                         [](const auto& info) { return info.param == Backing::File ? "File" : "Memory"; });

TEST_P(SettingsSemanticsTest, IntegersRoundTrip) {
    for (int value : {0, 1, -1, 300, INT_MIN, INT_MAX}) {
        store->SetInt("global_coin", value);
        // The default 12345 is none of the values written, so a lost entry cannot look like a
        // right answer.
        EXPECT_EQ(store->GetInt("global_coin", 12345), value);
    }
}

TEST_P(SettingsSemanticsTest, StringsRoundTrip) {
    // The text with a zero byte needs its length of 12 (6 + 1 + 5), since a plain literal would
    // end at "before". All values go to one key, so each also overwrites the one before, from
    // empty up to 100000 characters.
    const std::vector<std::string> values = {
        "",
        "Level3",
        R"({"x":12.5,"y":-3.25,"z":0.0})",
        "नमस्ते दुनिया",
        std::string("before\0after", 12),
        std::string(100000, 'q'),
    };
    for (const std::string& value : values) {
        store->SetString("global_currentposition", value);
        EXPECT_EQ(store->GetString("global_currentposition", "default"), value);
    }
}

TEST_P(SettingsSemanticsTest, MissingKeysGiveTheDefaults) {
    EXPECT_FALSE(store->HasKey("global_lives"));
    EXPECT_EQ(store->GetInt("global_lives", 3), 3);
    EXPECT_EQ(store->GetInt("global_lives"), 0);
    EXPECT_EQ(store->GetString("global_skin_name", "none"), "none");
    EXPECT_EQ(store->GetString("global_skin_name"), "");
    // Asking for a default must not create the entry.
    EXPECT_FALSE(store->HasKey("global_lives"));
}

TEST_P(SettingsSemanticsTest, IntAndStringUnderOneKeyAreOneEntry) {
    store->SetInt("shared", 5);
    // Reading an entry as the other type gives the caller's default, with no conversion.
    EXPECT_EQ(store->GetString("shared", "text default"), "text default");

    store->SetString("shared", "five");
    EXPECT_TRUE(store->HasKey("shared"));
    // The text replaced the integer 5, so asking for an integer no longer finds it.
    EXPECT_EQ(store->GetInt("shared", -1), -1);
    EXPECT_EQ(store->GetString("shared"), "five");

    store->SetInt("shared", 7);
    EXPECT_EQ(store->GetInt("shared", -1), 7);
    EXPECT_EQ(store->GetString("shared", "text default"), "text default");

    store->DeleteKey("shared");
    EXPECT_FALSE(store->HasKey("shared"));
    EXPECT_EQ(store->GetInt("shared", -1), -1);
}

TEST_P(SettingsSemanticsTest, KeysMatchExactly) {
    // These are pairs that a loose comparison would merge: by prefix, by letter case, by trimming,
    // or by stopping at the zero byte, where "nul\0key" would equal "nul".
    const std::vector<std::string> keys = {"character1", "character10", "Character1", "", " ",
                                           std::string("nul\0key", 7), "nul"};
    // All keys are written before any is read. If two were merged, the later would overwrite the
    // earlier: "nul\0key" holds 105 and "nul" holds 106.
    for (std::size_t i = 0; i < keys.size(); ++i) store->SetInt(keys[i], static_cast<int>(i) + 100);
    for (std::size_t i = 0; i < keys.size(); ++i) {
        EXPECT_TRUE(store->HasKey(keys[i])) << i;
        EXPECT_EQ(store->GetInt(keys[i], -1), static_cast<int>(i) + 100) << i;
    }
    EXPECT_FALSE(store->HasKey("character"));
}

TEST_P(SettingsSemanticsTest, DeleteKeyRemovesOnlyThatKey) {
    store->SetInt("a", 1);
    store->SetString("b", "two");
    store->DeleteKey("a");
    // Deleting a key that was never set does nothing.
    store->DeleteKey("never-set");
    EXPECT_FALSE(store->HasKey("a"));
    EXPECT_EQ(store->GetInt("a", 42), 42);
    EXPECT_EQ(store->GetString("b"), "two");
}

TEST_P(SettingsSemanticsTest, DeleteAllEmptiesTheStoreAndItStaysUsable) {
    store->SetInt("global_coin", 0);
    store->SetString("global_currentposition", "{}");
    store->SetInt("2f1d7c0e-6a4b-4c11-9e3a-5b7f2d8c9a01", 1);
    store->DeleteAll();
    EXPECT_FALSE(store->HasKey("global_coin"));
    EXPECT_FALSE(store->HasKey("global_currentposition"));
    EXPECT_FALSE(store->HasKey("2f1d7c0e-6a4b-4c11-9e3a-5b7f2d8c9a01"));
    // A coin count stored as 0 is gone, so the default 300 applies again. A leftover 0 would show
    // here.
    EXPECT_EQ(store->GetInt("global_coin", 300), 300);

    store->SetInt("global_coin", 300);
    EXPECT_EQ(store->GetInt("global_coin"), 300);
    store->DeleteAll();
    // Emptying a store that is already empty is allowed.
    store->DeleteAll();
    EXPECT_FALSE(store->HasKey("global_coin"));
}

TEST_P(SettingsSemanticsTest, FlushKeepsEverything) {
    store->SetInt("global_lives", 2);
    store->Flush();
    store->SetInt("global_lives", 1);
    // The second Flush has a newer value for a key that was flushed before, and the newer one must
    // win.
    store->Flush();
    EXPECT_EQ(store->GetInt("global_lives"), 1);
}

// ---------------------------------------------------------------------------------
// The file.

using SettingsFileTest = StoreTest;

TEST_F(SettingsFileTest, EverythingSurvivesAReopen) {
    {
        // The store lives in this inner block, so it is closed before the same file is opened
        // again.
        auto store = OpenStore();
        EXPECT_EQ(store->File(), File());
        store->SetInt("global_coin", 0);
        store->SetInt("global_lives", INT_MIN);
        store->SetString("global_currentposition", R"({"x":1.0,"y":2.0,"z":0.0})");
        // The entry changes type before the close, in both directions for the two keys, so the
        // file must hold only the last type and value.
        store->SetString("was_int", "now text");
        store->SetInt("was_int", 9);
        store->SetInt("was_text", 9);
        store->SetString("was_text", "");
        store->SetInt("deleted", 1);
        store->DeleteKey("deleted");
        store->SetString(std::string("nul\0key", 7), std::string("a\0b", 3));
    }
    auto store = OpenStore();
    // 0 is a stored value and must not be taken for a missing one, which would give 300.
    EXPECT_EQ(store->GetInt("global_coin", 300), 0);
    EXPECT_EQ(store->GetInt("global_lives", 3), INT_MIN);
    EXPECT_EQ(store->GetString("global_currentposition"), R"({"x":1.0,"y":2.0,"z":0.0})");
    EXPECT_EQ(store->GetInt("was_int", -1), 9);
    EXPECT_EQ(store->GetString("was_int", "default"), "default");
    EXPECT_TRUE(store->HasKey("was_text"));
    // An empty text is still an entry, so the default is not used.
    EXPECT_EQ(store->GetString("was_text", "default"), "");
    EXPECT_EQ(store->GetInt("was_text", -1), -1);
    EXPECT_FALSE(store->HasKey("deleted"));
    // Key and value both contain a zero byte, so the file must keep them by length.
    EXPECT_EQ(store->GetString(std::string("nul\0key", 7)), std::string("a\0b", 3));
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
}

TEST_F(SettingsFileTest, DeleteAllSurvivesAReopen) {
    {
        auto store = OpenStore();
        store->SetInt("global_coin", 50);
        store->SetInt("character2", 1);
        store->DeleteAll();
        // Written after DeleteAll, so the order has to hold in the file as well: the first two
        // entries are gone and this one stays.
        store->SetInt("global_lives", 3);
    }
    auto store = OpenStore();
    EXPECT_FALSE(store->HasKey("global_coin"));
    EXPECT_FALSE(store->HasKey("character2"));
    EXPECT_EQ(store->GetInt("global_lives"), 3);
}

TEST_F(SettingsFileTest, FileIsInWalModeAndFlushEmptiesTheWal) {
    auto store = OpenStore();
    // Fifty separate writes, so the WAL is certain to have content before the flush.
    for (int i = 0; i < 50; ++i) store->SetInt("coin" + std::to_string(i), 1);
    const fs::path wal = WithSuffix(File(), "-wal");
    ASSERT_TRUE(fs::exists(wal));
    EXPECT_GT(fs::file_size(wal), 0u);

    store->Flush();
    EXPECT_FALSE(store->LastWriteFailed());
    // The WAL file remains but is cut to zero length, because its content has moved into the main
    // file.
    EXPECT_EQ(fs::file_size(wal), 0u);
    // Bytes 18 and 19 of the header are 2 in a WAL-mode database.
    const std::string header = ReadBytes(File()).substr(0, 20);
    ASSERT_EQ(header.size(), 20u);
    // The SQLite signature is 16 bytes with a final zero byte, so the length is given.
    EXPECT_EQ(header.substr(0, 16), std::string("SQLite format 3\0", 16));
    EXPECT_EQ(header[18], 2);
    EXPECT_EQ(header[19], 2);
    // Releases the file; otherwise the reopened store would find it locked.
    store.reset();

    auto reopened = OpenStore();
    EXPECT_EQ(reopened->GetInt("coin49"), 1);
}

TEST_F(SettingsFileTest, SecondStoreOnTheSameFileRunsInMemory) {
    auto first = OpenStore();
    first->SetInt("global_coin", 10);

    auto second = OpenStore();
    // The first store holds the file, so the second one lives in memory. It starts from the saved
    // values but writes nothing back.
    EXPECT_FALSE(second->IsPersistent());
    const auto errors = Errors();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find(File().string()), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find("locked"), std::string::npos) << errors[0];
    EXPECT_EQ(second->GetInt("global_coin"), 10) << "the player's values count for the second game too";
    second->SetInt("global_coin", 99);

    first->SetInt("global_lives", 2);
    // The second store's presence must not disturb the writes of the first.
    EXPECT_FALSE(first->LastWriteFailed());
    first.reset();
    second.reset();

    auto reopened = OpenStore();
    EXPECT_TRUE(reopened->IsPersistent());
    // The second store's 99 was lost with it, and the first store's 10 is what the file holds.
    EXPECT_EQ(reopened->GetInt("global_coin"), 10);
    EXPECT_EQ(reopened->GetInt("global_lives"), 2);
}

TEST_F(SettingsFileTest, EntriesOfOtherTypesAreSkippedWithAWarning) {
    // The store is a temporary and closes at the end of this statement, which leaves the file free
    // for the SQL that follows.
    OpenStore()->SetInt("good", 1);
    // None of the three fits an entry: 2.5 is no integer, 4294967296 is 2^32 and too large for 32
    // bits, and a blob is no text.
    ExecSql(File(),
            "INSERT INTO settings VALUES ('real', 2.5), ('huge', 4294967296), ('blob', x'00ff');");

    auto store = OpenStore();
    EXPECT_EQ(store->GetInt("good"), 1);
    for (const char* key : {"real", "huge", "blob"}) {
        EXPECT_FALSE(store->HasKey(key)) << key;
        EXPECT_EQ(store->GetInt(key, -1), -1) << key;
        // The whole message is compared, and exactly one per key is expected.
        EXPECT_EQ(log.CountOf(LogLevel::Warning, "settings store: " + File().string() + ": ignoring the entry \"" +
                                                     key + "\" (its value is neither a 32-bit integer nor a text)"),
                  1u)
            << key;
    }
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);

    // A skipped entry still sits in the file. Setting its key replaces it, and deleting its key
    // removes it, although HasKey said it was not there.
    store->SetInt("real", 3);
    store->DeleteKey("huge");
    store.reset();
    // Drops the warnings of the first open, so the count below covers only the reopening.
    log.ClearCaptured();
    auto reopened = OpenStore();
    EXPECT_EQ(reopened->GetInt("real"), 3);
    EXPECT_FALSE(reopened->HasKey("huge"));
    EXPECT_EQ(CapturedAt(log, LogLevel::Warning).size(), 1u);  // only "blob" is left
}

TEST_F(SettingsFileTest, FileOfANewerFormatIsLeftAlone) {
    OpenStore()->SetInt("global_coin", 77);
    // A number above the one the store knows marks the file as coming from a later format.
    ExecSql(File(), "PRAGMA user_version = 2;");
    // Taken after the change of version, so the later comparison shows what the store itself did
    // to the file.
    const std::string before = ReadBytes(File());

    auto store = OpenStore();
    EXPECT_FALSE(store->IsPersistent());
    const auto errors = Errors();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find(File().string()), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find("newer version"), std::string::npos) << errors[0];
    EXPECT_FALSE(store->HasKey("global_coin")) << "a newer format is not read";
    store->SetInt("global_coin", 1);
    // Closed before the bytes are compared, so that anything written on closing would be noticed
    // too.
    store.reset();

    EXPECT_EQ(ReadBytes(File()), before);
    // A newer file is not a damaged one and must not be moved aside.
    EXPECT_FALSE(fs::exists(WithSuffix(File(), ".corrupt-1")));
}

// ---------------------------------------------------------------------------------
// A settings file that cannot be read is kept aside and replaced.

struct BadFileCase {
    const char* name;
    // Creates the bad file at the given path; the test then keeps its bytes for comparison.
    std::function<void(const fs::path&)> make;
};

std::string RandomBytes(std::size_t count) {
    // The fixed seed gives the same bytes on every run, so a failure can be repeated.
    std::mt19937 generator(7);
    std::string bytes(count, '\0');
    for (char& c : bytes) c = static_cast<char>(generator());
    return bytes;
}

// The cases go from files that are no database at all to one with a good first page and ruined
// table pages. The last is a sound database whose settings table has other columns.
const BadFileCase kBadFiles[] = {
    {"Text", [](const fs::path& file) { WriteBytes(file, "global_coin=300\nglobal_lives=3\n"); }},
    {"RandomBytes", [](const fs::path& file) { WriteBytes(file, RandomBytes(8192)); }},
    {"Zeros", [](const fs::path& file) { WriteBytes(file, std::string(8192, '\0')); }},
    {"DamagedPages",
     [](const fs::path& file) {
         // The function gets only a path, so it brings its own log, and the fixture's error count
         // starts at zero.
         Log quiet(true);
         {
             auto store = SettingsStore::Open(file, quiet);
             // 200 texts of 100 characters are about 20000 bytes, enough to fill more than the
             // three pages of 4096 bytes that are required below.
             for (int i = 0; i < 200; ++i) store->SetString("key" + std::to_string(i), std::string(100, 'v'));
         }
         std::string bytes = ReadBytes(file);
         ASSERT_GT(bytes.size(), 3 * 4096u);
         // Everything after the schema page: the table's own pages.
         const std::string noise = RandomBytes(bytes.size() - 4096);
         // The noise is as long as the part it replaces, so the file's size and first page still
         // look right and the damage shows only when the table is read.
         bytes.replace(4096, noise.size(), noise);
         WriteBytes(file, bytes);
     }},
    {"OtherDatabase",
     [](const fs::path& file) { ExecSql(file, "CREATE TABLE settings (name TEXT, level INTEGER);"); }},
};

class BadSettingsFileTest : public StoreTest, public ::testing::WithParamInterface<BadFileCase> {};

INSTANTIATE_TEST_SUITE_P(Files, BadSettingsFileTest, ::testing::ValuesIn(kBadFiles),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_P(BadSettingsFileTest, IsReportedOnceMovedAsideAndReplacedByAFreshStore) {
    GetParam().make(File());
    // Taken before the store opens the file, to prove that the copy kept aside is the same byte
    // for byte.
    const std::string original = ReadBytes(File());
    ASSERT_FALSE(original.empty());

    auto store = OpenStore();
    const fs::path aside = WithSuffix(File(), ".corrupt-1");
    const auto errors = Errors();
    // One bad file gives one error, which names both the file and where it went.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find(File().string() + " is unreadable ("), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find("moved it to " + aside.string()), std::string::npos) << errors[0];
    EXPECT_EQ(ReadBytes(aside), original);

    EXPECT_TRUE(store->IsPersistent());
    // key1 comes from the damaged database and global_coin from the text file; neither may be
    // carried over.
    EXPECT_FALSE(store->HasKey("key1"));
    EXPECT_FALSE(store->HasKey("global_coin"));
    store->SetInt("global_coin", 300);
    EXPECT_FALSE(store->LastWriteFailed());
    store.reset();

    auto reopened = OpenStore();
    EXPECT_EQ(reopened->GetInt("global_coin"), 300);
    // Still the one error from the first opening: the replacement is a sound file and opens
    // without complaint.
    EXPECT_EQ(log.Count(LogLevel::Error), 1u);
    EXPECT_EQ(ReadBytes(aside), original);
}

TEST_F(SettingsFileTest, EveryBadFileGetsItsOwnCopy) {
    WriteBytes(File(), "first bad file, long enough to be more than a header");
    // Opening moves the bad file aside and makes a fresh one; reset closes it at once, so the path
    // can be overwritten with the next bad file.
    OpenStore().reset();
    WriteBytes(File(), "second bad file, long enough to be more than a header");
    OpenStore().reset();

    EXPECT_EQ(ReadBytes(WithSuffix(File(), ".corrupt-1")), "first bad file, long enough to be more than a header");
    // The second copy takes the next number, so the first is not overwritten.
    EXPECT_EQ(ReadBytes(WithSuffix(File(), ".corrupt-2")), "second bad file, long enough to be more than a header");
    EXPECT_EQ(log.Count(LogLevel::Error), 2u);
    EXPECT_NE(Errors()[1].find(".corrupt-2"), std::string::npos);
}

TEST_F(SettingsFileTest, BadFileTakesItsWalAlong) {
    WriteBytes(File(), RandomBytes(4096));
    WriteBytes(WithSuffix(File(), "-wal"), "the WAL of a file that is no database");

    auto store = OpenStore();
    EXPECT_EQ(log.Count(LogLevel::Error), 1u);
    // Left at its old name, this WAL would lie beside the new database, where SQLite looks for
    // that database's own.
    EXPECT_EQ(ReadBytes(WithSuffix(File(), ".corrupt-1-wal")), "the WAL of a file that is no database");
    store->SetInt("fresh", 1);
    store.reset();
    // The fresh file works after a reopen, so nothing of the old WAL got into it.
    EXPECT_EQ(OpenStore()->GetInt("fresh"), 1);
}

// ---------------------------------------------------------------------------------
// A location that cannot be used: the game runs on an in-memory store.

struct UnusableLocationCase {
    const char* name;
    // May create what is in the way, then returns the path, so that each case can choose a
    // different place.
    std::function<fs::path(const fs::path& dir)> make;  // returns the settings file to open
};

// Three ways in which the file cannot be opened: a parent that is a file, a parent that does not
// exist, and a folder at the file's own name.
const UnusableLocationCase kUnusableLocations[] = {
    {"ParentIsARegularFile",
     [](const fs::path& dir) {
         WriteBytes(dir / "not-a-folder", "x");
         return dir / "not-a-folder" / "settings.db";
     }},
    {"MissingDirectory", [](const fs::path& dir) { return dir / "missing" / "settings.db"; }},
    {"FileIsADirectory",
     [](const fs::path& dir) {
         fs::create_directory(dir / "settings.db");
         return dir / "settings.db";
     }},
};

class UnusableLocationTest : public StoreTest, public ::testing::WithParamInterface<UnusableLocationCase> {};

INSTANTIATE_TEST_SUITE_P(Locations, UnusableLocationTest, ::testing::ValuesIn(kUnusableLocations),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_P(UnusableLocationTest, IsReportedOnceAndTheStoreRunsInMemory) {
    const fs::path file = GetParam().make(dir.Path());
    auto store = SettingsStore::Open(file, log);

    EXPECT_FALSE(store->IsPersistent());
    const auto errors = Errors();
    ASSERT_EQ(errors.size(), 1u);
    // The opening bracket starts the reason, which differs from case to case and is not compared
    // here.
    EXPECT_NE(errors[0].find("cannot open " + file.string() + " ("), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find("memory"), std::string::npos) << errors[0];

    store->SetInt("global_coin", 5);
    store->SetString("global_currentposition", "{}");
    store->Flush();
    EXPECT_EQ(store->GetInt("global_coin"), 5);
    // A store in memory has no file to fail on, so writes and flushes count as successful.
    EXPECT_FALSE(store->LastWriteFailed());
    EXPECT_EQ(log.Count(LogLevel::Error), 1u);
    // Nothing readable was found, so there is nothing to keep aside.
    EXPECT_FALSE(fs::exists(WithSuffix(file, ".corrupt-1")));
}

TEST_F(SettingsFileTest, UnusableLocationNamesTheSystemsReason) {
    WriteBytes(dir.Path() / "not-a-folder", "x");
    SettingsStore::Open(dir.Path() / "not-a-folder" / "settings.db", log);
    ASSERT_EQ(log.Count(LogLevel::Error), 1u);
    // The bracket must hold the operating system's reason rather than only a general failure to
    // open.
    EXPECT_NE(Errors()[0].find("Not a directory"), std::string::npos) << Errors()[0];
}

// Root ignores permission bits, so the check runs in a child that drops to an
// unprivileged user first. Returns 0 when every expectation held, else which failed.
int RunUnprivileged(const std::function<int()>& check) {
    const pid_t child = fork();
    if (child == 0) {
        // The group goes first, because after giving up root the process may no longer change it.
        // When the tests do not run as root, this step is skipped.
        if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(100);
        // _exit ends the child without running the parent's cleanup, such as removing the
        // temporary folder or reporting test results. Objects local to the check are still
        // destroyed when it returns.
        _exit(check());
    }
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child) return 101;
    // An exit code is passed through. 100 means the user could not be changed, 101 that fork or
    // wait failed and 102 that a signal ended the child; the check's own codes are 1 to 6, so they
    // do not collide.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 102;
}

// `savedCoin` is the value the file holds, or -1 when there is no file to read.
int ExpectMemoryFallback(const fs::path& file, const std::string& reason, int savedCoin) {
    // Expectations that fail in a child do not reach the parent's test result, so this function
    // uses a log of its own and returns a number for each kind of failure.
    Log childLog(true);
    childLog.SetCapture(true);
    auto store = SettingsStore::Open(file, childLog);
    if (store->IsPersistent()) return 1;
    // The default is -1, so the same comparison covers a file that holds a value and a place
    // without a file.
    if (store->GetInt("global_coin", -1) != savedCoin) return 6;
    const auto errors = CapturedAt(childLog, LogLevel::Error);
    if (errors.size() != 1) return 2;
    const bool namesFile = errors[0].find("cannot open " + file.string()) != std::string::npos;
    const bool namesReason = errors[0].find(reason) != std::string::npos;
    if (!namesFile || !namesReason) {
        // The exit code cannot carry the text, so the unexpected line goes to stderr, which the
        // child shares with the parent.
        std::fprintf(stderr, "unexpected error line: %s\n", errors[0].c_str());
        return namesFile ? 4 : 3;
    }
    store->SetInt("global_coin", 1);
    // The fallback store has to take new values and must not report them as failed writes.
    if (store->GetInt("global_coin") != 1 || store->LastWriteFailed()) return 5;
    return 0;
}

struct ReadOnlyCase {
    const char* name;
    // When false, no file is made and fileMode has no effect.
    bool fileExists;
    fs::perms fileMode;
    const char* reason;
};

// In the last case the file itself is writable, but SQLite also has to create its WAL beside it,
// and the folder forbids that.
const ReadOnlyCase kReadOnlyCases[] = {
    {"DirectoryWithoutAFile", false, fs::perms::none, "Permission denied"},
    {"ReadOnlyFile", true, fs::perms(0444), "can only be read"},
    {"WritableFileInAReadOnlyDirectory", true, fs::perms(0666), "Permission denied"},
};

class ReadOnlyLocationTest : public StoreTest, public ::testing::WithParamInterface<ReadOnlyCase> {};

INSTANTIATE_TEST_SUITE_P(Locations, ReadOnlyLocationTest, ::testing::ValuesIn(kReadOnlyCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_P(ReadOnlyLocationTest, RunsInMemoryAndLeavesTheFileAsItWas) {
    const fs::path readOnly = dir.Path() / "read-only";
    const fs::path file = readOnly / "settings.db";
    fs::create_directory(readOnly);
    if (GetParam().fileExists) {
        // Written while the folder still allows it, and closed at the end of the statement, before
        // the permissions change.
        SettingsStore::Open(file, log)->SetInt("global_coin", 120);
        fs::permissions(file, GetParam().fileMode);
    }
    const std::string before = GetParam().fileExists ? ReadBytes(file) : "";
    // The child may run as another user and has to pass through the temporary folder to reach the
    // one below.
    fs::permissions(dir.Path(), fs::perms(0755));
    // Read and enter, but not create. This comes after the file is made, since the setup needs
    // write access itself.
    fs::permissions(readOnly, fs::perms(0555));

    const int savedCoin = GetParam().fileExists ? 120 : -1;
    // 0 means that every check in the child held; any other number names the one that failed.
    EXPECT_EQ(RunUnprivileged([&] { return ExpectMemoryFallback(file, GetParam().reason, savedCoin); }), 0);

    // Gives write access back, so the temporary folder can be cleaned up.
    fs::permissions(readOnly, fs::perms(0755));
    EXPECT_EQ(fs::exists(file), GetParam().fileExists);
    // The attempt to open must not leave a WAL beside the file.
    EXPECT_FALSE(fs::exists(WithSuffix(file, "-wal")));
    if (GetParam().fileExists) {
        EXPECT_EQ(ReadBytes(file), before);
        EXPECT_EQ(SettingsStore::Open(file, log)->GetInt("global_coin"), 120);
    }
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
}

// ---------------------------------------------------------------------------------
// Writes that fail: the file-size limit makes the kernel refuse to grow the WAL, as a
// full disk would.

using testing_support::FileSizeLimit;

class WriteFailureTest : public StoreTest {
protected:
    void SetUp() override {
        store = OpenStore();
        // These two writes succeed, so the WAL exists and holds data. Tests compare with these
        // values to see what an interrupted change did.
        store->SetInt("before", 1);
        store->SetInt("kept", 10);
        ASSERT_FALSE(store->LastWriteFailed());
    }
    // Used as the limit, the present size leaves no room to append, so the next write that has to
    // extend the WAL fails.
    rlim_t WalSize() const { return static_cast<rlim_t>(fs::file_size(WithSuffix(File(), "-wal"))); }

    std::unique_ptr<SettingsStore> store;
};

TEST_F(WriteFailureTest, IsReportedOnceAndTheChangesAreSavedWhenWritingWorksAgain) {
    {
        // The limit holds for this block only; the writes after it succeed again.
        FileSizeLimit full(WalSize());
        store->SetInt("during", 2);
        EXPECT_TRUE(store->LastWriteFailed());
        store->SetString("text", "abc");
        store->DeleteKey("before");
        // The same key changes twice while writing fails, so only the last value, 3, may reach the
        // file.
        store->SetInt("during", 3);
        store->Flush();
        EXPECT_TRUE(store->LastWriteFailed());

        const auto errors = Errors();
        // Four changes and a flush all met the limit, but only the first failure is logged, so the
        // log does not fill up.
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find("cannot write " + File().string() + " ("), std::string::npos) << errors[0];
        EXPECT_NE(errors[0].find("File too large"), std::string::npos) << errors[0];
        // The running game still sees what it wrote.
        EXPECT_EQ(store->GetInt("during"), 3);
        EXPECT_EQ(store->GetString("text"), "abc");
        EXPECT_FALSE(store->HasKey("before"));
    }
    // One successful write also brings in everything that was held back, which the reopened store
    // below confirms.
    store->SetInt("after", 4);
    EXPECT_FALSE(store->LastWriteFailed());
    EXPECT_TRUE(log.Contains(LogLevel::Info,
                             "settings store: writing " + File().string() + " works again; all changes are saved"));
    EXPECT_EQ(log.Count(LogLevel::Error), 1u);

    // Nothing is left for the store's last attempt at closing: all of it is on disk.
    store.reset();
    // An error here would mean that closing still had changes it could not save.
    EXPECT_EQ(log.Count(LogLevel::Error), 1u);

    auto reopened = OpenStore();
    EXPECT_FALSE(reopened->HasKey("before"));
    EXPECT_EQ(reopened->GetInt("kept"), 10);
    EXPECT_EQ(reopened->GetInt("during"), 3);
    EXPECT_EQ(reopened->GetString("text"), "abc");
    EXPECT_EQ(reopened->GetInt("after"), 4);
}

TEST_F(WriteFailureTest, DeleteAllThatFailedIsRepeated) {
    {
        FileSizeLimit full(WalSize());
        // The failed deletion must be repeated before the new value is written. In the other order
        // "new" would be deleted, and without the repeat "kept" would return.
        store->DeleteAll();
        store->SetInt("new", 5);
        EXPECT_TRUE(store->LastWriteFailed());
        EXPECT_FALSE(store->HasKey("kept"));
    }
    // No new change is made here: a flush alone is enough to write what is pending.
    store->Flush();
    EXPECT_FALSE(store->LastWriteFailed());
    store.reset();

    auto reopened = OpenStore();
    EXPECT_FALSE(reopened->HasKey("kept"));
    EXPECT_FALSE(reopened->HasKey("before"));
    EXPECT_EQ(reopened->GetInt("new"), 5);
    EXPECT_EQ(log.Count(LogLevel::Error), 1u);
}

TEST_F(WriteFailureTest, ChangesStillUnsavedAtCloseAreReportedAsLost) {
    {
        FileSizeLimit full(WalSize());
        store->SetInt("kept", 11);
        // Closing inside the block makes the store's last attempt meet the limit as well.
        store.reset();
    }
    const auto errors = Errors();
    // The first error is from the failed write, the second from closing, which says that the
    // changes are lost.
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_NE(errors[1].find("the last changes are lost: cannot write " + File().string()), std::string::npos)
        << errors[1];

    auto reopened = OpenStore();
    // The change to 11 never reached the file, and the earlier value is still intact.
    EXPECT_EQ(reopened->GetInt("kept"), 10);
    EXPECT_EQ(reopened->GetInt("before"), 1);
    EXPECT_EQ(log.Count(LogLevel::Error), 2u);
}

// ---------------------------------------------------------------------------------
// A write is on disk when the call returns: the process may be killed at any moment
// after that and nothing is lost.

TEST_F(SettingsFileTest, ValuesWrittenBeforeTheProcessIsKilledAreKept) {
    constexpr int kRounds = 20;
    // Each round starts on the file that the last killed child left, so damage from one kill would
    // also show in later rounds.
    for (int round = 0; round < kRounds; ++round) {
        // The child keeps writing, so the kill lands in the middle of a later write.
        const int acknowledged = round % 4 + 1;
        // Every round and write has its own value: round 2, write 1 gives 2000 + 7 - 3 = 2004. The
        // check at the end repeats the formula for earlier rounds.
        auto valueOf = [round](int i) { return round * 1000 + i * 7 - 3; };
        auto keyOf = [round](int i) { return "round" + std::to_string(round) + "_write" + std::to_string(i); };

        // The child sends one byte through this pipe after each finished pair of writes, so the
        // parent knows which values must be on disk.
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(fds[0]);
            Log childLog(true);
            auto store = SettingsStore::Open(File(), childLog);
            // Has no end of its own: the child stops when it is killed or when the pipe fails.
            for (int i = 0;; ++i) {
                store->SetInt(keyOf(i), valueOf(i));
                store->SetString("last_text", std::to_string(valueOf(i)));
                // 'k' only if the store uses the file and the last write succeeded. A fallback to
                // memory would otherwise look like a success.
                const char ack = store->IsPersistent() && !store->LastWriteFailed() ? 'k' : 'f';
                if (write(fds[1], &ack, 1) != 1) _exit(2);
            }
        }
        // With the parent's copy of the write end closed, read returns 0 if the child dies early,
        // instead of waiting for ever.
        close(fds[1]);
        std::string acks;
        for (int i = 0; i < acknowledged; ++i) {
            char ack = 0;
            if (read(fds[0], &ack, 1) != 1) break;
            acks += ack;
        }
        // SIGKILL cannot be caught, so no destructor runs and the store gets no chance to save
        // anything on the way out.
        kill(child, SIGKILL);
        int status = 0;
        // Waits until the child is really gone, and with it its locks, before the file is opened
        // again.
        waitpid(child, &status, 0);
        close(fds[0]);
        ASSERT_EQ(acks, std::string(acknowledged, 'k')) << "round " << round;
        // Proves that the kill ended the child, and not an exit of its own after a failed write.
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "round " << round;

        auto store = OpenStore();
        ASSERT_TRUE(store->IsPersistent());
        for (int earlier = 0; earlier <= round; ++earlier) {
            // The number each round waited for, computed again: rounds 0 to 4 give 1, 2, 3, 4 and
            // 1. Later writes may also have landed, but they were not acknowledged and are not
            // required.
            const int count = earlier == round ? acknowledged : earlier % 4 + 1;
            for (int i = 0; i < count; ++i) {
                const std::string key = "round" + std::to_string(earlier) + "_write" + std::to_string(i);
                // INT_MIN is none of the values written, so a missing key fails the comparison.
                EXPECT_EQ(store->GetInt(key, INT_MIN), earlier * 1000 + i * 7 - 3) << key;
            }
        }
        const int lastText = std::stoi(store->GetString("last_text", "0"));
        // Only a lower bound, as the child kept writing until the kill. In round 2 three writes
        // are acknowledged, so the text is at least 2000 + 14 - 3 = 2011.
        EXPECT_GE(lastText, valueOf(acknowledged - 1)) << "round " << round;
    }
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
    // A kill in the middle of a write has to be recovered without a warning, since the file is not
    // damaged by it.
    EXPECT_EQ(log.Count(LogLevel::Warning), 0u);
}

}  // namespace
