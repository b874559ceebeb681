// The game on a data directory or machine that works against it: read-only, full,
// damaged files, a missing font, no sound device. Each run must start and play, name
// each problem once in its log with the path, and lose nothing the player had.
#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "tests/e2e/GameProcess.h"
#include "tests/e2e/PlayerFolder.h"

namespace {

namespace fs = std::filesystem;
using e2e::ExpectUnchanged;
using e2e::kCoins;
using e2e::kDeaths;
using e2e::kLevelIndex;
using e2e::kLives;
using e2e::ProblemLines;
using e2e::SetReadOnly;
using e2e::Snapshot;
using e2e::Take;
using e2e::WriteFile;
using e2e::WriteProgress;
using game::GlobalDbValue;
using Paths = e2e::PlayerFolder;

// A new player's values, which a store that had to start afresh shows.
constexpr int kNewCoins = 300;
constexpr int kNewLives = 3;
constexpr int kLifePrice = 100;

// Level1 first (the player walks right and picks up coins), then the pause menu's way
// to the main menu and one life bought in the shop.
constexpr const char* kScript =
    "10 down key:Right\n"
    "250 up key:Right\n"
    "260 tap button:MenuManager/Gui/PauseButton\n"
    "270 tap button:MenuManager/PauseMenu/Card/MainMenu\n"
    "360 tap button:Canvas/StartMenu/Shop\n"
    "375 tap button:Canvas/ShopMenu/BuyLives\n";
constexpr int kFrames = 400;

// Bytes no reader of the game accepts: not SQLite, not JSON, not the scrambled format.
std::string Garbage(std::size_t size) {
    std::string bytes;
    for (std::size_t i = 0; bytes.size() < size; ++i) bytes += static_cast<char>((i * 7919 + 13) % 251);
    return bytes;
}

// One line of the log that reports a problem, and how often it may appear.
struct Report {
    std::string text;  // a part of the line, naming the path
    bool optional = false;  // may not come up at all, but never twice
};

struct Case {
    const char* name;
    // Changes the prepared data directory (and the test's other folders) before the run.
    std::function<void(const Paths&, const fs::path& work, e2e::LaunchOptions&)> prepare;
    // The reports expected in stderr, each exactly once.
    std::function<std::vector<Report>(const Paths&)> reports;
    // The run cannot write the data directory: every file must be as it was.
    bool unwritable = false;
    // The settings store had to start afresh (its old file is kept aside).
    bool freshSettings = false;
    // The save file the run ends with still holds the prepared record's death count.
    bool keepsDeaths = true;
    // Extra checks of the folder after the run.
    std::function<void(const Paths&)> after = nullptr;
};

void ExpectReportedOnce(const std::vector<std::string>& problems, const std::vector<Report>& expected) {
    std::string all;
    for (const std::string& line : problems) all += "\n  " + line;
    SCOPED_TRACE("the reports:" + all);
    std::vector<int> matched(problems.size(), 0);
    for (const Report& r : expected) {
        int count = 0;
        for (std::size_t i = 0; i < problems.size(); ++i)
            if (problems[i].find(r.text) != std::string::npos) {
                ++count;
                ++matched[i];
            }
        if (r.optional) {
            EXPECT_LE(count, 1) << "reported " << count << " times: " << r.text;
        } else {
            EXPECT_EQ(count, 1) << "reported " << count << " times: " << r.text;
        }
    }
    for (std::size_t i = 0; i < problems.size(); ++i) EXPECT_EQ(matched[i], 1) << "unexpected: " << problems[i];
}

struct Outcome {
    e2e::Finished run;
    nlohmann::json summary;
    std::vector<nlohmann::json> trace;
};

// stdout holds the trace (--trace /dev/stdout: a pipe, so a file size limit cannot
// stop it) and the summary as its last line.
Outcome Play(const Paths& p, const fs::path& script, e2e::LaunchOptions options) {
    std::vector<std::string> args{"--headless", "--summary", "--data-dir", p.data.string(), "--scene", "Level1",
                                  "--frames", std::to_string(kFrames), "--input", script.string(),
                                  "--trace", "/dev/stdout"};
    options.args.insert(options.args.begin(), args.begin(), args.end());
    Outcome o;
    o.run = e2e::GameProcess(options).Wait();
    std::size_t start = 0;
    std::vector<nlohmann::json> lines;
    for (std::size_t end; (end = o.run.out.find('\n', start)) != std::string::npos; start = end + 1)
        lines.push_back(nlohmann::json::parse(o.run.out.substr(start, end - start), nullptr, false));
    if (!lines.empty()) {
        o.summary = lines.back();
        lines.pop_back();
    }
    o.trace = std::move(lines);
    return o;
}

std::vector<Case> Cases() {
    std::vector<Case> cases;
    cases.push_back({
        .name = "read-only data directory",
        .prepare =
            [](const Paths& p, const fs::path& work, e2e::LaunchOptions& o) {
                // Root ignores permissions: the game then runs as "nobody", who must
                // reach the test's folder.
                fs::permissions(work, fs::perms::others_read | fs::perms::others_exec, fs::perm_options::add);
                SetReadOnly(p.data, true);
                o.dropRoot = true;
            },
        .reports =
            [](const Paths& p) {
                return std::vector<Report>{
                    {"log: cannot open " + p.log.string()},
                    {"settings store: cannot open " + p.settings.string() +
                     " (the file can only be read, not written); its saved values are used"},
                    {"Error occured when trying to save data to file: " + p.save.string()},
                };
            },
        .unwritable = true,
    });
    cases.push_back({
        .name = "full disk",
        .prepare = [](const Paths&, const fs::path&, e2e::LaunchOptions& o) { o.fileSizeLimit = 0; },
        .reports =
            [](const Paths& p) {
                return std::vector<Report>{
                    {"log: cannot write " + p.log.string()},
                    {"settings store: cannot write " + p.settings.string()},
                    {"settings store: the last changes are lost: cannot write " + p.settings.string()},
                    {"Error occured when trying to save data to file: " + p.save.string()},
                };
            },
        .unwritable = true,
    });
    const std::string garbageDb = Garbage(5000);
    cases.push_back({
        .name = "garbage settings.db",
        .prepare = [garbageDb](const Paths& p, const fs::path&, e2e::LaunchOptions&) { WriteFile(p.settings, garbageDb); },
        .reports =
            [](const Paths& p) {
                return std::vector<Report>{{"settings store: " + p.settings.string() +
                                            " is unreadable (file is not a database); moved it to " +
                                            p.settings.string() + ".corrupt-1"}};
            },
        .freshSettings = true,
        .after = [garbageDb](const Paths& p) { EXPECT_EQ(e2e::ReadText(p.settings.string() + ".corrupt-1"), garbageDb); },
    });
    const std::string garbageSave = Garbage(3000);
    // A record the game wrote, padded past the reader's 4 MiB limit.
    auto hugeSave = std::make_shared<std::string>();
    const auto keptAside = [](std::shared_ptr<const std::string> bytes) {
        return [bytes](const Paths& p) {
            EXPECT_TRUE(e2e::ReadText(p.save.string() + ".corrupt-1") == *bytes) << "the damaged save is not kept";
        };
    };
    const auto rolledBack = [](const Paths& p) {
        return std::vector<Report>{
            {"Failed to load data file. Attempting to roll back."},
            {"kept the unreadable save file " + p.save.string() + " as " + p.save.string() + ".corrupt-1"},
            {"Had to roll back to backup file at: " + p.backup.string()},
        };
    };
    cases.push_back({
        .name = "garbage save file",
        .prepare = [garbageSave](const Paths& p, const fs::path&, e2e::LaunchOptions&) { WriteFile(p.save, garbageSave); },
        .reports = rolledBack,
        .after = keptAside(std::make_shared<const std::string>(garbageSave)),
    });
    cases.push_back({
        .name = "huge save file",
        .prepare =
            [hugeSave](const Paths& p, const fs::path&, e2e::LaunchOptions&) {
                *hugeSave = e2e::ReadText(p.save) + std::string(5u << 20, ' ');
                WriteFile(p.save, *hugeSave);
            },
        // The kept copy holds the head of the file, as much as a save can hold.
        .reports =
            [hugeSave](const Paths& p) {
                return std::vector<Report>{
                    {"Failed to load data file. Attempting to roll back."},
                    {"kept the first " + std::to_string(game::FileDataHandler::maxDamagedCopyBytes) +
                     " bytes of the unreadable save file " + p.save.string() + " (" + std::to_string(hugeSave->size()) +
                     " bytes) as " + p.save.string() + ".corrupt-1"},
                    {"Had to roll back to backup file at: " + p.backup.string()},
                };
            },
        .after =
            [hugeSave](const Paths& p) {
                EXPECT_TRUE(e2e::ReadText(p.save.string() + ".corrupt-1") ==
                            hugeSave->substr(0, game::FileDataHandler::maxDamagedCopyBytes))
                    << "the head of the damaged save is not kept";
            },
    });
    cases.push_back({
        .name = "garbage save file without a backup",
        .prepare =
            [garbageSave](const Paths& p, const fs::path&, e2e::LaunchOptions&) {
                WriteFile(p.save, garbageSave);
                fs::remove(p.backup);
            },
        .reports =
            [](const Paths& p) {
                return std::vector<Report>{
                    {"Failed to load data file. Attempting to roll back."},
                    {"Error occured when trying to roll back to backup file at: " + p.backup.string()},
                    {"kept the unreadable save file " + p.save.string() + " as " + p.save.string() +
                     ".unreadable before starting a new game"},
                };
            },
        // A new game replaces the record; the old file is the copy beside it.
        .keepsDeaths = false,
        .after = [garbageSave](const Paths& p) { EXPECT_EQ(e2e::ReadText(p.save.string() + ".unreadable"), garbageSave); },
    });
    cases.push_back({
        .name = "garbage config.json",
        .prepare =
            [](const Paths& p, const fs::path&, e2e::LaunchOptions&) { WriteFile(p.config, "{\"format\": 1, \"mast"); },
        // Headless runs keep the default desktop settings so that replays stay exact:
        // the file is not read, and must be left as it is.
        .reports = [](const Paths&) { return std::vector<Report>{}; },
        .after = [](const Paths& p) { EXPECT_EQ(e2e::ReadText(p.config), "{\"format\": 1, \"mast"); },
    });
    cases.push_back({
        .name = "missing font",
        .prepare =
            [](const Paths&, const fs::path& work, e2e::LaunchOptions& o) {
                // The game's text uses system fonts (DejaVu). An assets overlay of every
                // scene and prefab names fonts this system lacks, which is what the game
                // meets on a system without DejaVu.
                const fs::path source = testing_support::TestDataDir().parent_path() / "assets";
                const fs::path overlay = work / "assets";
                for (const char* folder : {"scenes", "prefabs"}) {
                    fs::create_directories(overlay / folder);
                    for (const auto& entry : fs::directory_iterator(source / folder)) {
                        if (!entry.is_regular_file()) continue;
                        std::string text = e2e::ReadText(entry.path());
                        for (std::size_t at; (at = text.find("\"DejaVuSans")) != std::string::npos;)
                            text.replace(at, 11, "\"EmberleapMissingSans");
                        WriteFile(overlay / folder / entry.path().filename(), text);
                    }
                }
                // Text is drawn only when a frame is rendered.
                o.args = {"--assets", overlay.string(), "--screenshot", (work / "shot.png").string()};
            },
        .reports =
            [](const Paths&) {
                // The menu's buttons are bold; plain text may not be on the screen.
                return std::vector<Report>{{"EmberleapMissingSans-Bold.ttf not found"},
                                           {.text = "EmberleapMissingSans.ttf not found", .optional = true}};
            },
    });
    cases.push_back({
        .name = "no sound device",
        // Headless runs are always muted and never open a device; the variable makes
        // sure that none would be found should one be tried.
        .prepare =
            [](const Paths&, const fs::path&, e2e::LaunchOptions& o) {
                o.env = {{"SDL_AUDIODRIVER", "emberleap-no-such-driver"}};
            },
        .reports = [](const Paths&) { return std::vector<Report>{}; },
    });
    return cases;
}

// The run ended well and played: the player walked into the level, then the menu
// sold a life, starting from the prepared progress or, with `freshSettings`, from a
// new player's.
// False, with the failure, when the run did not end well.
bool ExpectPlayed(const Outcome& o, bool freshSettings) {
    if (o.run.exitCode != 0 || !o.summary.is_object()) {
        ADD_FAILURE() << (o.run.exitCode == 126 ? "the child could not set its limits or become the user nobody"
                                                 : "exit code " + std::to_string(o.run.exitCode))
                      << "\n" << o.run.err << "\n" << o.run.out;
        return false;
    }
    double furthest = 0;
    int coinsInLevel = -1;
    for (const auto& line : o.trace) {
        if (!line.is_object() || line["scene"] != "Level1" || !line["player"].is_object()) continue;
        furthest = std::max(furthest, line["player"]["x"].get<double>());
        coinsInLevel = line["coins"].get<int>();
    }
    EXPECT_GT(furthest, 3.0) << "the player did not move";
    EXPECT_EQ(o.summary["scene"], "MainMenu");
    EXPECT_GE(coinsInLevel, freshSettings ? kNewCoins : kCoins) << "the player's coins were not there";
    EXPECT_EQ(o.summary["lives"], (freshSettings ? kNewLives : kLives) + 1);
    EXPECT_EQ(o.summary["coins"], coinsInLevel - kLifePrice);
    return true;
}

TEST(HostileDataDirectory, TheGamePlaysReportsEachProblemOnceAndLosesNothing) {
    for (const Case& c : Cases()) {
        SCOPED_TRACE(c.name);
        testing_support::TempDir work;
        const Paths p = e2e::PlayerFolderIn(work.Path() / "data");
        WriteProgress(p);
        const fs::path script = e2e::WriteScript(work.Path(), "play.txt", kScript);
        e2e::LaunchOptions options;
        c.prepare(p, work.Path(), options);
        const Snapshot before = Take(p.data);

        const Outcome o = Play(p, script, options);
        if (c.unwritable) SetReadOnly(p.data, false);

        if (!ExpectPlayed(o, c.freshSettings)) continue;
        ExpectReportedOnce(ProblemLines(o.run.err), c.reports(p));

        // Nothing the player had is lost.
        if (c.unwritable) {
            ExpectUnchanged(before, Take(p.data));
        } else {
            engine::Log log(true);
            log.SetCapture(true);
            auto store = engine::SettingsStore::Open(p.settings, log);
            EXPECT_TRUE(log.Captured().empty()) << log.Captured().front().text;
            EXPECT_EQ(store->GetInt(GlobalDbValue::global_coin, -1), o.summary["coins"].get<int>());
            EXPECT_EQ(store->GetInt(GlobalDbValue::global_lives, -1), o.summary["lives"].get<int>());
        }
        engine::Log log(true);
        game::FileDataHandler reader(p.data, "data.game", true, log);
        const auto record = reader.Load("profile1", false);
        EXPECT_TRUE(record.has_value()) << "the save file does not load";
        if (record && c.keepsDeaths) {
            EXPECT_EQ(record->deathCount, kDeaths) << "the saved record lost its progress";
        }
        if (c.after) c.after(p);
    }
}

// A file system that is really full (a small tmpfs, filled up, in a mount namespace
// of the run's own) fails writes with ENOSPC, as the file-size limit above fails them
// with EFBIG; the data directory's files are copied out after the run for the checks.
TEST(HostileDataDirectory, AFullFileSystemLosesNothing) {
    testing_support::TempDir work;
    const fs::path probe = work.Path() / "probe";
    fs::create_directories(probe);
    const std::string mountProbe = "/usr/bin/unshare -rm /bin/sh -c 'mount -t tmpfs -o size=64k tmpfs " +
                                   probe.string() + "' >/dev/null 2>&1";
    if (!fs::exists("/usr/bin/unshare") || std::system(mountProbe.c_str()) != 0)
        GTEST_SKIP() << "no private mounts here (needs unshare -rm); the file-size limit case covers full writes";

    const Paths staged = e2e::PlayerFolderIn(work.Path() / "staged");
    WriteProgress(staged);
    const Snapshot before = Take(staged.data);
    const Paths p = e2e::PlayerFolderIn(work.Path() / "data");
    const fs::path after = work.Path() / "after";
    fs::create_directories(p.data);
    fs::create_directories(after);
    const fs::path runner = e2e::WriteScript(work.Path(), "full.sh",
                                             "set -e\n"
                                             "mount -t tmpfs -o size=1m tmpfs \"$DATA\"\n"
                                             "cp -a \"$STAGED/.\" \"$DATA/\"\n"
                                             "head -c 4m /dev/zero > \"$DATA/filler\" 2>/dev/null || true\n"
                                             "set +e\n"
                                             "\"$@\"\n"
                                             "status=$?\n"
                                             "rm -f \"$DATA/filler\"\n"
                                             "cp -a \"$DATA/.\" \"$AFTER/\"\n"
                                             "exit $status\n");
    e2e::LaunchOptions options;
    options.wrapper = {"/usr/bin/unshare", "-rm", "/bin/sh", runner.string()};
    options.env = {{"DATA", p.data.string()}, {"STAGED", staged.data.string()}, {"AFTER", after.string()}};
    const fs::path script = e2e::WriteScript(work.Path(), "play.txt", kScript);
    const Outcome o = Play(p, script, options);

    if (!ExpectPlayed(o, false)) return;
    ExpectReportedOnce(ProblemLines(o.run.err),
                       {{"log: cannot write " + p.log.string()},
                        {"settings store: cannot write " + p.settings.string() + " (database or disk is full)"},
                        {"settings store: the last changes are lost: cannot write " + p.settings.string()},
                        {"Error occured when trying to save data to file: " + p.save.string()}});
    EXPECT_NE(o.run.err.find("No space left on device"), std::string::npos) << o.run.err;
    ExpectUnchanged(before, Take(after));
}

// Sound devices and the desktop config are opened only with a window: SDL's dummy
// video driver gives the game a window on no screen, a driver name that does not
// exist leaves it without a sound device, and the config file is garbage. The game
// runs its frames until the desktop's SIGTERM, which ends it as closing the window.
TEST(HostileDataDirectory, AWindowWithoutSoundAndWithAGarbageConfigStartsAndQuitsCleanly) {
    testing_support::TempDir work;
    const Paths p = e2e::PlayerFolderIn(work.Path() / "data");
    WriteProgress(p);
    const std::string garbage = "{\"format\": 1, \"mast";
    WriteFile(p.config, garbage);

    e2e::LaunchOptions options;
    options.args = {"--data-dir", p.data.string(), "--scene", "MainMenu"};
    options.env = {{"SDL_VIDEODRIVER", "dummy"}, {"SDL_AUDIODRIVER", "emberleap-no-such-driver"}};
    e2e::GameProcess game(options);
    ASSERT_TRUE(game.Started());
    // The advert service starts on the menu's first frames.
    const bool running =
        game.ReadUntil([](const std::string& err) { return err.find("] [info] Ads Start") != std::string::npos; });
    const e2e::Finished end = game.Terminate();
    ASSERT_TRUE(running) << end.err;
    EXPECT_EQ(end.exitCode, 0) << end.err;
    ExpectReportedOnce(ProblemLines(end.err),
                       {{"no audio device (Audio target 'emberleap-no-such-driver' not available)"},
                        {p.config.string() + ": invalid JSON; using the defaults for these (the file is kept as " +
                         p.config.string() + ".corrupt-1)"}});

    EXPECT_EQ(e2e::ReadText(p.config.string() + ".corrupt-1"), garbage) << "the garbage config is kept aside";
    EXPECT_TRUE(nlohmann::json::parse(e2e::ReadText(p.config), nullptr, false).is_object())
        << "the quit saves a readable config";
    engine::Log log(true);
    {
        auto store = engine::SettingsStore::Open(p.settings, log);
        EXPECT_EQ(store->GetInt(GlobalDbValue::global_coin, -1), kCoins);
        EXPECT_EQ(store->GetInt(GlobalDbValue::global_lives, -1), kLives);
        EXPECT_EQ(store->GetInt(GlobalDbValue::global_currentlevelIndex, -1), kLevelIndex);
    }
    const auto record = game::FileDataHandler(p.data, "data.game", true, log).Load("profile1", false);
    ASSERT_TRUE(record.has_value());
    EXPECT_EQ(record->deathCount, kDeaths);
}

}  // namespace
