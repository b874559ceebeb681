// The emberleap executable: the game's behaviours on the engine, in a window or
// headless for tests and replays.
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/SceneTypes.h"
#include "engine/app/AssetLocation.h"
#include "engine/app/CommandLine.h"
#include "engine/app/EngineConfig.h"
#include "engine/app/HeadlessRunner.h"
#include "engine/app/InputRecorder.h"
#include "engine/app/RecordedRun.h"
#include "engine/app/SdlPlatform.h"
#include "engine/app/World.h"
#include "engine/assets/AssetLibrary.h"
#include "engine/scene/SceneManager.h"
#include "engine/store/SettingsStore.h"
#include "engine/store/DataDirectory.h"
#include "engine/store/OutputFile.h"
#include "engine/ui/UiSystem.h"
#include "game/GameSummary.h"
#include "game/level/HeroCarry.h"

namespace {

// A scene name from the command line becomes part of a file path: only plain names.
bool IsPlainSceneName(const std::string& name) {
    if (name.empty() || name.size() > 64) return false;
    for (char c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_' && c != '-') return false;
    return true;
}

// Opens the first scene: one of the build list, or a development scene (Sandbox,
// Arena, Playground, Gallery) that has a file but no place in the build.
bool LoadFirstScene(engine::World& world, const std::string& requested) {
    engine::SceneManager& scenes = world.Scenes();
    std::string name = requested.empty() ? scenes.BuildList().NameAt(0) : requested;
    if (!IsPlainSceneName(name)) {
        std::fprintf(stderr, "emberleap: \"%s\" is not a scene name\n", name.c_str());
        return false;
    }
    if (scenes.BuildList().Contains(name)) return scenes.LoadInitial(name);
    auto file = world.Svc().assets->Find("scenes/" + name + ".json");
    if (!file) {
        std::fprintf(stderr, "emberleap: no scene named \"%s\"\n", name.c_str());
        return false;
    }
    return scenes.LoadSceneFromFile(*file).empty();
}

// A recording cut short (a full disk) must not pass for the whole run: false, with the
// file and the reason on standard error.
bool RecordingWhole(engine::World& world) {
    std::string error;
    if (world.Recorder().EndStream(error)) return true;
    std::fprintf(stderr, "emberleap: %s\n", error.c_str());
    return false;
}

int RunHeadless(engine::World& world, const engine::CommandLine& cl, engine::InputScript script) {
    engine::HeadlessRunner runner(world, std::move(script));
    if (cl.refreshRate) runner.SetRefreshRate(*cl.refreshRate);
    runner.SetButtonPresser([](engine::World& w, const std::string& path, bool down) {
        return w.Svc().ui->ScriptPointer(w.GetScene(), path, down, w.GetInput());
    });
    std::optional<engine::OutputFile> trace;
    if (!cl.trace.empty()) {
        trace.emplace(engine::OutputFile::Create(cl.trace));
        if (!trace->Ok()) {
            std::fprintf(stderr, "emberleap: the trace: %s\n", trace->Error().c_str());
            return 2;
        }
        runner.SetFrameObserver([&trace, &runner](engine::World& w, std::uint64_t frame) {
            nlohmann::ordered_json line = game::DescribeRun(w);
            line["frame"] = frame;
            line["display"] = runner.DisplayFrames();
            trace->Write(line.dump() + '\n');
        });
    }
    // The offscreen target is there while the game frames run, so the renderer keeps
    // the states a screenshot between the last two game frames is drawn from.
    std::optional<engine::SdlPlatform> platform;
    if (!cl.screenshot.empty()) {
        engine::PlatformOptions po;
        po.headless = true;
        platform.emplace(world, po);
    }
    std::uint64_t frames = runner.Run(cl.frames);
    int status = 0;
    if (platform) {
        std::string error;
        // A simulated display shows the game between its last two game frames, as a
        // window would; otherwise the screenshot is the last game frame itself.
        const float alpha = cl.refreshRate || cl.gameSpeed ? runner.DrawAlpha() : 1.0f;
        if (!platform->Ok() || !platform->SaveScreenshot(cl.screenshot, &error, alpha)) {
            // The renderer's error names the file; the platform's is about drawing.
            if (!platform->Ok()) error = "screenshot " + cl.screenshot.string() + ": " + platform->Error();
            std::fprintf(stderr, "emberleap: %s\n", error.c_str());
            status = 1;
        }
        platform.reset();
    }
    world.Quit();
    // A trace or summary cut short by a full disk or a closed pipe must not pass for a
    // whole one: the run fails, naming the file and the reason.
    if (trace && !trace->Close()) {
        std::fprintf(stderr, "emberleap: the trace: %s\n", trace->Error().c_str());
        status = 1;
    }
    if (!RecordingWhole(world)) status = 1;
    if (cl.summary) {
        nlohmann::ordered_json s = game::DescribeRun(world);
        s["frames"] = frames;
        engine::OutputFile out = engine::OutputFile::StandardOutput();
        out.Write(s.dump() + '\n');
        if (!out.Close()) {
            std::fprintf(stderr, "emberleap: the summary: %s\n", out.Error().c_str());
            status = 1;
        }
    }
    return status;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string error;
    auto cl = engine::CommandLine::Parse(args, error);
    if (!cl) {
        std::fprintf(stderr, "emberleap: %s\n", error.c_str());
        return 2;
    }
    if (cl->help) {
        std::cout << engine::CommandLine::Usage();
        return 0;
    }
    if (cl->version) {
        std::cout << "emberleap " << EMBERLEAP_VERSION << "\n";
        return 0;
    }

    // The input a run plays; a recording also names its scene and seed, which --replay
    // always takes and --input when the command line does not say otherwise.
    const bool replaying = !cl->replay.empty();
    std::optional<engine::RecordedRun> played;
    if (const std::filesystem::path& file = replaying ? cl->replay : cl->inputScript; !file.empty()) {
        played = engine::RecordedRun::Load(file, error);
        if (!played) {
            std::fprintf(stderr, "emberleap: %s\n", error.c_str());
            return 2;
        }
    }
    const engine::RecordingHeader* recorded = played && played->header ? &*played->header : nullptr;
    std::string scene = cl->scene;
    std::uint64_t seed = cl->seed.value_or(0);
    if (recorded && (replaying || scene.empty())) scene = recorded->scene;
    if (recorded && (replaying || !cl->seed)) seed = recorded->seed;

    engine::WorldOptions options;
    options.headless = cl->headless;
    std::filesystem::path playerData;
    if (cl->dataDir.empty()) {
        std::optional<std::filesystem::path> home = engine::DataDirectory::FromEnvironment();
        // A headless run without a home would write its store, saves and log into the
        // working folder, which is never what a script or a test meant.
        if (!home && cl->headless && !replaying) {
            std::fprintf(stderr,
                         "emberleap: no data folder: neither XDG_DATA_HOME nor HOME names one; give --data-dir DIR\n");
            return 2;
        }
        playerData = home ? *home : engine::DataDirectory::Default();
    } else {
        playerData = engine::DataDirectory::Absolute(cl->dataDir);
    }
    // A replay is watched, not played: the player's progress, saves and best times
    // stay as they are.
    options.dataDir = replaying ? std::filesystem::path() : playerData;
    options.seed = seed;
    options.mute = cl->mute || cl->headless;
    // The game's data: --assets DIR, $EMBERLEAP_ASSETS, the installed tree or the build tree.
    auto folders = engine::AssetLocation::Choose(cl->assetsDir, std::getenv(engine::AssetLocation::kEnvironmentVariable),
                                                 engine::AssetLocation::RunningExecutable(), error);
    if (!folders) {
        std::fprintf(stderr, "emberleap: %s\n", error.c_str());
        return 2;
    }
    options.assetRoots = folders->art;
    options.sceneRoots = folders->scenes;
    engine::World world(options);
    app::RegisterSceneTypes(world.Types());
    world.SetGameSpeedOverride(cl->gameSpeed);
    // The player's desktop settings (volumes, display, bindings) from the engine's own
    // config file; headless runs keep the defaults so replays stay exact.
    engine::EngineConfig& config = world.Config();
    if (!cl->headless && !replaying) config.Open(playerData / engine::EngineConfig::kFileName, world.GetLog());
    if (!cl->headless && replaying) {
        // The player's sound and display settings, left unsaved; the recording's controls.
        // Reading the file knows the project's controls, so the stored bindings read as
        // bindings and the file is not taken for a bad one.
        engine::EngineConfig own;
        own.SetControls(config.GetBindings().SharedControls());
        own.Open(playerData / engine::EngineConfig::kFileName, world.GetLog());
        for (std::size_t i = 0; i < engine::EngineConfig::kSettings; ++i)
            config.Set(static_cast<engine::Setting>(i), own.Get(static_cast<engine::Setting>(i)));
    }
    if (played) {
        const auto start = replaying ? engine::RecordedRun::Start::Watch : engine::RecordedRun::Start::OnOwnData;
        if (!played->Prepare(world, start, cl->gameSpeed.has_value() && !replaying, error)) {
            std::fprintf(stderr, "emberleap: %s\n", error.c_str());
            return 2;
        }
    }

    if (!LoadFirstScene(world, scene)) return 2;
    if (cl->watch) world.WatchScene(game::HeroCarry(world));
    if (!cl->record.empty()) {
        std::string error;
        if (!world.Recorder().StreamTo(cl->record, error)) {
            std::fprintf(stderr, "emberleap: %s\n", error.c_str());
            return 2;
        }
    }
    engine::InputScript script = played ? std::move(played->script) : engine::InputScript();
    if (cl->headless) return RunHeadless(world, *cl, std::move(script));

    engine::PlatformOptions po;
    po.fullscreen = cl->fullscreen || config.Flag(engine::Setting::Fullscreen);
    po.width = config.Integer(engine::Setting::WindowWidth);
    po.height = config.Integer(engine::Setting::WindowHeight);
    po.refreshRate = cl->refreshRate;
    engine::SdlPlatform platform(world, po);
    if (!platform.Ok()) {
        std::fprintf(stderr, "emberleap: %s\n", platform.Error().c_str());
        return 1;
    }
    // A replay in a window plays its input as the headless runner does, game frame by
    // game frame at the window's pace.
    engine::HeadlessRunner replay(world, std::move(script));
    if (replaying) {
        replay.SetButtonPresser([](engine::World& w, const std::string& path, bool down) {
            return w.Svc().ui->ScriptPointer(w.GetScene(), path, down, w.GetInput());
        });
        platform.SetReplay([&replay](engine::World& w, double frameEnd) {
            replay.FeedFrame(frameEnd);
            if (replay.FeedFinished()) w.RequestQuit();
        });
    }
    std::optional<engine::OutputFile> trace;
    if (!cl->trace.empty()) {
        trace.emplace(engine::OutputFile::Create(cl->trace));
        if (!trace->Ok()) {
            std::fprintf(stderr, "emberleap: the trace: %s\n", trace->Error().c_str());
            return 2;
        }
        platform.SetAfterFrame([&trace](engine::World& w) {
            nlohmann::ordered_json line = game::DescribeRun(w);
            line["frame"] = w.GetTime().FrameCount();
            trace->Write(line.dump() + '\n');
        });
    }
    int status = platform.Run();
    // The window's last size and mode are remembered for the next start.
    config.SaveIfChanged();
    if (trace && !trace->Close()) {
        std::fprintf(stderr, "emberleap: the trace: %s\n", trace->Error().c_str());
        status = 1;
    }
    if (!RecordingWhole(world)) status = 1;
    return status;
}
