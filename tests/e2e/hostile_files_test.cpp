// The real game, headless, against files and options that work against it: empty
// option values, outputs onto a full disk. Each case is built in fresh folders
// beside a data directory holding a player's progress; the run must end with the
// status the case expects, name the problem in one line with its path (or option)
// and reason, and lose nothing the player had.
#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "tests/e2e/GameProcess.h"
#include "tests/e2e/PlayerFolder.h"

namespace {

namespace fs = std::filesystem;
using game::GlobalDbValue;

// A file the game may leave in the data directory is never larger than this.
constexpr std::uintmax_t kLargestFile = 8u << 20;

/// The folders of one case: the player's data directory, a home of the run's own
/// (so a run that falls back to the default data directory is caught), and room for
/// the case's own files.
struct Folders {
    fs::path work;
    e2e::PlayerFolder player;
    fs::path home;
};

/// A headless run of `scene` on the player's folder, `frames` long.
std::vector<std::string> PlayArgs(const Folders& f, int frames = 30, const std::string& scene = "Level1") {
    return {"--headless", "--data-dir", f.player.data.string(), "--scene", scene, "--frames", std::to_string(frames)};
}

struct Case {
    const char* name;
    /// Builds the case in the folders and sets the run's arguments.
    std::function<void(const Folders&, e2e::LaunchOptions&)> prepare;
    int exitCode;
    /// The one line that names the problem, with its path or option and reason;
    /// unset when the run reports no problem at all.
    std::function<std::string(const Folders&)> line;
    /// The run stops at its command line: not one file of the player's changes.
    bool stopsBeforeStart = false;
    /// Every file write fails (a file-size limit): the game's own reports of its
    /// settings store and save failing may come too.
    bool everyWriteFails = false;
    /// The player's progress is as it was before the run (false where the case's
    /// point is to clear it; `after` checks what must hold instead).
    bool keepsProgress = true;
    std::function<void(const Folders&)> after = nullptr;
};

// Level1 from the given copy of its scene file, in an assets folder of the case's own
// that the game reads before its installed data.
void OverlayLevel1(const Folders& f, e2e::LaunchOptions& o, const std::function<void(nlohmann::json&)>& change) {
    const fs::path source = testing_support::TestDataDir().parent_path() / "assets" / "scenes" / "Level1.json";
    nlohmann::json scene = nlohmann::json::parse(e2e::ReadText(source));
    change(scene);
    fs::create_directories(f.work / "assets" / "scenes");
    e2e::WriteFile(f.work / "assets" / "scenes" / "Level1.json", scene.dump());
    o.args.insert(o.args.end(), {"--assets", (f.work / "assets").string()});
}

std::vector<Case> Cases() {
    std::vector<Case> cases;
    for (const char* option : {"--data-dir", "--input", "--trace", "--screenshot", "--assets", "--scene"}) {
        cases.push_back({
            .name = option,
            .prepare =
                [option](const Folders& f, e2e::LaunchOptions& o) {
                    o.args = PlayArgs(f);
                    // The option in question comes last, so it overrides any earlier one.
                    o.args.insert(o.args.end(), {option, ""});
                },
            .exitCode = 2,
            .line =
                [option](const Folders&) {
                    return "emberleap: option " + std::string(option) + " needs a value, and \"\" is empty";
                },
            .stopsBeforeStart = true,
        });
    }
    // Outputs onto a device that is always full, and past a file-size limit (writes
    // fail with EFBIG there, as they fail with ENOSPC on a full disk).
    const auto output = [&cases](const char* name, const char* option, std::function<fs::path(const Folders&)> target,
                                 std::function<std::string(const std::string&)> line, bool sizeLimit) {
        cases.push_back({
            .name = name,
            .prepare =
                [option, target, sizeLimit](const Folders& f, e2e::LaunchOptions& o) {
                    // Long enough for the trace to outgrow the limit.
                    o.args = PlayArgs(f, sizeLimit ? 600 : 30);
                    o.args.insert(o.args.end(), {option, target(f).string()});
                    if (sizeLimit) o.fileSizeLimit = 16 << 10;
                },
            .exitCode = 1,
            .line = [target, line](const Folders& f) { return line(target(f).string()); },
            .everyWriteFails = sizeLimit,
        });
    };
    const auto fullDevice = [](const Folders&) { return fs::path("/dev/full"); };
    const auto traceLine = [](const std::string& path) { return "emberleap: the trace: cannot write " + path + ": "; };
    const auto shotLine = [](const std::string& path) {
        return "emberleap: screenshot " + path + ": cannot write " + path + ": ";
    };
    const std::string full = "No space left on device";
    const std::string tooLarge = "File too large";
    output("trace onto a full device", "--trace", fullDevice,
           [=](const std::string& path) { return traceLine(path) + full; }, false);
    output("screenshot onto a full device", "--screenshot", fullDevice,
           [=](const std::string& path) { return shotLine(path) + full; }, false);
    output("trace past a file-size limit", "--trace", [](const Folders& f) { return f.work / "trace.jsonl"; },
           [=](const std::string& path) { return traceLine(path) + tooLarge; }, true);
    output("screenshot past a file-size limit", "--screenshot", [](const Folders& f) { return f.work / "shot.png"; },
           [=](const std::string& path) { return shotLine(path) + tooLarge; }, true);
    cases.push_back({
        .name = "summary onto a full standard output",
        .prepare =
            [](const Folders& f, e2e::LaunchOptions& o) {
                o.args = PlayArgs(f);
                o.args.push_back("--summary");
                o.wrapper = {"/bin/sh", "-c", "exec \"$@\" >/dev/full", "sh"};
            },
        .exitCode = 1,
        .line = [full](const Folders&) { return "emberleap: the summary: cannot write standard output: " + full; },
    });
    cases.push_back({
        .name = "a save file named after the settings store",
        .prepare =
            [](const Folders& f, e2e::LaunchOptions& o) {
                o.args = PlayArgs(f, 120);
                // The empty profile is the data directory itself: such a save would
                // replace the live settings database.
                OverlayLevel1(f, o, [](nlohmann::json& scene) {
                    nlohmann::json& saves = scene["objects"][0]["overrides"][".:DataPersistenceManager"];
                    ASSERT_EQ(saves["fileName"], "data.game") << "Level1's first object is no longer its saves";
                    saves["fileName"] = "settings.db";
                    saves["testSelectedProfileId"] = "";
                });
            },
        .exitCode = 0,
        .line =
            [](const Folders& f) {
                return "Refused save file name \"settings.db\" in data directory " + f.player.data.string() +
                       ": it is the name of one of the game's own files; the save file name must be a single plain "
                       "file name";
            },
    });
    cases.push_back({
        .name = "clear all data",
        .prepare =
            [](const Folders& f, e2e::LaunchOptions& o) {
                e2e::WriteFile(f.player.data / "best_times.json", R"({"format": 1, "levels": {"Level1": 61.5}})");
                const fs::path script = e2e::WriteScript(f.work, "clear.txt",
                                                         "30 tap button:Canvas/StartMenu/ClearData\n"
                                                         "45 tap button:Canvas/ConfirmClear/Card/Yes\n");
                o.args = PlayArgs(f, 120, "MainMenu");
                o.args.insert(o.args.end(), {"--input", script.string()});
            },
        .exitCode = 0,
        .keepsProgress = false,
        .after =
            [](const Folders& f) {
                EXPECT_FALSE(fs::exists(f.player.data / "best_times.json")) << "the best times were kept";
                engine::Log log(true);
                auto store = engine::SettingsStore::Open(f.player.settings, log);
                // Gone, or back at a new player's values.
                EXPECT_EQ(store->GetInt(GlobalDbValue::global_coin, 300), 300);
                EXPECT_EQ(store->GetInt(GlobalDbValue::global_currentlevelIndex, 0), 0);
            },
    });
    return cases;
}

// The reports a run with every write failing may add: the settings store and the
// save file cannot be written either, and each says so once.
bool FullDiskReport(const std::string& line, const e2e::PlayerFolder& p) {
    for (const std::string& known :
         {"settings store: cannot write " + p.settings.string(),
          "settings store: the last changes are lost: cannot write " + p.settings.string(),
          "log: cannot write " + p.log.string(),
          "Error occured when trying to save data to file: " + p.save.string()})
        if (line.find(known) != std::string::npos) return true;
    return false;
}

// A log line carries its time and level in front of the message.
bool EndsWith(const std::string& line, const std::string& message) {
    return line.size() >= message.size() && line.compare(line.size() - message.size(), message.size(), message) == 0;
}

void ExpectProgressKept(const e2e::PlayerFolder& p) {
    engine::Log log(true);
    {
        auto store = engine::SettingsStore::Open(p.settings, log);
        EXPECT_EQ(store->GetInt(GlobalDbValue::global_coin, -1), e2e::kCoins);
        EXPECT_EQ(store->GetInt(GlobalDbValue::global_lives, -1), e2e::kLives);
        EXPECT_EQ(store->GetInt(GlobalDbValue::global_currentlevelIndex, -1), e2e::kLevelIndex);
    }
    const auto record = game::FileDataHandler(p.data, "data.game", true, log).Load("profile1", false);
    ASSERT_TRUE(record.has_value()) << "the save file does not load";
    EXPECT_EQ(record->deathCount, e2e::kDeaths);
    EXPECT_TRUE(fs::exists(p.backup)) << "the backup went missing";
    EXPECT_EQ(e2e::ReadText(p.config), "{\"format\": 1, \"masterVolume\": 0.25}\n");
}

TEST(HostileFiles, EachCaseEndsWithItsStatusOneLineAndNothingLost) {
    for (const Case& c : Cases()) {
        SCOPED_TRACE(c.name);
        testing_support::TempDir work;
        const Folders f{work.Path(), e2e::PlayerFolderIn(work.Path() / "data"), work.Path() / "home"};
        fs::create_directories(f.home);
        e2e::WriteProgress(f.player);
        e2e::LaunchOptions options;
        options.env = {{"HOME", f.home.string()}, {"XDG_DATA_HOME", (f.home / "share").string()}};
        c.prepare(f, options);
        const e2e::Snapshot before = e2e::Take(f.player.data);

        const e2e::Finished run = e2e::GameProcess(options).Wait();

        EXPECT_EQ(run.signal, 0) << run.err;
        EXPECT_EQ(run.exitCode, c.exitCode) << run.err;
        const std::string expected = c.line ? c.line(f) : std::string();
        const std::vector<std::string> problems = e2e::ProblemLines(run.err);
        if (c.line) {
            EXPECT_EQ(std::count_if(problems.begin(), problems.end(), [&](const std::string& line) {
                          return EndsWith(line, expected);
                      }),
                      1)
                << "expected once: " << expected << "\n" << run.err;
        }
        for (const std::string& line : problems) {
            if (!(c.line && EndsWith(line, expected)) && !(c.everyWriteFails && FullDiskReport(line, f.player))) {
                ADD_FAILURE() << "unexpected: " << line;
            }
        }

        if (c.stopsBeforeStart) e2e::ExpectUnchanged(before, e2e::Take(f.player.data));
        if (c.keepsProgress) ExpectProgressKept(f.player);
        if (c.after) c.after(f);
        EXPECT_TRUE(fs::is_empty(f.home)) << "the run wrote into the default data directory";
        for (const auto& entry : fs::recursive_directory_iterator(f.player.data)) {
            if (entry.is_regular_file()) {
                EXPECT_LE(entry.file_size(), kLargestFile) << entry.path();
            }
        }
    }
}

}  // namespace
