// The real game, headless, against files and options that work against it: empty
// option values, outputs onto a full disk, and files a player, a modder or bad luck
// leaves in the data or asset folder (nesting thousands of levels deep, pictures that
// would decode to gigabytes, effects asking for billions of particles, FIFOs where
// files belong, a huge save, a log that would grow for ever, a script of thousands of
// taps in one frame). Each case is built in fresh folders beside a data directory
// holding a player's progress; the run, given a time limit, must neither crash nor
// hang, end with the status the case expects, name the problem in one line with its
// path (or option) and reason, lose nothing the player had, and write no file larger
// than a bound.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <SDL_image.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/app/EngineConfig.h"
#include "engine/app/SdlPlatform.h"
#include "engine/core/LogFileSink.h"
#include "game/persistence/SaveFileFormat.h"
#include "game/settings/BestTimes.h"
#include "tests/e2e/GameProcess.h"
#include "tests/e2e/PlayerFolder.h"
#include "tests/fixtures/ProjectControls.h"

namespace {

namespace fs = std::filesystem;
using game::GlobalDbValue;

// A file the game may leave in the data directory is never larger than this.
constexpr std::uintmax_t kLargestFile = 8u << 20;
// A new player's coins.
constexpr int kNewCoins = 300;
// A run that has not ended by then hangs.
constexpr std::chrono::seconds kTimeLimit{90};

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
    /// The windowed game (on SDL's dummy video driver, quit with SIGTERM once the menu
    /// runs), for what only it reads: config.json and the gamepad mappings.
    bool windowed = false;
    /// Further lines the case brings, each once (parts of them): the steps of a
    /// rollback, say.
    std::function<std::vector<std::string>(const Folders&)> also = nullptr;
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

void MakeFifo(const fs::path& file) {
    fs::remove(file);
    ASSERT_EQ(::mkfifo(file.c_str(), 0644), 0) << file;
}

// A PNG file that holds nothing but its header, declaring `w`×`h` pixels.
std::string PngHeader(std::uint32_t w, std::uint32_t h) {
    std::string bytes("\x89PNG\r\n\x1a\n", 8);
    bytes += std::string("\0\0\0\x0d", 4) + "IHDR";
    for (std::uint32_t v : {w, h})
        for (int shift = 24; shift >= 0; shift -= 8) bytes += static_cast<char>((v >> shift) & 0xFF);
    bytes += std::string("\x08\x06\0\0\0", 5) + std::string(4, '\0');
    return bytes;
}

// `depth` arrays, each the only element of the one around it.
std::string Nested(std::size_t depth) { return std::string(depth, '[') + std::string(depth, ']'); }

// The game's own prefab with one text replaced, in an assets folder of the case's own.
void OverlayPrefab(const Folders& f, e2e::LaunchOptions& o, const std::string& prefab, const std::string& from,
                   const std::string& to) {
    const fs::path source = testing_support::TestDataDir().parent_path() / "assets" / "prefabs" / (prefab + ".json");
    std::string text = e2e::ReadText(source);
    const std::size_t at = text.find(from);
    ASSERT_NE(at, std::string::npos) << from << " in " << source;
    text.replace(at, from.size(), to);
    fs::create_directories(f.work / "assets" / "prefabs");
    e2e::WriteFile(f.work / "assets" / "prefabs" / (prefab + ".json"), text);
    o.args.insert(o.args.end(), {"--assets", (f.work / "assets").string()});
}

// The best time the player had; a case that reads best_times.json writes it first.
constexpr double kLevel1Best = 42.5;
fs::path BestTimesOf(const Folders& f) { return f.player.data / game::BestTimes::kFileName; }
void WriteBestTimes(const Folders& f, const std::string& levels) {
    e2e::WriteFile(BestTimesOf(f), R"({"format": 1, "levels": {"Level1": 42.5)" + levels + "}}\n");
}
void ExpectBestTimeKept(const Folders& f) {
    engine::Log log(true);
    EXPECT_EQ(game::BestTimes(f.player.data, log).Best("Level1"), std::optional<double>(kLevel1Best))
        << "the player's best time is gone";
}

// An engine config that knows the game's controls, as the game's own does.
engine::EngineConfig ConfigAsTheGameReadsIt() {
    engine::EngineConfig config;
    config.SetControls(testing_support::ProjectControls());
    return config;
}

// config.json read back: its volume, and no problem on the next start.
void ExpectConfigKeptAside(const Folders& f, const std::string& original) {
    EXPECT_TRUE(e2e::ReadText(f.player.config.string() + ".corrupt-1") == original) << "the player's file is not kept";
    engine::Log log(true);
    engine::EngineConfig again = ConfigAsTheGameReadsIt();
    EXPECT_TRUE(again.Open(f.player.config, log)) << "the next start cannot read what the game wrote";
    EXPECT_EQ(again.Get(engine::Setting::MasterVolume), 0.25) << "the good values were not written back";
    EXPECT_LE(fs::file_size(f.player.config), engine::EngineConfig::kMaxFileBytes);
}

std::string SetAsideLine(const fs::path& file, const std::string& problems, const std::string& dropped) {
    return file.string() + ": " + problems + "; " + dropped + " (the file is kept as " + file.string() + ".corrupt-1)";
}

// The player walks right through Level1's first coins, whose pick-up spawns a burst.
std::vector<std::string> CollectCoins(const Folders& f) {
    const fs::path script = e2e::WriteScript(f.work, "coins.txt", "10 down key:Right\n250 up key:Right\n");
    std::vector<std::string> args = PlayArgs(f.player.data, 260);
    args.insert(args.end(), {"--input", script.string()});
    return args;
}

void AddHostileFileCases(std::vector<Case>& cases);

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
    AddHostileFileCases(cases);
    return cases;
}

