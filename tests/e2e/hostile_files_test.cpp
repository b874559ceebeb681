// The real game, headless, against files and options that work against it: empty
// option values, outputs onto a full disk. Each case is built in fresh folders
// beside a data directory holding a player's progress; the run must end with the
// status the case expects, name the problem in one line with its path (or option)
// and reason, and lose nothing the player had.
#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <SDL_image.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "tests/e2e/GameProcess.h"
#include "tests/e2e/PlayerFolder.h"

namespace {

namespace fs = std::filesystem;
using game::GlobalDbValue;

// A file the game may leave in the data directory is never larger than this.
constexpr std::uintmax_t kLargestFile = 8u << 20;
// A new player's coins.
constexpr int kNewCoins = 300;

/// The folders of one case: the player's data directory, a home of the run's own
/// (so a run that falls back to the default data directory is caught), and room for
/// the case's own files.
struct Folders {
    fs::path work;
    e2e::PlayerFolder player;
    fs::path home;
};

/// A headless run of `scene` on the data folder `data`, `frames` long.
std::vector<std::string> PlayArgs(const fs::path& data, int frames = 30, const std::string& scene = "Level1") {
    return {"--headless", "--data-dir", data.string(), "--scene", scene, "--frames", std::to_string(frames)};
}

struct Case {
    const char* name;
    /// Builds the case in the folders and sets the run's arguments.
    std::function<void(const Folders&, e2e::LaunchOptions&)> prepare;
    int exitCode;
    /// The one line that names the problem, with its path or option and reason;
    /// unset when the run reports no problem at all.
    std::function<std::string(const Folders&)> line;
    /// Not one file of the player's folder changes: the run stops at its command line
    /// or is given another folder.
    bool playerFolderUntouched = false;
    /// File writes fail (a file-size limit, a read-only folder): the game's own reports
    /// of its log, settings store and save failing may come too.
    bool writesFail = false;
    /// The notice on screen from the first frame to the last; empty: none at all.
    std::string notice;
    /// The run plays as a new player (its folder holds nothing of the player's).
    bool newPlayer = false;
    /// Another copy of the game runs on the player's folder for as long as this one.
    bool anotherCopyRunning = false;
    /// Undoes what the case did to the folders, right after the run.
    std::function<void(const Folders&)> undo = nullptr;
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
                    o.args = PlayArgs(f.player.data);
                    // The option in question comes last, so it overrides any earlier one.
                    o.args.insert(o.args.end(), {option, ""});
                },
            .exitCode = 2,
            .line =
                [option](const Folders&) {
                    return "emberleap: option " + std::string(option) + " needs a value, and \"\" is empty";
                },
            .playerFolderUntouched = true,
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
                    o.args = PlayArgs(f.player.data, sizeLimit ? 600 : 30);
                    o.args.insert(o.args.end(), {option, target(f).string()});
                    if (sizeLimit) o.fileSizeLimit = 16 << 10;
                },
            .exitCode = 1,
            .line = [target, line](const Folders& f) { return line(target(f).string()); },
            .writesFail = sizeLimit,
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
                o.args = PlayArgs(f.player.data);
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
                o.args = PlayArgs(f.player.data, 120);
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
                o.args = PlayArgs(f.player.data, 120, "MainMenu");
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
    // Progress that cannot be kept: the player is told from the first frame and for
    // as long as it lasts, and the game plays on.
    const auto unusable = [&cases](const char* name, std::function<fs::path(const Folders&)> folder,
                                   const std::string& systemReason, const std::string& plainReason) {
        cases.push_back({
            .name = name,
            .prepare = [folder](const Folders& f, e2e::LaunchOptions& o) { o.args = PlayArgs(folder(f), 60); },
            .exitCode = 0,
            .line =
                [folder, systemReason](const Folders& f) {
                    return "data directory: cannot use " + folder(f).string() + " (" + systemReason + ")";
                },
            .playerFolderUntouched = true,
            .notice = "Progress not saved: the data folder cannot be used (" + plainReason + ")",
            .newPlayer = true,
        });
    };
    unusable("data folder is a file",
             [](const Folders& f) {
                 const fs::path file = f.work / "notes.txt";
                 if (!fs::exists(file)) e2e::WriteFile(file, "the player's notes");
                 return file;
             },
             "Not a directory", "a file is in the way");
    unusable("data folder is a link to nothing",
             [](const Folders& f) {
                 const fs::path link = f.work / "gone";
                 std::error_code exists;
                 if (!fs::is_symlink(link, exists)) fs::create_symlink(f.work / "missing", link);
                 return link;
             },
             "File exists", "it is a link to nothing");
    unusable("data folder links go round in a loop",
             [](const Folders& f) {
                 std::error_code exists;
                 if (!fs::is_symlink(f.work / "loop-a", exists)) {
                     fs::create_symlink(f.work / "loop-b", f.work / "loop-a");
                     fs::create_symlink(f.work / "loop-a", f.work / "loop-b");
                 }
                 return f.work / "loop-a";
             },
             "Too many levels of symbolic links", "its links go round in a loop");
    unusable("data folder name too long", [](const Folders& f) { return f.work / std::string(300, 'x'); },
             "File name too long", "its name is too long");
    cases.push_back({
        .name = "read-only data folder",
        .prepare =
            [](const Folders& f, e2e::LaunchOptions& o) {
                o.args = PlayArgs(f.player.data, 60);
                // Root ignores permissions: the game then runs as "nobody", who must
                // reach the test's folder.
                fs::permissions(f.work, fs::perms::others_read | fs::perms::others_exec, fs::perm_options::add);
                e2e::SetReadOnly(f.player.data, true);
                o.dropRoot = true;
            },
        .exitCode = 0,
        .line =
            [](const Folders& f) {
                return "settings store: cannot open " + f.player.settings.string() +
                       " (the file can only be read, not written); its saved values are used, and settings are kept "
                       "in memory only for this run";
            },
        .playerFolderUntouched = true,
        .writesFail = true,
        .notice = "Progress not saved: the data folder is read-only",
        .undo = [](const Folders& f) { e2e::SetReadOnly(f.player.data, false); },
    });
    cases.push_back({
        .name = "another copy of the game on the same data folder",
        .prepare = [](const Folders& f, e2e::LaunchOptions& o) { o.args = PlayArgs(f.player.data, 60); },
        .exitCode = 0,
        .line =
            [](const Folders& f) {
                return "data directory: another copy of the game is using " + f.player.data.string() +
                       "; this one keeps its progress in memory only";
            },
        .notice = "Progress not saved: another copy of the game is running",
        .anotherCopyRunning = true,
    });
    return cases;
}

