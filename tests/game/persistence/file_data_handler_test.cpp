/*
 * Drives FileDataHandler against real files in a fresh temporary directory per test. A test lays
 * down bytes or saves a record, calls the handler, then compares three results: the record
 * returned, the log lines captured and what is on disk. The handlers of one test share the
 * fixture's log and data directory, so the capture keeps growing until it is cleared, and a test
 * that counts lines has to clear what its setup logged. The parameterised suites run one body over
 * a table of file states, keys, profile ids or malformed bytes.
 */
#include "game/persistence/FileDataHandler.h"

#include <algorithm>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/LocalClock.h"
#include "engine/core/Log.h"
#include "game/persistence/GameDataJson.h"
#include "game/persistence/SaveFileFormat.h"
#include "tests/game/persistence/persistence_test_support.h"

namespace {

namespace fs = std::filesystem;
using engine::LogLevel;
using game::FileDataHandler;
using game::GameData;
using game::testing::ReadBytes;
using game::testing::WriteBytes;

// The expected directory listings below spell this name out again, as in "data/p/save.game", so a
// change here has to be repeated there.
constexpr const char* fileName = "save.game";

// Builds a record whose fields all follow from one number, so that two records with different
// counts differ in the count, the stamp and the coin. A test can then tell which save a loaded
// record came from.
GameData Record(int deathCount) {
    GameData data;
    data.deathCount = deathCount;
    // Each death adds one tick, so Record(2) is one tick later than Record(1). The tests of the
    // most recent profile depend on this order.
    data.lastUpdated = engine::LocalClock::FromUtcTicks(638'396'640'000'000'000 + deathCount);
    data.coinsCollected.Add("coin" + std::to_string(deathCount), true);
    return data;
}

// Gives the exact text expected on disk for an unscrambled save. The parameter is taken by value,
// so temporaries such as Record(5) can be passed and the caller's record stays as it was.
std::string Text(GameData data) { return game::GameDataJson::Write(data); }

// One expected log line: its level and either its whole text or the start of it (for
// lines that end in an error description).
struct Line {
    LogLevel level;
    std::string text;
    // False by default, so an entry written as {level, text} demands the whole line and only
    // Starts asks for a prefix.
    bool prefixOnly = false;
};

// For messages whose tail depends on a parser, a library or the call stack, where spelling out the
// whole line would tie the test to the build.
Line Starts(LogLevel level, std::string prefix) { return {level, std::move(prefix), true}; }

// Gives each test its own temporary root, log and data directory path. The data directory itself
// is not created here: tests that expect an empty tree rely on it appearing only when something is
// written.
class FileDataHandlerTest : public ::testing::Test {
public:
    // Capture has to be on before the first handler is built, because a handler may already log
    // while it is constructed, for instance when it refuses a key.
    FileDataHandlerTest() : log(true), dataDir(temp.Path() / "data") { log.SetCapture(true); }

    // Makes a new handler on each call, all over the same directory and the same log. Two calls
    // with different arguments therefore act like two runs of the game with different settings
    // reading each other's files.
    FileDataHandler Handler(bool scramble = false, std::string key = std::string(game::SaveScrambler::defaultKey)) {
        return FileDataHandler(dataDir, fileName, scramble, log, std::move(key));
    }
    // An empty profile adds no folder, so SavePath("") is the save file directly inside the data
    // directory.
    fs::path SavePath(const std::string& profile) const { return dataDir / profile / fileName; }
    // The suffix is added to the string, since the path operator / would make ".bak" a file inside
    // a folder named save.game.
    fs::path BackupPath(const std::string& profile) const { return SavePath(profile).string() + ".bak"; }

    // Compares the entire capture in order, so an unexpected extra line fails just as a missing
    // one does. An empty list asserts that nothing was logged.
    void ExpectLog(const std::vector<Line>& expected) {
        const auto lines = log.Captured();
        // Stops before the loop, which indexes both lists with the same i. A fatal assertion
        // leaves only this function, so the calling test carries on with its later checks.
        ASSERT_EQ(lines.size(), expected.size()) << Dump(lines);
        for (std::size_t i = 0; i < lines.size(); ++i) {
            EXPECT_EQ(lines[i].level, expected[i].level) << "line " << i << ": " << lines[i].text;
            if (expected[i].prefixOnly) {
                EXPECT_EQ(lines[i].text.substr(0, expected[i].text.size()), expected[i].text) << "line " << i;
                // A prefix that matches the complete line would mean the error description is
                // missing, so at least one more character is required.
                EXPECT_GT(lines[i].text.size(), expected[i].text.size()) << "an error description follows";
            } else {
                EXPECT_EQ(WithoutTrace(lines[i].text), expected[i].text) << "line " << i;
            }
        }
    }
    // An error description ends in the call trace of where it was raised, which the
    // tests of the messages leave out.
    static std::string WithoutTrace(const std::string& text) {
        // The search text stops at the bracket so that it matches both headings in use, "raised
        // at" and "caught at".
        const std::size_t trace = text.find("\ncall trace (");
        if (trace == std::string::npos) return text;
        // A heading without a frame #0 fails the test, but the text is still cut and returned,
        // because this check does not end the function.
        EXPECT_NE(text.find("  #0 ", trace), std::string::npos) << "a trace follows: " << text;
        return text.substr(0, trace);
    }
    static std::string Dump(const std::vector<engine::LogLine>& lines) {
        std::string all;
        for (const auto& line : lines) all += "[" + std::to_string(static_cast<int>(line.level)) + "] " + line.text + "\n";
        return all;
    }
    // Everything under the temporary root, so tests can prove nothing else was touched.
    std::vector<std::string> Tree() const {
        std::vector<std::string> paths;
        for (const auto& entry : fs::recursive_directory_iterator(temp.Path())) {
            paths.push_back(fs::relative(entry.path(), temp.Path()).string());
        }
        // Directory iteration has no specified order. Sorting lets a test compare the result with
        // a literal list or with an earlier snapshot.
        std::sort(paths.begin(), paths.end());
        return paths;
    }

    // Declared before dataDir because members are initialised in declaration order and dataDir is
    // built from temp.Path().
    game::testing::TempDir temp;
    engine::Log log;
    fs::path dataDir;
};

// --- Load: the states of a profile's files --------------------------------------------

struct LoadCase {
    // The callbacks take the fixture as an argument because the table is built when the tests are
    // registered, before any temporary directory or path exists.
    const char* name;
    std::function<void(FileDataHandlerTest&)> setUp;
    std::optional<int> expectedDeathCount;  // nothing: no record
    std::function<std::vector<Line>(FileDataHandlerTest&)> expectedLog;
    // Runs after the load and the log comparison, and looks at what the load left on disk.
    std::function<void(FileDataHandlerTest&)> check;
};

class FileDataHandlerLoadTest : public FileDataHandlerTest, public ::testing::WithParamInterface<LoadCase> {};

// A save file cut off in the middle.
std::string CutOff() { return Text(Record(5)).substr(0, 60); }

// The line a rollback logs when it keeps the unreadable save as its n-th copy.
Line KeptCopy(FileDataHandlerTest& t, int n) {
    // Fixed to profile "p", the one used throughout the load table. With n = 2 the expected copy
    // is save.game.corrupt-2 beside the save.
    const std::string save = t.SavePath("p").string();
    return {LogLevel::Warning, "Save file handler: kept the unreadable save file " + save + " as " + save +
                                   ".corrupt-" + std::to_string(n) + " before rolling back"};
}

// Pins down the result for each state of save, backup and earlier kept copies. A missing or empty
// save gives no record and no log line, while an unreadable one starts a rollback whose steps show
// in the log.
INSTANTIATE_TEST_SUITE_P(
    States, FileDataHandlerLoadTest,
    ::testing::Values(
        LoadCase{"NoSaveFile", [](auto&) {}, std::nullopt, [](auto&) { return std::vector<Line>{}; }, [](auto&) {}},
        LoadCase{"EmptySaveFile",
                 [](FileDataHandlerTest& t) {
                     // An empty save counts as "no record", not as damage. That is why the
                     // readable backup with count 2 is neither returned nor copied over it, and
                     // nothing is logged.
                     WriteBytes(t.SavePath("p"), "");
                     WriteBytes(t.BackupPath("p"), Text(Record(2)));
                 },
                 std::nullopt, [](auto&) { return std::vector<Line>{}; },
                 [](FileDataHandlerTest& t) {
                     EXPECT_EQ(ReadBytes(t.SavePath("p")), "");
                     EXPECT_EQ(ReadBytes(t.BackupPath("p")), Text(Record(2))) << "backup untouched";
                 }},
        LoadCase{"ReadableSaveFile", [](FileDataHandlerTest& t) { WriteBytes(t.SavePath("p"), Text(Record(1))); }, 1,
                 [](auto&) { return std::vector<Line>{}; }, [](auto&) {}},
        LoadCase{"UnreadableSaveReadableBackup",
                 [](FileDataHandlerTest& t) {
                     // The cut-off text comes from Record(5) and the backup from Record(2), so a
                     // returned count of 2 proves that the data came from the backup.
                     WriteBytes(t.SavePath("p"), CutOff());
                     WriteBytes(t.BackupPath("p"), Text(Record(2)));
                 },
                 2,
                 [](FileDataHandlerTest& t) {
                     // The order matters: the damaged save is put aside first, and only then does
                     // the backup replace it. The other way round, the damaged bytes would be
                     // lost.
                     return std::vector<Line>{
                         Starts(LogLevel::Warning, "Failed to load data file. Attempting to roll back.\n"),
                         KeptCopy(t, 1),
                         {LogLevel::Warning, "Had to roll back to backup file at: " + t.BackupPath("p").string()}};
                 },
                 [](FileDataHandlerTest& t) {
                     EXPECT_EQ(ReadBytes(t.SavePath("p")), Text(Record(2))) << "backup copied over the save";
                     EXPECT_EQ(ReadBytes(t.BackupPath("p")), Text(Record(2)));
                     EXPECT_EQ(ReadBytes(t.SavePath("p").string() + ".corrupt-1"), CutOff()) << "damaged save kept";
                 }},
        LoadCase{"UnreadableSaveWithAnEarlierKeptCopy",
                 [](FileDataHandlerTest& t) {
                     WriteBytes(t.SavePath("p"), CutOff());
                     // Occupies number 1 so that the new copy has to take number 2. Overwriting an
                     // earlier copy would destroy what an earlier rollback had kept.
                     WriteBytes(t.SavePath("p").string() + ".corrupt-1", "earlier");
                     WriteBytes(t.BackupPath("p"), Text(Record(2)));
                 },
                 2,
                 [](FileDataHandlerTest& t) {
                     return std::vector<Line>{
                         Starts(LogLevel::Warning, "Failed to load data file. Attempting to roll back.\n"),
                         KeptCopy(t, 2),
                         {LogLevel::Warning, "Had to roll back to backup file at: " + t.BackupPath("p").string()}};
                 },
                 [](FileDataHandlerTest& t) {
                     EXPECT_EQ(ReadBytes(t.SavePath("p").string() + ".corrupt-1"), "earlier") << "never overwritten";
                     EXPECT_EQ(ReadBytes(t.SavePath("p").string() + ".corrupt-2"), CutOff());
                 }},
        LoadCase{"UnreadableSaveNoBackup", [](FileDataHandlerTest& t) { WriteBytes(t.SavePath("p"), CutOff()); },
                 std::nullopt,
                 [](FileDataHandlerTest& t) {
                     // No kept-copy line is expected here. Without a backup nothing is going to
                     // replace the save, so it stays where it is and needs no copy.
                     return std::vector<Line>{
                         Starts(LogLevel::Warning, "Failed to load data file. Attempting to roll back.\n"),
                         {LogLevel::Error, "Error occured when trying to roll back to backup file at: " +
                                               t.BackupPath("p").string() +
                                               "\ngame::SaveFileError: Tried to roll back, but no backup "
                                               "file exists to roll back to."}};
                 },
                 [](FileDataHandlerTest& t) { EXPECT_EQ(ReadBytes(t.SavePath("p")), CutOff()); }},
        LoadCase{"BothUnreadable",
                 [](FileDataHandlerTest& t) {
                     WriteBytes(t.SavePath("p"), CutOff());
                     // Unreadable in a different way from the save, so the checks below can tell
                     // by content which of the two ended up where.
                     WriteBytes(t.BackupPath("p"), "{ not json");
                 },
                 std::nullopt,
                 [](FileDataHandlerTest& t) {
                     // Three steps of a normal rollback, then an error, because the restored file
                     // is read again and fails too. The last line is the same one that a load
                     // without restore logs.
                     return std::vector<Line>{
                         Starts(LogLevel::Warning, "Failed to load data file. Attempting to roll back.\n"),
                         KeptCopy(t, 1),
                         {LogLevel::Warning, "Had to roll back to backup file at: " + t.BackupPath("p").string()},
                         Starts(LogLevel::Error, "Error occured when trying to load file at path: " +
                                                     t.SavePath("p").string() + " and backup did not work.\n")};
                 },
                 [](FileDataHandlerTest& t) {
                     // The backup is copied over the save even though it turns out to be
                     // unreadable. The player's damaged bytes then survive only in the numbered
                     // copy.
                     EXPECT_EQ(ReadBytes(t.SavePath("p")), "{ not json");
                     EXPECT_EQ(ReadBytes(t.SavePath("p").string() + ".corrupt-1"), CutOff());
                 }}),
    [](const ::testing::TestParamInfo<LoadCase>& info) { return std::string(info.param.name); });

TEST_P(FileDataHandlerLoadTest, LoadWithRestoreAllowed) {
    const LoadCase& c = GetParam();
    c.setUp(*this);
    auto handler = Handler();
    const auto data = handler.Load("p", true);
    // Has to be fatal: once both sides agree, a present record guarantees that expectedDeathCount
    // holds a value, so reading it below is valid.
    ASSERT_EQ(data.has_value(), c.expectedDeathCount.has_value());
    if (data) {
        EXPECT_EQ(*data, Record(*c.expectedDeathCount));
    }
    ExpectLog(c.expectedLog(*this));
    c.check(*this);
}

// With restore off, a readable backup is ignored: no rollback warning and no numbered copy, just
// one error line, and the damaged save keeps its bytes.
TEST_F(FileDataHandlerTest, LoadWithoutRestoreLogsTheErrorAndLeavesTheFiles) {
    WriteBytes(SavePath("p"), CutOff());
    WriteBytes(BackupPath("p"), Text(Record(2)));
    EXPECT_FALSE(Handler().Load("p", false).has_value());
    ExpectLog({Starts(LogLevel::Error, "Error occured when trying to load file at path: " + SavePath("p").string() +
                                           " and backup did not work.\n")});
    EXPECT_EQ(ReadBytes(SavePath("p")), CutOff());
}

TEST_F(FileDataHandlerTest, ErrorDescriptionNamesTheKindTheMessageAndWhereItWasRaised) {
    // Valid JSON with a string where a number belongs. The parser accepts it, so the failure comes
    // from reading the member and the message can name it.
    WriteBytes(SavePath("p"), "{\"deathCount\": \"three\"}");
    Handler().Load("p", false);
    const auto lines = log.Captured();
    ASSERT_EQ(lines.size(), 1u);
    const std::string head = "Error occured when trying to load file at path: " + SavePath("p").string() +
                             " and backup did not work.\ngame::SaveFileError: member deathCount: expected an "
                             "integer, found string\ncall trace (raised at):\n  #0 ";
    // The fixed part ends right after "#0 " because the frame text depends on the build. The
    // function name is then searched for anywhere in the line.
    EXPECT_EQ(lines[0].text.substr(0, head.size()), head) << lines[0].text;
    EXPECT_NE(lines[0].text.find("game::FileDataHandler::Load"), std::string::npos) << lines[0].text;
}

TEST_F(FileDataHandlerTest, LibraryErrorsCarryTheTraceOfWhereTheyWereCaught) {
    // A plain file at the path of the profile folder makes it impossible to create that folder,
    // which provokes an error from the filesystem library instead of one of the game's own.
    WriteBytes(dataDir / "blocked", "a file where the profile folder should be");
    GameData data = Record(1);
    EXPECT_FALSE(Handler().Save(data, "blocked"));
    const auto lines = log.Captured();
    ASSERT_EQ(lines.size(), 1u);
    // This is the type name as the GNU standard library spells it, with its inline namespace.
    // Another standard library would give a different name here.
    EXPECT_NE(lines[0].text.find("std::filesystem::__cxx11::filesystem_error: "), std::string::npos) << lines[0].text;
    // The heading differs from the "raised at" of the game's own errors: the library's exception
    // brings no trace along, so the trace is taken at the point of the catch.
    EXPECT_NE(lines[0].text.find("\ncall trace (caught at):\n  #0 "), std::string::npos) << lines[0].text;
    EXPECT_NE(lines[0].text.find("game::FileDataHandler::Save"), std::string::npos) << lines[0].text;
}

// The JSON parser stops at a NUL as at the end of its input; a record with a NUL and
// anything after it is damage, not that record.
TEST_F(FileDataHandlerTest, RecordFollowedByANulAndGarbageIsDamage) {
    for (const bool scramble : {false, true}) {
        SCOPED_TRACE(scramble ? "scrambled" : "plain");
        // Both passes share one log, and ExpectLog demands exactly one line, so the first pass
        // must not leave its line behind.
        log.ClearCaptured();
        auto handler = Handler(scramble);
        // The NUL is added as a string of length 1. Inside a plain literal it would end the text,
        // and the garbage after it would never reach the file.
        const std::string damaged = Text(Record(1)) + std::string(1, '\0') + "}{\"deathCount\": 99, garbage";
        // EncryptDecrypt works in both directions, so applying it here makes the file that the
        // scrambling handler turns back into the damaged text.
        WriteBytes(SavePath("p"), scramble ? handler.EncryptDecrypt(damaged) : damaged);
        EXPECT_FALSE(handler.Load("p", false).has_value());
        // Bytes are counted from 0, so the position of the NUL equals the length of the record
        // before it: after a text of 200 bytes it is byte 200.
        ExpectLog({Starts(LogLevel::Error, "Error occured when trying to load file at path: " + SavePath("p").string() +
                                               " and backup did not work.\ngame::SaveFileError: the save text holds a "
                                               "NUL character at byte " +
                                               std::to_string(Text(Record(1)).size()))});
    }
}

struct BadKeyCase {
    const char* name;
    std::string key;
};

class FileDataHandlerKeyTest : public FileDataHandlerTest, public ::testing::WithParamInterface<BadKeyCase> {};

// Each key breaks one part of the rule: exactly four characters, all lower-case letters, none
// repeated. "abca" has the right length but repeats a, and the key with a line break also tests
// that the log escapes it.
INSTANTIATE_TEST_SUITE_P(Keys, FileDataHandlerKeyTest,
                         ::testing::Values(BadKeyCase{"Empty", ""}, BadKeyCase{"TooShort", "abc"},
                                           BadKeyCase{"TooLong", "abcde"}, BadKeyCase{"RepeatedLetter", "abca"},
                                           BadKeyCase{"UpperCase", "Abcd"}, BadKeyCase{"Digit", "ab1d"},
                                           BadKeyCase{"LineBreak", "ab\nd"}),
                         [](const auto& info) { return std::string(info.param.name); });

// A refused key does not switch scrambling off or stop the handler. The handler logs one error and
// goes on with the default key.
TEST_P(FileDataHandlerKeyTest, KeyThatIsNotFourDifferentLettersIsRefusedForTheDefault) {
    auto handler = Handler(true, GetParam().key);
    EXPECT_EQ(handler.EncryptionCodeWord(), game::SaveScrambler::defaultKey);
    const auto lines = log.Captured();
    ASSERT_EQ(lines.size(), 1u) << Dump(lines);
    EXPECT_EQ(lines[0].level, LogLevel::Error);
    // Searching backwards from position 0 can match only at the start, so a result of 0 means
    // "starts with". The same idiom is used in the later tests.
    EXPECT_EQ(lines[0].text.rfind("Refused scrambling key \"" + engine::Log::Escape(GetParam().key) + "\"", 0), 0u)
        << lines[0].text;
    EXPECT_EQ(lines[0].text.find('\n'), std::string::npos);

    GameData data = Record(4);
    ASSERT_TRUE(handler.Save(data, "p"));
    EXPECT_NE(ReadBytes(SavePath("p")), Text(Record(4))) << "scrambling stays on";
    // A second handler with the default key reads the file, which proves that the refused key had
    // no part in scrambling it.
    EXPECT_EQ(Handler(true).Load("p", false), Record(4));
}

TEST_F(FileDataHandlerTest, FourDifferentLettersAreAKeyAndAnUnusedKeyIsNotChecked) {
    EXPECT_EQ(Handler(true, "wxyz").EncryptionCodeWord(), "wxyz");
    // With scrambling off the key is kept as given, even an empty one, and no error is logged
    // since nothing will use it.
    EXPECT_EQ(Handler(false, "").EncryptionCodeWord(), "");
    ExpectLog({});
}

// Text from a save file or a folder name could otherwise start a log line of its own.
TEST_F(FileDataHandlerTest, NamesFromFilesAndFoldersAreLoggedEscaped) {
    // The parser turns the JSON escape into a real line break inside the key. The key appears
    // twice so that the reader has a reason to log it.
    WriteBytes(SavePath("p"),
               "{\"coinsCollected\": {\"keys\": [\"a\\n[error] forged\", \"a\\n[error] forged\"], "
               "\"values\": [true, false]}}");
    // This folder holds no save file, so loading all profiles logs that it is skipped and quotes
    // its name, line break and escape character included.
    fs::create_directories(dataDir / "odd\nfolder\x1b[2J");
    Handler().LoadAllProfiles();
    const auto lines = log.Captured();
    ASSERT_EQ(lines.size(), 2u) << Dump(lines);
    // Searches all lines instead of a fixed index, because the order in which the two folders are
    // visited is not specified.
    const auto logged = [&lines](const std::string& part) {
        return std::any_of(lines.begin(), lines.end(),
                           [&part](const auto& line) { return line.text.find(part) != std::string::npos; });
    };
    EXPECT_TRUE(logged("repeat an earlier key (first: a\\n[error] forged)")) << Dump(lines);
    EXPECT_TRUE(logged("does not contain data: odd\\nfolder\\x1b[2J")) << Dump(lines);
    for (const auto& line : lines) EXPECT_EQ(line.text.find_first_of("\n\x1b"), std::string::npos) << line.text;
}

TEST_F(FileDataHandlerTest, ScrambledFileReadWithoutUnscramblingGoesThroughRestore) {
    GameData data = Record(3);
    auto scrambling = Handler(true);
    ASSERT_TRUE(scrambling.Save(data, "p"));
    EXPECT_NE(ReadBytes(SavePath("p")), Text(Record(3)));
    EXPECT_EQ(scrambling.Load("p", true), Record(3));
    log.ClearCaptured();

    // Save and backup were both written scrambled, so restoring cannot help: the backup replaces
    // the save and is just as unreadable without unscrambling. Every rollback step is logged
    // before the final error.
    EXPECT_FALSE(Handler(false).Load("p", true).has_value());
    ExpectLog({Starts(LogLevel::Warning, "Failed to load data file. Attempting to roll back.\n"),
               KeptCopy(*this, 1),
               {LogLevel::Warning, "Had to roll back to backup file at: " + BackupPath("p").string()},
               Starts(LogLevel::Error, "Error occured when trying to load file at path: ")});
}

TEST_F(FileDataHandlerTest, PlainFileReadWithUnscramblingGoesThroughRestore) {
    GameData data = Record(3);
    ASSERT_TRUE(Handler(false).Save(data, "p"));
    log.ClearCaptured();
    // The reverse mismatch: unscrambling plain text yields garbage, for the save and then for its
    // backup, so the same four lines follow.
    EXPECT_FALSE(Handler(true).Load("p", true).has_value());
    ExpectLog({Starts(LogLevel::Warning, "Failed to load data file. Attempting to roll back.\n"),
               KeptCopy(*this, 1),
               {LogLevel::Warning, "Had to roll back to backup file at: " + BackupPath("p").string()},
               Starts(LogLevel::Error, "Error occured when trying to load file at path: ")});
}

TEST_F(FileDataHandlerTest, ByteOrderMarksAreHonoured) {
    const std::string text = Text(Record(4));
    std::string utf16;
    // Putting a zero byte after each character gives little-endian UTF-16, as long as the text is
    // plain ASCII, which Record(4) is. For example '{' becomes the bytes 7B 00.
    for (char c : text) utf16 += std::string{c, '\0'};
    auto handler = Handler();
    WriteBytes(SavePath("utf8"), "\xEF\xBB\xBF" + text);
    WriteBytes(SavePath("utf16"), "\xFF\xFE" + utf16);
    EXPECT_EQ(handler.Load("utf8", false), Record(4));
    EXPECT_EQ(handler.Load("utf16", false), Record(4));
    EXPECT_TRUE(log.Captured().empty());
}

TEST_F(FileDataHandlerTest, MismatchedDictionaryInAFileIsLoggedAndReadAnyway) {
    // Two keys against three values. The load has restore switched on, yet no rollback follows:
    // the mismatch is logged but is not treated as damage.
    WriteBytes(SavePath("p"), R"({"coinsCollected": {"keys": ["a", "b"], "values": [true, false, true]}})");
    const auto data = Handler().Load("p", true);
    ASSERT_TRUE(data.has_value());
    // Entries are made for the two keys, and the third value, which has no key, is left out.
    EXPECT_EQ(data->coinsCollected.Count(), 2u);
    ExpectLog({{LogLevel::Error, "Tried to deserialize a SerializableDictionary, but the amount of keys (2) does not "
                                 "match the number of values (3) which indicates that something went wrong"}});
}

// --- Save --------------------------------------------------------------------------------

TEST_F(FileDataHandlerTest, SaveCreatesTheProfileFolderTheSaveAndTheBackup) {
    GameData data;
    ASSERT_TRUE(Handler().Save(data, "p"));
    EXPECT_EQ(ReadBytes(SavePath("p")), Text(GameData{}));
    // The backup is written in the same save, so even a profile saved once has something to roll
    // back to.
    EXPECT_EQ(ReadBytes(BackupPath("p")), ReadBytes(SavePath("p")));
    EXPECT_EQ(Tree(), (std::vector<std::string>{"data", "data/p", "data/p/save.game", "data/p/save.game.bak"}))
        << "no temporary file is left behind";
    EXPECT_TRUE(log.Captured().empty());
}

// The backup mirrors the newest save and is not one generation behind: after Record(1) and then
// Record(2), both files hold Record(2).
TEST_F(FileDataHandlerTest, SavingTwiceLeavesTheBackupEqualToTheSecondSave) {
    auto handler = Handler();
    GameData first = Record(1);
    GameData second = Record(2);
    ASSERT_TRUE(handler.Save(first, "p"));
    ASSERT_TRUE(handler.Save(second, "p"));
    EXPECT_EQ(ReadBytes(SavePath("p")), Text(Record(2)));
    EXPECT_EQ(ReadBytes(BackupPath("p")), Text(Record(2)));
    EXPECT_EQ(handler.Load("p", false), Record(2));
}

// An empty id is a valid profile that means the data directory itself. It differs from an absent
// id, for which nothing happens at all.
TEST_F(FileDataHandlerTest, EmptyProfileIdSavesDirectlyIntoTheDataDirectory) {
    GameData data = Record(1);
    auto handler = Handler();
    ASSERT_TRUE(handler.Save(data, ""));
    EXPECT_TRUE(fs::is_regular_file(dataDir / fileName));
    EXPECT_TRUE(fs::is_regular_file(dataDir / "save.game.bak"));
    EXPECT_EQ(handler.Load("", false), Record(1));
    // Profiles are listed from subfolders, so a save lying directly in the data directory does not
    // show up, although Load("") reads it.
    EXPECT_TRUE(handler.LoadAllProfiles().empty()) << "a save beside the profiles is not a profile";
}

TEST_F(FileDataHandlerTest, SaveThatCannotBeVerifiedLeavesThePreviousFilesAsTheyWere) {
    auto handler = Handler();
    GameData previous = Record(1);
    ASSERT_TRUE(handler.Save(previous, "p"));
    const std::string saveBefore = ReadBytes(SavePath("p"));
    log.ClearCaptured();

    // Writes fine, but is more than the reader accepts.
    GameData huge = Record(2);
    // The prefix has 30 characters and the numbers 0 to 119,999 add 608,890 digits, so the keys
    // alone take 3,600,000 + 608,890 = 4,208,890 bytes, just over the limit of 4,194,304. Quotes,
    // commas and values come on top.
    for (int i = 0; i < 120'000; ++i) huge.coinsCollected.Add("a fairly long coin identifier " + std::to_string(i), true);
    // Guards the setup: if the limit were raised or the format became more compact, the save would
    // succeed and the test would no longer exercise a failed verification.
    ASSERT_GT(Text(huge).size(), game::SaveFileFormat::maxFileBytes);

    EXPECT_FALSE(handler.Save(huge, "p"));
    ExpectLog({Starts(LogLevel::Error, "Error occured when trying to save data to file: " + SavePath("p").string() +
                                           "\ngame::SaveFileError: Save file could not be verified and backup "
                                           "could not be created.")});
    // Both files must still hold the earlier record, and the listing below shows that the rejected
    // text is not left behind under another name.
    EXPECT_EQ(ReadBytes(SavePath("p")), saveBefore);
    EXPECT_EQ(ReadBytes(BackupPath("p")), saveBefore);
    EXPECT_EQ(Tree(), (std::vector<std::string>{"data", "data/p", "data/p/save.game", "data/p/save.game.bak"}));
}

TEST_F(FileDataHandlerTest, SaveThatCannotBeWrittenIsReportedAndChangesNothing) {
    auto handler = Handler();
    GameData data = Record(1);
    ASSERT_TRUE(handler.Save(data, "p"));
    const std::string before = ReadBytes(SavePath("p"));
    // Takes the place of the profile folder, so that saving to "blocked" fails while creating the
    // path, independent of the record's content.
    WriteBytes(dataDir / "blocked", "a file where the profile folder should be");
    log.ClearCaptured();

    EXPECT_FALSE(handler.Save(data, "blocked"));
    ExpectLog({Starts(LogLevel::Error, "Error occured when trying to save data to file: " +
                                           (dataDir / "blocked" / fileName).string() + "\n")});

    GameData notANumber = Record(2);
    // JSON has no notation for NaN. The record is refused with the member's name, and the existing
    // save and backup of "p" stay as they were.
    notANumber.playerPosition.x = std::numeric_limits<float>::quiet_NaN();
    log.ClearCaptured();
    EXPECT_FALSE(handler.Save(notANumber, "p"));
    ExpectLog({Starts(LogLevel::Error, "Error occured when trying to save data to file: " + SavePath("p").string() +
                                           "\ngame::SaveFileError: playerPosition.x is not a finite number")});
    EXPECT_EQ(ReadBytes(SavePath("p")), before);
    EXPECT_EQ(ReadBytes(BackupPath("p")), before);
}

// A character equal to the key's letter at its position scrambles to NUL; of four
// equal letters in a row one always lines up with it.
TEST_F(FileDataHandlerTest, NulOfAScrambledSaveSurvivesTheFile) {
    auto handler = Handler(true);
    const std::string key(game::SaveScrambler::defaultKey);
    GameData data = Record(6);
    // Two runs of four, for two different key letters. A run starting at text position 10, for
    // instance, covers key positions 2, 3, 0 and 1, so its third character meets the first key
    // letter.
    data.coinsCollected.Add(std::string(4, key[0]) + std::string(4, key[1]), true);
    ASSERT_TRUE(handler.Save(data, "p"));
    const std::string bytes = ReadBytes(SavePath("p"));
    // Checks the premise first: without a zero byte in the file, the successful load below would
    // prove nothing about handling one.
    EXPECT_NE(bytes.find('\0'), std::string::npos);
    EXPECT_EQ(handler.Load("p", false), data);
    EXPECT_TRUE(log.Captured().empty());
}

// An absent id is quietly ignored by all three operations. Not even the data directory is created,
// which the empty tree confirms.
TEST_F(FileDataHandlerTest, AbsentProfileIdDoesNothing) {
    auto handler = Handler();
    GameData data;
    EXPECT_FALSE(handler.Load(std::nullopt, true).has_value());
    EXPECT_FALSE(handler.Save(data, std::nullopt));
    handler.Delete(std::nullopt);
    EXPECT_TRUE(Tree().empty());
    EXPECT_TRUE(log.Captured().empty());
}

// --- Delete ------------------------------------------------------------------------------

TEST_F(FileDataHandlerTest, DeleteRemovesTheWholeProfileFolderOnly) {
    auto handler = Handler();
    GameData data = Record(1);
    ASSERT_TRUE(handler.Save(data, "gone"));
    ASSERT_TRUE(handler.Save(data, "kept"));
    // A file the handler did not write. It has to go as well, because deleting a named profile
    // removes its folder and not just the save and backup.
    WriteBytes(dataDir / "gone" / "notes.txt", "x");

    handler.Delete("gone");
    EXPECT_FALSE(fs::exists(dataDir / "gone"));
    EXPECT_EQ(handler.Load("kept", false), Record(1));
    EXPECT_TRUE(log.Captured().empty());
}

// The save file is what marks a folder as a profile. Without one, Delete leaves the folder and its
// contents alone and only warns.
TEST_F(FileDataHandlerTest, DeleteWithoutASaveFileWarnsAndRemovesNothing) {
    WriteBytes(dataDir / "p" / "other.txt", "x");
    Handler().Delete("p");
    ExpectLog({{LogLevel::Warning,
                "Tried to delete profile data, but data was not found at path: " + SavePath("p").string()}});
    EXPECT_TRUE(fs::exists(dataDir / "p" / "other.txt"));
}

// The empty profile's folder is the data directory, so removing the whole folder here would take
// the other profiles and the settings with it. Only the save and its backup may go.
TEST_F(FileDataHandlerTest, DeletingTheEmptyProfileRemovesOnlyItsOwnFiles) {
    auto handler = Handler();
    GameData data = Record(1);
    ASSERT_TRUE(handler.Save(data, ""));
    ASSERT_TRUE(handler.Save(data, "other"));
    WriteBytes(dataDir / "settings.db", "settings");

    handler.Delete("");
    EXPECT_EQ(Tree(), (std::vector<std::string>{"data", "data/other", "data/other/save.game",
                                                "data/other/save.game.bak", "data/settings.db"}));
}

// --- Profile ids ---------------------------------------------------------------------

class FileDataHandlerProfileIdTest : public FileDataHandlerTest, public ::testing::WithParamInterface<std::string> {};

TEST_P(FileDataHandlerProfileIdTest, IdThatIsNotOnePlainFolderNameIsRefused) {
    const std::string& id = GetParam();
    // A save file and a profile beside and above the data directory, which a path
    // escaping the data directory could reach.
    WriteBytes(temp.Path() / fileName, Text(Record(1)));
    WriteBytes(temp.Path() / "victim" / fileName, Text(Record(1)));
    fs::create_directories(dataDir);
    // Taken after the setup and before the handler acts, so any file created, renamed or removed
    // by the three calls below shows up as a difference.
    const auto before = Tree();
    auto handler = Handler();
    GameData data;

    EXPECT_FALSE(handler.Load(id, true).has_value());
    EXPECT_FALSE(handler.Save(data, id));
    handler.Delete(id);

    EXPECT_EQ(Tree(), before) << "no file touched";
    const auto lines = log.Captured();
    // One line each for Load, Save and Delete: a bad id is checked and reported on each call,
    // unlike a bad save file name, which is reported once.
    ASSERT_EQ(lines.size(), 3u) << Dump(lines);
    for (const auto& line : lines) {
        EXPECT_EQ(line.level, LogLevel::Error);
        EXPECT_EQ(line.text.rfind("Refused profile id \"" + engine::Log::Escape(id) + "\" in data directory " +
                                      dataDir.string() + ": ",
                                  0),
                  0u)
            << line.text;
    }
}

// "/abs" matters because joining an absolute path discards the data directory in front of it, and
// "victim/.." leads back to the data directory itself. The NUL case needs an explicit length of 3,
// or the string would end at "p". The last two are plain names, refused because the game keeps its
// own files under them.
INSTANTIATE_TEST_SUITE_P(Refused, FileDataHandlerProfileIdTest,
                         ::testing::Values("..", ".", "../victim", "a/b", "/abs", "victim/..", "../..", "a\\b",
                                           "p/", std::string("p\0q", 3), "settings.db", "config.json"));

// After KeepFilesUntouched a handler still loads readable saves, but saving, deleting and rolling
// back leave the disk as it is.
TEST_F(FileDataHandlerTest, AHandlerBesideAnotherCopyOfTheGameReadsAndNeverWrites) {
    GameData data = Record(4);
    ASSERT_TRUE(Handler().Save(data, "p"));
    // A damaged save with a good backup, which a rollback would repair on disk.
    WriteBytes(SavePath("p"), "damaged");
    ASSERT_TRUE(Handler().Save(data, "q"));
    const auto before = Tree();
    log.ClearCaptured();
    auto handler = Handler();
    handler.KeepFilesUntouched();

    EXPECT_EQ(handler.Load("q", true), Record(4));
    // Restore is requested and the backup is good, but using it would mean writing to the save.
    // The load therefore gives no record.
    EXPECT_FALSE(handler.Load("p", true).has_value()) << "no rollback writes the backup over the save";
    GameData other = Record(9);
    EXPECT_FALSE(handler.Save(other, "q"));
    EXPECT_FALSE(handler.Save(other, "new"));
    handler.Delete("q");
    EXPECT_EQ(Tree(), before) << "no file touched";
    EXPECT_EQ(ReadBytes(SavePath("p")), "damaged");
    // A save skipped on purpose returns false like a failed one, but must not be logged as a
    // failure.
    for (const auto& line : log.Captured())
        EXPECT_EQ(line.text.find("Error occured when trying to save"), std::string::npos) << line.text;
}

TEST_F(FileDataHandlerTest, ASaveNamedAfterTheSettingsStoreLeavesTheLiveStoreAlone) {
    // The empty profile is the data directory itself, where the store lives.
    WriteBytes(dataDir / "settings.db", "the player's settings");
    // Combined with the empty profile this name would point straight at the settings store, so the
    // handler refuses it for every operation.
    FileDataHandler handler(dataDir, "settings.db", false, log);
    GameData data = Record(3);
    EXPECT_FALSE(handler.Save(data, ""));
    EXPECT_FALSE(handler.Load("", true).has_value());
    handler.Delete("");
    EXPECT_EQ(ReadBytes(dataDir / "settings.db"), "the player's settings");
    EXPECT_EQ(Tree(), (std::vector<std::string>{"data", "data/settings.db"}));
    // One line for three refused calls, since the name belongs to the handler and is the same each
    // time.
    ExpectLog({{LogLevel::Error, "Refused save file name \"settings.db\" in data directory " + dataDir.string() +
                                     ": it is the name of one of the game's own files; the save file name must be "
                                     "a single plain file name"}});
}

TEST_F(FileDataHandlerTest, PlainFolderNamesAreAccepted) {
    auto handler = Handler();
    // Names that look like trouble but are single folder names: "..." and "a..b" contain dots
    // without meaning the parent folder, and a leading dot or minus has no special meaning to the
    // handler.
    for (const std::string id : {"...", "profile one", "münze", ".hidden", "a..b", "-1"}) {
        // The id's length in bytes serves as the death count, so "..." stores 3 and "-1" stores 2.
        // The lengths all differ, so a record loaded from the wrong folder would not match.
        GameData data = Record(static_cast<int>(id.size()));
        ASSERT_TRUE(handler.Save(data, id)) << id;
        EXPECT_EQ(handler.Load(id, false), Record(static_cast<int>(id.size()))) << id;
        EXPECT_TRUE(fs::is_regular_file(dataDir / id / fileName)) << id;
    }
    EXPECT_TRUE(log.Captured().empty()) << Dump(log.Captured());
}

TEST_F(FileDataHandlerTest, SaveFileNameMustBeOnePlainFileNameOfItsOwn) {
    // Covers empty names, names that leave the profile folder, and names the game uses itself,
    // including companions such as "settings.db-wal" and "config.json.tmp". A fresh handler is
    // built for each, because the name is fixed at construction.
    for (const std::string name : {"", "..", "../escape.game", "sub/save.game", "settings.db", "settings.db-wal",
                                   "config.json", "config.json.tmp", "best_times.json", "emberleap.log",
                                   "gamecontrollerdb.txt"}) {
        log.ClearCaptured();
        FileDataHandler handler(dataDir, name, false, log);
        GameData data;
        EXPECT_FALSE(handler.Save(data, "p")) << name;
        EXPECT_FALSE(handler.Load("p", true).has_value()) << name;
        handler.Delete("p");
        EXPECT_TRUE(handler.LoadAllProfiles().empty());
        // The name never changes: refused once, not at every save.
        const auto lines = log.Captured();
        ASSERT_EQ(lines.size(), 1u) << Dump(lines);
        EXPECT_EQ(lines[0].level, LogLevel::Error);
        EXPECT_EQ(lines[0].text.rfind("Refused save file name \"" + name + "\"", 0), 0u) << lines[0].text;
    }
    // The listing starts at the temporary root, above the data directory, so it would also show a
    // file that "../escape.game" had placed outside a profile folder.
    EXPECT_TRUE(Tree().empty());
}

// --- Malformed save files ----------------------------------------------------------------

struct MalformedCase {
    const char* name;
    std::string bytes;
    bool scramble;
    // Matched as a part of the log line, because the rest of the description may come from the
    // parser or hold details that the case does not care about.
    std::string descriptionPart;
};

class FileDataHandlerMalformedTest : public FileDataHandlerTest, public ::testing::WithParamInterface<MalformedCase> {};

// Runs each malformed file twice: without restore, to see the reason that is logged, and with a
// good backup, to see that this kind of damage also leads to a rollback.
TEST_P(FileDataHandlerMalformedTest, FileTakesTheFailedLoadPath) {
    const MalformedCase& c = GetParam();
    WriteBytes(SavePath("p"), c.bytes);
    auto handler = Handler(c.scramble);
    EXPECT_FALSE(handler.Load("p", false).has_value());
    const auto lines = log.Captured();
    ASSERT_EQ(lines.size(), 1u) << Dump(lines);
    EXPECT_EQ(lines[0].level, LogLevel::Error);
    EXPECT_EQ(lines[0].text.rfind("Error occured when trying to load file at path: " + SavePath("p").string() +
                                      " and backup did not work.\n", 0), 0u);
    EXPECT_NE(lines[0].text.find(c.descriptionPart), std::string::npos) << lines[0].text;

    // With a good backup the same file is rolled back and the backup's record returned.
    WriteBytes(SavePath("p"), c.bytes);
    // The backup has to be in the form this handler reads, so it is scrambled whenever the case
    // is. A plain backup would fail to load as well.
    WriteBytes(BackupPath("p"), c.scramble ? handler.EncryptDecrypt(Text(Record(9))) : Text(Record(9)));
    EXPECT_EQ(handler.Load("p", true), Record(9));
}

// Makes a valid save of an exact size, so that its size is the only reason to refuse it.
std::string Padded(std::size_t size) {
    std::string text = Text(GameData{});
    // The spaces go in behind the opening brace, where JSON permits them. A text of 100 bytes
    // padded to 4,194,305 gets 4,194,205 spaces. The requested size must not be below the text's
    // own length, or the unsigned subtraction wraps round.
    text.insert(1, size - text.size(), ' ');
    return text;
}

// DeeplyNested has about a million brackets, well below the size limit, so the depth check is what
// stops it. HugeScrambled holds plain text, yet the size is what gets reported. NotJson ends at
// its first NUL when it becomes a string, hence a parser error. In NulInside 16 characters come
// before the NUL, which is therefore byte 16 of 18.
INSTANTIATE_TEST_SUITE_P(
    Files, FileDataHandlerMalformedTest,
    ::testing::Values(
        MalformedCase{"Huge", Padded(game::SaveFileFormat::maxFileBytes + 1), false, "larger than the limit of 4194304"},
        MalformedCase{"HugeScrambled", Padded(game::SaveFileFormat::maxFileBytes + 1), true, "larger than the limit"},
        MalformedCase{"DeeplyNested", "{\"x\": " + std::string(1'000'000, '['), false, "nests deeper than 64"},
        MalformedCase{"NotJson", "\x7F" "ELF\x02\x01\x01\0\0\0", false, "parse_error"},
        MalformedCase{"Whitespace", "   \n", false, "parse_error"},
        MalformedCase{"TopLevelArray", "[1, 2]", false, "expected an object, found array"},
        MalformedCase{"WrongMemberType", R"({"SkinNumber": "1"})", false, "member SkinNumber: expected an integer"},
        MalformedCase{"WrongNestedType", R"({"coinsCollected": {"keys": [1]}})", false,
                      "member coinsCollected.keys[0]: expected a string, found number"},
        MalformedCase{"InvalidUtf8Scrambled", "\xFF\xFF\xFF", true, "not valid UTF-8 at byte 0"},
        MalformedCase{"OddUtf16", "\xFF\xFE{", false, "odd number of bytes"},
        MalformedCase{"NulInside", std::string("{\"deathCount\": 1\0}", 18), false, "NUL character at byte 16"}),
    [](const ::testing::TestParamInfo<MalformedCase>& info) { return std::string(info.param.name); });

// --- All profiles and the most recent one ---------------------------------------------

TEST_F(FileDataHandlerTest, LoadAllProfilesSkipsFoldersWithoutDataAndReportsBrokenOnes) {
    auto handler = Handler();
    GameData data = Record(1);
    ASSERT_TRUE(handler.Save(data, "good"));
    fs::create_directories(dataDir / "empty");
    // One folder for each outcome: "good" is listed, "empty" is skipped with a warning, and
    // "broken" is left out with an error. The loose file beside them is no folder and yields no
    // profile.
    WriteBytes(dataDir / "broken" / fileName, "{");
    WriteBytes(dataDir / "loose-file", "x");
    log.ClearCaptured();

    const auto profiles = handler.LoadAllProfiles();
    ASSERT_EQ(profiles.size(), 1u);
    EXPECT_EQ(profiles[0].first, "good");
    EXPECT_EQ(profiles[0].second, Record(1));
    // Searches the capture for the line instead of comparing the whole list, because the order in
    // which folders are visited decides the order of the lines.
    EXPECT_TRUE(log.Contains(LogLevel::Warning,
                             "Skipping directory when loading all profiles because it does not contain data: empty"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Tried to load profile but something went wrong. ProfileId: broken"));
}

// On a first start there is no data directory yet. That counts as having no profiles and is not
// logged as an error.
TEST_F(FileDataHandlerTest, MissingDataDirectoryHoldsNoProfiles) {
    auto handler = Handler();
    EXPECT_TRUE(handler.LoadAllProfiles().empty());
    EXPECT_EQ(handler.GetMostRecentlyUpdatedProfileId(), std::nullopt);
    EXPECT_TRUE(log.Captured().empty());
}

TEST_F(FileDataHandlerTest, MostRecentlyUpdatedProfileIsTheLatestInstant) {
    auto handler = Handler();
    GameData older = Record(1);
    GameData newer = Record(2);
    // The same instant with the UTC kind instead of the local one: kind bits do not count.
    GameData sameAsNewerUtc = Record(0);
    // Ticks strips the kind bits from the stamp, and the constant then sets the UTC kind. The
    // stored number is larger than that of "newer" although the instant is the same, so comparing
    // raw values would wrongly favour this profile.
    sameAsNewerUtc.lastUpdated = engine::LocalClock::Ticks(newer.lastUpdated) | 0x4000000000000000LL;
    ASSERT_TRUE(handler.Save(older, "older"));
    ASSERT_TRUE(handler.Save(newer, "newer"));
    EXPECT_EQ(handler.GetMostRecentlyUpdatedProfileId(), "newer");

    ASSERT_TRUE(handler.Save(sameAsNewerUtc, "utc"));
    std::vector<std::string> listed;
    for (const auto& [id, record] : handler.LoadAllProfiles()) listed.push_back(id);
    const auto newerAt = std::find(listed.begin(), listed.end(), "newer");
    const auto utcAt = std::find(listed.begin(), listed.end(), "utc");
    // With equal instants the profile listed first wins. Directory order is not specified, so the
    // expected answer is worked out from the listing itself.
    EXPECT_EQ(handler.GetMostRecentlyUpdatedProfileId(), newerAt < utcAt ? "newer" : "utc");
}

TEST_F(FileDataHandlerTest, EqualStampsChooseTheProfileListedFirst) {
    auto handler = Handler();
    for (const char* id : {"a", "b", "c", "d"}) {
        GameData data = Record(1);
        ASSERT_TRUE(handler.Save(data, std::string(id)));
    }
    const auto profiles = handler.LoadAllProfiles();
    ASSERT_EQ(profiles.size(), 4u);
    // All four stamps are equal, so only the listing order decides. The check relies on both calls
    // visiting the unchanged directory in the same order.
    EXPECT_EQ(handler.GetMostRecentlyUpdatedProfileId(), profiles.front().first);
}

}  // namespace