// Files that crashed the game, filled the disk or hung it.
void AddHostileFileCases(std::vector<Case>& cases) {
    // Deep nesting in config.json: the copy that keeps unknown members overflowed the
    // stack at start, at half the depth at the save at quit.
    for (std::size_t depth : {200000u, 100000u}) {
        const std::string text = R"({"format": 1, "masterVolume": 0.25, "future": )" + Nested(depth) + "}\n";
        cases.push_back({
            .name = depth == 200000u ? "config.json with an unknown member 400 KB deep"
                                     : "config.json with an unknown member half as deep",
            .prepare = [text](const Folders& f, e2e::LaunchOptions&) { e2e::WriteFile(f.player.config, text); },
            .exitCode = 0,
            .line =
                [](const Folders& f) {
                    return SetAsideLine(f.player.config, "future: nested deeper than 16 levels; dropped",
                                        "using the defaults for these");
                },
            .keepsProgress = false,
            .after = [text](const Folders& f) { ExpectConfigKeptAside(f, text); },
            .windowed = true,
        });
    }
    {
        // Within the bounds kept, but indented they would be many times the size a
        // start reads (indentation grows with the depth); a bad window width makes the
        // game write the file back at quit.
        std::string member = "[";
        const std::string deep = Nested(engine::EngineConfig::kMaxDepth - 2);
        while (member.size() + deep.size() + 2 < engine::EngineConfig::kMaxUnknownBytes)
            member += (member.size() > 1 ? "," : "") + deep;
        member += "]";
        std::string text = R"({"format": 1, "masterVolume": 0.25, "windowWidth": 100)";
        for (int i = 0; i < 4; ++i) text += ", \"future" + std::to_string(i) + "\": " + member;
        text += "}\n";
        cases.push_back({
            .name = "config.json with members that would indent to many MB",
            .prepare = [text](const Folders& f, e2e::LaunchOptions&) { e2e::WriteFile(f.player.config, text); },
            .exitCode = 0,
            .line =
                [](const Folders& f) {
                    return SetAsideLine(f.player.config,
                                        "windowWidth: expected a whole number from 320 to 16384, got number 100",
                                        "using the defaults for these");
                },
            .keepsProgress = false,
            .after =
                [text](const Folders& f) {
                    ExpectConfigKeptAside(f, text);
                    engine::Log log(true);
                    engine::EngineConfig again = ConfigAsTheGameReadsIt();
                    again.Open(f.player.config, log);
                    EXPECT_TRUE(again.ToJson().contains("future3")) << "the members are kept";
                },
            .windowed = true,
        });
    }
    // Building the error text of a deep best_times.json overflowed the stack each
    // time level select opened.
    cases.push_back({
        .name = "best_times.json nested deeply, read as level select opens",
        .prepare =
            [](const Folders& f, e2e::LaunchOptions& o) {
                WriteBestTimes(f, ", \"Level2\": " + Nested(300000));
                const fs::path script =
                    e2e::WriteScript(f.work, "levels.txt", "20 tap button:Canvas/StartMenu/Levels\n");
                o.args = PlayArgs(f.player.data, 60, "MainMenu");
                o.args.insert(o.args.end(), {"--input", script.string()});
            },
        .exitCode = 0,
        .line =
            [](const Folders& f) {
                return SetAsideLine(BestTimesOf(f),
                                    "levels: nested deeper than 8 levels; levels.Level2: expected a time in seconds "
                                    "above 0, got array",
                                    "those records are dropped");
            },
        .after = ExpectBestTimeKept,
    });
    // Pictures were decoded without a look at their size: past 2 GiB of rows the
    // decoder wrote wild, below that it took gigabytes.
    for (std::uint32_t side : {30000u, 16000u}) {
        cases.push_back({
            .name = side == 30000u ? "a 30000x30000 PNG in the asset folder" : "a 16000x16000 PNG in the asset folder",
            .prepare =
                [side](const Folders& f, e2e::LaunchOptions& o) {
                    fs::create_directories(f.work / "assets/backgrounds");
                    e2e::WriteFile(f.work / "assets/backgrounds/forest_far.png", PngHeader(side, side));
                    o.args = PlayArgs(f.player.data);
                    o.args.insert(o.args.end(), {"--assets", (f.work / "assets").string()});
                },
            // A level whose picture cannot be used does not load.
            .exitCode = 2,
            .line =
                [side](const Folders& f) {
                    const std::string size = std::to_string(side) + "x" + std::to_string(side);
                    return "image " + (f.work / "assets/backgrounds/forest_far.png").string() + ": " + size +
                           " pixels, wider or taller than 8192 pixels (instance at " +
                           (testing_support::TestDataDir().parent_path() / "assets/scenes/Level1.json").string() +
                           ": Background)";
                },
        });
    }
    // A count of 2^31-1 passed the loader and ended in std::bad_alloc.
    const std::vector<std::pair<std::string, std::string>> counts = {
        {"\"maxParticles\": 16", "ParticleEffect.maxParticles: must be from 0 to 10000, got 2147483647"},
        {"\"count\": 10", "ParticleEffect.bursts: element 0: burst count must be from 0 to 10000, got 2147483647"}};
    for (const auto& [from, reason] : counts) {
        cases.push_back({
            .name = from[1] == 'm' ? "a particle effect asking for 2^31-1 particles" : "a particle burst of 2^31-1",
            .prepare =
                [from](const Folders& f, e2e::LaunchOptions& o) {
                    o.args = CollectCoins(f);
                    const std::string to = from.substr(0, from.find(':') + 2) + "2147483647";
                    OverlayPrefab(f, o, "CoinBurst", from, to);
                },
            .exitCode = 0,
            .line =
                [reason](const Folders& f) {
                    return "cannot instantiate \"CoinBurst\": " + (f.work / "assets/prefabs/CoinBurst.json").string() +
                           ": CoinBurst: " + reason;
                },
            // The coins are collected all the same.
            .keepsProgress = false,
        });
    }
    // FIFOs where the game's files belong hung it without a word.
    cases.push_back({
        .name = "a FIFO named emberleap.log",
        .prepare =
            [](const Folders& f, e2e::LaunchOptions& o) {
                MakeFifo(f.player.log);
                o.args = PlayArgs(f.player.data);
            },
        .exitCode = 0,
        .line =
            [](const Folders& f) { return "log: cannot open " + f.player.log.string() + ": not a regular file (a FIFO)"; },
    });
    cases.push_back({
        .name = "a FIFO named config.json",
        .prepare = [](const Folders& f, e2e::LaunchOptions&) { MakeFifo(f.player.config); },
        .exitCode = 0,
        .line =
            [](const Folders& f) {
                return SetAsideLine(f.player.config, "not a regular file (a FIFO)", "using the defaults for these");
            },
        .keepsProgress = false,
        .windowed = true,
    });
    cases.push_back({
        .name = "a FIFO named best_times.json",
        .prepare =
            [](const Folders& f, e2e::LaunchOptions& o) {
                MakeFifo(BestTimesOf(f));
                const fs::path script =
                    e2e::WriteScript(f.work, "levels.txt", "20 tap button:Canvas/StartMenu/Levels\n");
                o.args = PlayArgs(f.player.data, 60, "MainMenu");
                o.args.insert(o.args.end(), {"--input", script.string()});
            },
        .exitCode = 0,
        .line =
            [](const Folders& f) {
                return SetAsideLine(BestTimesOf(f), "not a regular file (a FIFO)", "those records are dropped");
            },
    });
    cases.push_back({
        .name = "a FIFO named gamecontrollerdb.txt",
        .prepare =
            [](const Folders& f, e2e::LaunchOptions&) {
                MakeFifo(f.player.data / engine::SdlPlatform::kPadMappingFile);
            },
        .exitCode = 0,
        .line =
            [](const Folders& f) {
                return "gamepad mappings " + (f.player.data / engine::SdlPlatform::kPadMappingFile).string() +
                       ": not a regular file (a FIFO)";
            },
        .windowed = true,
    });
    // An oversized save was copied aside in full.
    cases.push_back({
        .name = "a 200 MB sparse save file",
        .prepare =
            [](const Folders& f, e2e::LaunchOptions& o) {
                ASSERT_EQ(::truncate(f.player.save.c_str(), 200 << 20), 0);
                o.args = PlayArgs(f.player.data);
            },
        .exitCode = 0,
        .line =
            [](const Folders& f) {
                return "Save file handler: kept the first " + std::to_string(game::SaveFileFormat::maxFileBytes) +
                       " bytes of the unreadable save file " + f.player.save.string() + " (209715200 bytes) as " +
                       f.player.save.string() + ".corrupt-1 before rolling back";
            },
        .after =
            [](const Folders& f) {
                EXPECT_EQ(fs::file_size(f.player.save.string() + ".corrupt-1"), game::SaveFileFormat::maxFileBytes);
            },
        .also =
            [](const Folders& f) {
                return std::vector<std::string>{"Failed to load data file. Attempting to roll back.",
                                                "Had to roll back to backup file at: " + f.player.backup.string()};
            },
    });
    // With no backup to roll back to, the unreadable file is kept before a new game
    // replaces it: as much of it as a save can hold, not all of a huge file.
    cases.push_back({
        .name = "a 200 MB sparse save file without a backup",
        .prepare =
            [](const Folders& f, e2e::LaunchOptions& o) {
                ASSERT_EQ(::truncate(f.player.save.c_str(), 200 << 20), 0);
                fs::remove(f.player.backup);
                o.args = PlayArgs(f.player.data);
            },
        .exitCode = 0,
        .line =
            [](const Folders& f) {
                return "Data Persistence Manager: kept the first " +
                       std::to_string(game::SaveFileFormat::maxFileBytes) + " bytes of the unreadable save file " +
                       f.player.save.string() + " (209715200 bytes) as " + f.player.save.string() +
                       ".unreadable before starting a new game";
            },
        // The save holds a new game's record now; the store keeps the progress.
        .keepsProgress = false,
        .after =
            [](const Folders& f) {
                EXPECT_EQ(fs::file_size(f.player.save.string() + ".unreadable"), game::SaveFileFormat::maxFileBytes);
                engine::Log log(true);
                auto store = engine::SettingsStore::Open(f.player.settings, log);
                EXPECT_EQ(store->GetInt(GlobalDbValue::global_coin, -1), e2e::kCoins);
            },
        .also =
            [](const Folders& f) {
                return std::vector<std::string>{
                    "Failed to load data file. Attempting to roll back.",
                    "Error occured when trying to roll back to backup file at: " + f.player.backup.string()};
            },
    });
    // The log only grew.
    cases.push_back({
        .name = "an emberleap.log already past its bound",
        .prepare =
            [](const Folders& f, e2e::LaunchOptions& o) {
                e2e::WriteFile(f.player.log, std::string(engine::LogFileSink::kMaxBytes + 4096, '.') + "\n");
                o.args = PlayArgs(f.player.data);
            },
        .exitCode = 0,
        .after =
            [](const Folders& f) {
                EXPECT_LE(fs::file_size(f.player.log), engine::LogFileSink::kMaxBytes);
                EXPECT_EQ(fs::file_size(engine::LogFileSink::Rotated(f.player.log)),
                          engine::LogFileSink::kMaxBytes + 4097);
            },
    });
    cases.push_back({
        .name = "a minute paused, the advert buttons logging every frame",
        .prepare =
            [](const Folders& f, e2e::LaunchOptions& o) {
                const fs::path script = e2e::WriteScript(f.work, "pause.txt", "30 tap key:Escape\n");
                o.args = PlayArgs(f.player.data, 3600);
                o.args.insert(o.args.end(), {"--input", script.string()});
            },
        .exitCode = 0,
        .after =
            [](const Folders& f) {
                const std::string log = e2e::ReadText(f.player.log);
                EXPECT_NE(log.find("] [info] Loading Ad: "), std::string::npos) << "the rules' lines stay";
                EXPECT_NE(log.find(" \u2026 repeated "), std::string::npos)
                    << log.substr(0, 4000);
                EXPECT_LT(log.size(), 64u * 1024u) << "folded, the log stays small";
            },
    });
    // Taps that shared a frame took quadratic time (65,536: 20 s).
    cases.push_back({
        .name = "200,000 taps in one frame of the input script",
        .prepare =
            [](const Folders& f, e2e::LaunchOptions& o) {
                std::string taps;
                for (int i = 0; i < 200000; ++i) taps += "5 tap key:J\n";
                o.args = PlayArgs(f.player.data);
                o.args.insert(o.args.end(), {"--input", e2e::WriteScript(f.work, "taps.txt", taps).string()});
            },
        .exitCode = 0,
    });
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

// The log's count of a line repeated ("<line> … repeated N times") is no new report.
bool IsCountOf(const std::string& line, const std::string& message) {
    const std::size_t at = line.rfind(" \u2026 repeated ");
    return at != std::string::npos && EndsWith(line.substr(0, at), message) && EndsWith(line, " times");
}

// The run of one case, within the time limit; the windowed game is quit with
// SIGTERM once its menu runs.
e2e::Finished RunWithin(const Folders& f, const Case& c, e2e::LaunchOptions options, bool& timedOut) {
    if (!c.windowed) return e2e::GameProcess(options).WaitWithin(kTimeLimit, timedOut);
    options.args.insert(options.args.end(), {"--data-dir", f.player.data.string(), "--scene", "MainMenu"});
    options.env.insert(options.env.end(), {{"SDL_VIDEODRIVER", "dummy"}, {"SDL_AUDIODRIVER", "dummy"}});
    e2e::GameProcess game(options);
    // The advert service starts on the menu's first frames.
    const bool running = game.ReadUntilWithin(
        [](const std::string& err) { return err.find("] [info] Ads Start") != std::string::npos; }, kTimeLimit);
    e2e::Finished end = game.TerminateWithin(kTimeLimit, timedOut);
    EXPECT_TRUE(running) << "the windowed game did not reach the menu";
    return end;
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
        bool timedOut = false;
        const e2e::Finished run = RunWithin(f, c, options, timedOut);
        if (first) {
            const e2e::Finished firstRun = first->Terminate();
            EXPECT_EQ(firstRun.exitCode, 0) << firstRun.err;
        }
        if (c.undo) c.undo(f);

        EXPECT_FALSE(timedOut) << "the game hung: killed after " << kTimeLimit.count() << " s\n" << run.err;
        EXPECT_EQ(run.signal, 0) << run.err;
        EXPECT_EQ(run.exitCode, c.exitCode) << run.err;
        const std::string expected = c.line ? c.line(f) : std::string();
        const std::vector<std::string> problems = e2e::ProblemLines(run.err);
        if (c.line) {
            EXPECT_EQ(std::count_if(problems.begin(), problems.end(), [&](const std::string& line) {
                          return EndsWith(line, expected);
                      }),
                      1)
                << "expected once: " << expected << "\n" << run.err.substr(0, 20000);
        }
        const std::vector<std::string> also = c.also ? c.also(f) : std::vector<std::string>{};
        for (const std::string& part : also)
            EXPECT_EQ(std::count_if(problems.begin(), problems.end(),
                                    [&](const std::string& line) { return line.find(part) != std::string::npos; }),
                      1)
                << "expected once: " << part;
        for (const std::string& line : problems) {
            const bool known = std::any_of(also.begin(), also.end(), [&](const std::string& part) {
                return line.find(part) != std::string::npos;
            });
            if (!(c.line && (EndsWith(line, expected) || IsCountOf(line, expected))) && !known &&
                !(c.writesFail && WriteFailureReport(line, f.player))) {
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