// The reports a run whose writes fail may add: the log, the settings store and the
// save file cannot be written either, and each says so once.
bool WriteFailureReport(const std::string& line, const e2e::PlayerFolder& p) {
    for (const std::string& known :
         {"settings store: cannot write " + p.settings.string(),
          "settings store: cannot open " + p.settings.string(),
          "settings store: the last changes are lost: cannot write " + p.settings.string(),
          "log: cannot write " + p.log.string(), "log: cannot open " + p.log.string(),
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
    // A windowed copy may write the config back with its window's size; the player's
    // own setting stays.
    const nlohmann::json config = nlohmann::json::parse(e2e::ReadText(p.config), nullptr, false);
    EXPECT_EQ(config.value("masterVolume", -1.0), 0.25) << config.dump();
}

// A first copy of the game in a window on no screen (SDL's dummy video driver), on
// the player's folder, running in real time until it is told to end; returned once
// its main menu is up.
std::unique_ptr<e2e::GameProcess> StartFirstCopy(const Folders& f) {
    e2e::LaunchOptions options;
    options.args = {"--data-dir", f.player.data.string(), "--scene", "MainMenu", "--mute"};
    options.env = {{"SDL_VIDEODRIVER", "dummy"}, {"SDL_AUDIODRIVER", "dummy"}, {"HOME", f.home.string()}};
    auto first = std::make_unique<e2e::GameProcess>(options);
    const bool up =
        first->ReadUntil([](const std::string& err) { return err.find("] [info] Ads Start") != std::string::npos; });
    EXPECT_TRUE(up) << "the first copy did not start";
    return first;
}

// stdout holds one trace line per frame, then the summary: the notice is on screen
// in the first frame, every frame after, and at the end.
void ExpectNoticeThroughout(const std::string& out, const std::string& notice, int coins) {
    std::vector<nlohmann::json> lines;
    std::size_t start = 0;
    for (std::size_t end; (end = out.find('\n', start)) != std::string::npos; start = end + 1)
        lines.push_back(nlohmann::json::parse(out.substr(start, end - start), nullptr, false));
    ASSERT_GE(lines.size(), 2u) << out;
    EXPECT_EQ(lines.front().value("frame", 0), 1) << "the first line is the first frame's";
    for (const nlohmann::json& line : lines) {
        ASSERT_TRUE(line.is_object()) << out;
        EXPECT_EQ(line["progressNotice"], notice) << line.dump();
    }
    // The game plays from the player's values all the same, where it can read them.
    EXPECT_EQ(lines.back()["coins"], coins);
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
        if (!c.notice.empty()) options.args.insert(options.args.end(), {"--trace", "/dev/stdout", "--summary"});
        const e2e::Snapshot before = e2e::Take(f.player.data);

        std::unique_ptr<e2e::GameProcess> first;
        if (c.anotherCopyRunning) first = StartFirstCopy(f);
        const e2e::Finished run = e2e::GameProcess(options).Wait();
        if (first) {
            const e2e::Finished firstRun = first->Terminate();
            EXPECT_EQ(firstRun.exitCode, 0) << firstRun.err;
        }
        if (c.undo) c.undo(f);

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
            if (!(c.line && EndsWith(line, expected)) && !(c.writesFail && WriteFailureReport(line, f.player))) {
                ADD_FAILURE() << "unexpected: " << line;
            }
        }

        if (!c.notice.empty()) ExpectNoticeThroughout(run.out, c.notice, c.newPlayer ? kNewCoins : e2e::kCoins);
        if (c.playerFolderUntouched) e2e::ExpectUnchanged(before, e2e::Take(f.player.data));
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

// The same frame of Level1 drawn with the notice up (the data folder is a file) and
// without it differs only in a strip at the bottom edge, clear of the hero standing
// on the ground, the health bar, the counters, the timer and the pause button.
TEST(HostileFiles, TheNoticeTakesOnlyItsStripAtTheBottomEdge) {
    testing_support::TempDir work;
    const fs::path blocked = work.Path() / "notes.txt";
    e2e::WriteFile(blocked, "the player's notes");
    const auto shoot = [&](const fs::path& data, const std::string& name) {
        const fs::path shot = work.Path() / name;
        e2e::LaunchOptions o;
        o.args = {"--headless", "--data-dir", data.string(), "--scene", "Level1", "--frames", "30",
                  "--screenshot", shot.string()};
        const e2e::Finished run = e2e::GameProcess(o).Wait();
        EXPECT_EQ(run.exitCode, 0) << run.err;
        return shot;
    };
    SDL_Surface* with = IMG_Load(shoot(blocked, "with.png").c_str());
    SDL_Surface* without = IMG_Load(shoot(work.Path() / "data", "without.png").c_str());
    ASSERT_NE(with, nullptr);
    ASSERT_NE(without, nullptr);
    SDL_Surface* a = SDL_ConvertSurfaceFormat(with, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_Surface* b = SDL_ConvertSurfaceFormat(without, SDL_PIXELFORMAT_ARGB8888, 0);
    ASSERT_EQ(a->w, b->w);
    ASSERT_EQ(a->h, b->h);
    const int height = a->h;
    int top = height, left = a->w, right = -1;
    for (int y = 0; y < a->h; ++y)
        for (int x = 0; x < a->w; ++x) {
            const auto pixel = [x, y](SDL_Surface* s) {
                return static_cast<const Uint32*>(s->pixels)[y * s->pitch / 4 + x];
            };
            if (pixel(a) == pixel(b)) continue;
            top = std::min(top, y);
            left = std::min(left, x);
            right = std::max(right, x);
        }
    SDL_FreeSurface(a);
    SDL_FreeSurface(b);
    SDL_FreeSurface(with);
    SDL_FreeSurface(without);
    ASSERT_GE(right, 0) << "the notice is not drawn";
    // 720 rows high: the notice's strip is the last 30 (the hero's feet are at about 590).
    EXPECT_GE(top, height - 30) << "the notice reaches up into the play";
    EXPECT_GE(left, 200);
    EXPECT_LE(right, 1080);
}

}  // namespace
