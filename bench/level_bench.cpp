// What the game's own levels cost: a frame of logic and physics while the level's
// playthrough script plays it, the same level's Box2D world stepped alone, the
// renderer's record of each game frame for drawing in between, loading the level's
// scene (into a new world, and again into one that has its art), and a whole 144 Hz
// display frame of the last level. One benchmark of each per scripted level of the
// build.
#include <algorithm>
#include <ctime>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <utility>

#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include "bench/ScratchDir.h"
#include "bench/ScriptedLevels.h"
#include "engine/app/FrameClock.h"
#include "engine/app/HeadlessRunner.h"
#include "engine/app/World.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Renderer.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/UiSystem.h"
#include "game/GameSummary.h"
#include "game/GameTypes.h"
#include "game/persistence/GlobalDbValue.h"

namespace {

// The clock Google Benchmark's CPU time reads: this thread's CPU time, so the
// ratio of a level frame to its raw physics is judged as the table judges it.
double ThreadCpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

constexpr float kFrame = engine::HeadlessRunner::kFrameTime;
// Box2D's solver iterations as the engine steps it.
constexpr int kVelocityIterations = 8;
constexpr int kPositionIterations = 3;
// Script passes timed per level: a pass is some 2,500 frames.
constexpr int kFramePasses = 4;
constexpr int kRawPasses = 4;
// Display frames timed: ten seconds of play at 144 Hz, of the level busiest to draw.
constexpr int kDisplayFrames = 1440;
constexpr const char* kBusiestLevel = "Level5";

// Seconds of raw physics per frame of each level, from its BM_LevelRawPhysics run,
// for the ratio that BM_LevelFrame reports.
std::map<std::string, double>& RawSecondsPerFrame() {
    static std::map<std::string, double> seconds;
    return seconds;
}

std::unique_ptr<engine::World> GameWorld(const std::filesystem::path& dataDir) {
    engine::WorldOptions options;
    options.headless = true;
    options.quietLog = true;
    options.dataDir = dataDir;
    auto world = std::make_unique<engine::World>(options);
    game::RegisterGameTypes(world->Types());
    return world;
}

engine::HeadlessRunner Runner(engine::World& world, engine::InputScript script) {
    engine::HeadlessRunner runner(world, std::move(script));
    runner.SetButtonPresser([](engine::World& w, const std::string& path, bool down) {
        return w.Svc().ui->ScriptPointer(w.GetScene(), path, down, w.GetInput());
    });
    return runner;
}

// Leaves `dataDir` as the cutscene leaves a new player's: the first level unlocked
// and the cutscene seen. "" on success, else what went wrong.
std::string PlayCutscene(const std::filesystem::path& dataDir) {
    auto world = GameWorld(dataDir);
    if (!world->Scenes().LoadInitial(bench::kCutsceneScene)) return "cannot load the cutscene";
    std::string error;
    auto skip = engine::InputScript::Parse(bench::kCutsceneSkipScript, "cutscene skip", error);
    if (!skip) return error;
    engine::HeadlessRunner runner = Runner(*world, std::move(*skip));
    runner.Run(bench::kCutsceneFrames);
    if (game::GlobalDbValue::Global_CutsceneDone(world->Store()) != 1 ||
        game::GlobalDbValue::Global_currentlevelIndex(world->Store()) != 1)
        return "the cutscene did not hand over to the first level";
    return {};
}

// A scratch data folder as the cutscene leaves it. "" on success, else what went wrong.
std::string PrepareNewPlayer(const bench::ScratchDir& dir) {
    if (dir.Path().empty()) return "cannot create a temporary folder";
    return PlayCutscene(dir.Path());
}

// A level freshly started after the cutscene, with its script ready to replay.
struct LevelRun {
    bench::ScratchDir dir;
    std::unique_ptr<engine::World> world;
    std::unique_ptr<engine::HeadlessRunner> runner;
    std::string error;

    explicit LevelRun(const bench::ScriptedLevel& level) {
        error = PrepareNewPlayer(dir);
        if (!error.empty()) return;
        world = GameWorld(dir.Path());
        if (!world->Scenes().LoadInitial(level.name)) {
            error = "cannot load " + level.name;
            return;
        }
        runner = std::make_unique<engine::HeadlessRunner>(Runner(*world, level.script));
    }

    // The goal hides the player: a run that ends without one has cleared the level.
    bool Cleared() { return game::DescribeRun(*world)["player"].is_null(); }
    std::uint64_t Errors() const { return world->GetLog().Count(engine::LogLevel::Error); }
};

// One World::Step of 1/60 s while the level's script plays; when the script's run
// ends the level starts again from the cutscene's hand-over (not timed).
void BM_LevelFrame(benchmark::State& state, const bench::ScriptedLevel& level) {
    auto run = std::make_unique<LevelRun>(level);
    if (!run->error.empty()) {
        state.SkipWithError(run->error.c_str());
        return;
    }
    std::uint64_t frame = 0, passes = 0, cleared = 0, errors = 0;
    // Box2D's own time inside the timed frames, ms: the physics the level really does
    // while it is played, where the raw benchmark's bodies soon fall asleep.
    double box2dMs = 0.0;
    std::uint64_t stepsSeen = run->world->Physics().StepCount();
    double timed = 0.0;
    double segment = ThreadCpuSeconds();
    for (auto _ : state) {
        if (frame == level.frames) {
            timed += ThreadCpuSeconds() - segment;
            state.PauseTiming();
            ++passes;
            cleared += run->Cleared() ? 1 : 0;
            errors += run->Errors();
            run = std::make_unique<LevelRun>(level);
            frame = 0;
            if (!run->error.empty()) {
                state.SkipWithError(run->error.c_str());
                break;
            }
            stepsSeen = run->world->Physics().StepCount();
            state.ResumeTiming();
            segment = ThreadCpuSeconds();
        }
        run->runner->Run(1);
        ++frame;
        // Box2D times its own steps; a frame takes at most one at 60 frames a second.
        const engine::PhysicsWorld& physics = run->world->Physics();
        if (physics.StepCount() != stepsSeen) {
            box2dMs += physics.Box2D().GetProfile().step * static_cast<double>(physics.StepCount() - stepsSeen);
            stepsSeen = physics.StepCount();
        }
    }
    timed += ThreadCpuSeconds() - segment;
    if (!run->error.empty()) return;
    if (frame == level.frames) {
        ++passes;
        cleared += run->Cleared() ? 1 : 0;
    }
    errors += run->Errors();
    state.counters["frames_per_pass"] = static_cast<double>(level.frames);
    state.counters["passes"] = static_cast<double>(passes);
    // Passes that reached the goal: anything below 1 means the replay went astray.
    if (passes > 0) state.counters["cleared"] = static_cast<double>(cleared) / static_cast<double>(passes);
    state.counters["log_errors"] = static_cast<double>(errors);
    if (state.iterations() > 0 && box2dMs > 0.0) {
        const double box2dPerFrame = box2dMs * 1e-3 / static_cast<double>(state.iterations());
        state.counters["box2d_in_frame_us"] = box2dPerFrame * 1e6;
        state.counters["x_box2d_in_frame"] = timed / static_cast<double>(state.iterations()) / box2dPerFrame;
    }
    const auto raw = RawSecondsPerFrame().find(level.name);
    if (raw != RawSecondsPerFrame().end() && raw->second > 0.0 && state.iterations() > 0) {
        const double perFrame = timed / static_cast<double>(state.iterations());
        state.counters["x_raw_physics"] = perFrame / raw->second;
    }
}

// Gives the run's renderer the offscreen 1280×720 target of a drawing world.
bool DrawOffscreen(LevelRun& run) {
    if (!run.error.empty()) return false;
    if (!run.world->Svc().renderer->UseOffscreenTarget(engine::Renderer::kViewWidth, engine::Renderer::kViewHeight,
                                                       &run.error))
        return false;
    return true;
}

// The renderer's bookkeeping for drawing in between, per game frame: what
// World::Step's end-of-frame capture costs a world that draws (placements of every
// drawing component, the particles and the camera) while the level's script plays.
// The frames run untimed; the renderer's own profile of each capture is the time.
void BM_FrameCapture(benchmark::State& state, const bench::ScriptedLevel& level) {
    auto run = std::make_unique<LevelRun>(level);
    if (!DrawOffscreen(*run)) {
        state.SkipWithError(run->error.c_str());
        return;
    }
    std::uint64_t frame = 0;
    double drawables = 0.0;
    for (auto _ : state) {
        if (frame == level.frames) {
            run = std::make_unique<LevelRun>(level);
            if (!DrawOffscreen(*run)) {
                state.SkipWithError(run->error.c_str());
                break;
            }
            frame = 0;
        }
        run->runner->Run(1);
        ++frame;
        const engine::Renderer& renderer = *run->world->Svc().renderer;
        state.SetIterationTime(renderer.LastCaptureSeconds());
        drawables += static_cast<double>(renderer.DrawableCount());
    }
    if (state.iterations() > 0) state.counters["drawables"] = drawables / static_cast<double>(state.iterations());
}

// One display frame at `state.range(0)` Hz of the level in mid-play, as the desktop
// loop shows it: the game frames its frame clock has made due, then the whole scene
// drawn the clock's fraction of the way between the last two into the offscreen
// 1280×720 target. The script starts over at its middle whenever it ends (not timed).
void BM_DisplayFrame(benchmark::State& state, const bench::ScriptedLevel& level) {
    const double display = 1.0 / static_cast<double>(state.range(0));
    std::unique_ptr<LevelRun> run;
    std::uint64_t frame = 0;
    std::uint64_t gameFrames = 0;
    double now = 0.0;
    engine::FrameClock clock(now);
    auto midPlay = [&]() -> bool {
        run = std::make_unique<LevelRun>(level);
        if (!DrawOffscreen(*run)) {
            state.SkipWithError(run->error.c_str());
            return false;
        }
        frame = level.frames / 2;
        run->runner->Run(frame);
        clock.Restart(now);
        return true;
    };
    if (!midPlay()) return;
    for (auto _ : state) {
        now += display;
        const int due = clock.Advance(now, 1.0);
        for (int i = 0; i < due; ++i) {
            if (frame == level.frames) {
                state.PauseTiming();
                const bool ok = midPlay();
                state.ResumeTiming();
                if (!ok) return;
            }
            run->runner->Run(1);
            ++frame;
            ++gameFrames;
        }
        engine::World& world = *run->world;
        world.Svc().renderer->Render(world.GetScene(), clock.Alpha());
    }
    if (state.iterations() > 0)
        state.counters["game_frames_per_display"] =
            static_cast<double>(gameFrames) / static_cast<double>(state.iterations());
}

// The level's own b2World after the load, stepped alone as often per frame as the
// game steps it at 60 frames a second (fixed steps of 0.02 s): the bodies, fixtures
// and layer filter of the level without any engine or game code around the steps.
void BM_LevelRawPhysics(benchmark::State& state, const bench::ScriptedLevel& level) {
    auto run = std::make_unique<LevelRun>(level);
    if (!run->error.empty()) {
        state.SkipWithError(run->error.c_str());
        return;
    }
    // The engine's contact recorder is engine code: it stays out of the raw step.
    // (The PhysicsWorld owns a mutable b2World; it only hands out a const view.)
    auto box2d = [&run]() -> b2World& {
        auto& world = const_cast<b2World&>(run->world->Physics().Box2D());
        world.SetContactListener(nullptr);
        return world;
    };
    b2World* world = &box2d();
    const double bodies = static_cast<double>(world->GetBodyCount());
    std::uint64_t frame = 0;
    float accumulator = 0.0f;
    double timed = 0.0;
    double segment = ThreadCpuSeconds();
    for (auto _ : state) {
        if (frame == level.frames) {
            timed += ThreadCpuSeconds() - segment;
            state.PauseTiming();
            run = std::make_unique<LevelRun>(level);
            if (!run->error.empty()) {
                state.SkipWithError(run->error.c_str());
                break;
            }
            world = &box2d();
            frame = 0;
            accumulator = 0.0f;
            state.ResumeTiming();
            segment = ThreadCpuSeconds();
        }
        accumulator += kFrame;
        while (accumulator + 1e-5f >= engine::Time::fixedStep) {
            accumulator -= engine::Time::fixedStep;
            world->Step(engine::Time::fixedStep, kVelocityIterations, kPositionIterations);
        }
        ++frame;
    }
    timed += ThreadCpuSeconds() - segment;
    state.counters["bodies"] = bodies;
    if (state.iterations() > 0)
        RawSecondsPerFrame()[level.name] = timed / static_cast<double>(state.iterations());
}

// Loading the level's scene file into a new world after the cutscene's hand-over,
// as the game's first visit of the level does. Only the load is timed.
void BM_SceneLoad(benchmark::State& state, const bench::ScriptedLevel& level) {
    bench::ScratchDir dir;
    if (std::string error = PrepareNewPlayer(dir); !error.empty()) {
        state.SkipWithError(error.c_str());
        return;
    }
    double behaviours = 0.0;
    for (auto _ : state) {
        state.PauseTiming();
        auto world = GameWorld(dir.Path());
        state.ResumeTiming();
        const bool loaded = world->Scenes().LoadInitial(level.name);
        state.PauseTiming();
        if (!loaded) {
            state.SkipWithError(("cannot load " + level.name).c_str());
            break;
        }
        behaviours = static_cast<double>(world->GetScene().AllBehaviours().size());
        world.reset();
        state.ResumeTiming();
    }
    state.counters["behaviours"] = behaviours;
}

// The same load into a world that has shown the level before, so its pictures are
// decoded already: what a restart or a second visit costs, and what of the first
// load is the scene itself rather than its art.
void BM_SceneReload(benchmark::State& state, const bench::ScriptedLevel& level) {
    bench::ScratchDir dir;
    if (std::string error = PrepareNewPlayer(dir); !error.empty()) {
        state.SkipWithError(error.c_str());
        return;
    }
    auto world = GameWorld(dir.Path());
    if (!world->Scenes().LoadInitial(level.name)) {
        state.SkipWithError(("cannot load " + level.name).c_str());
        return;
    }
    for (auto _ : state)
        if (!world->Scenes().LoadInitial(level.name)) {
            state.SkipWithError(("cannot load " + level.name).c_str());
            break;
        }
}

}  // namespace

int main(int argc, char** argv) {
    std::string problems;
    const std::vector<bench::ScriptedLevel> levels = bench::FindScriptedLevels(problems);
    if (!problems.empty()) std::fprintf(stderr, "level_bench: %s", problems.c_str());
    if (levels.empty()) std::fprintf(stderr, "level_bench: no level of the build has a scene and a script\n");
    for (const bench::ScriptedLevel& level : levels) {
        // Whole passes of the script, so every part of the level weighs as in play and
        // the untimed restarts stay few.
        const auto passes = [&level](int n) { return static_cast<benchmark::IterationCount>(n * level.frames); };
        benchmark::RegisterBenchmark(("BM_SceneLoad/" + level.name).c_str(), BM_SceneLoad, level)
            ->Iterations(20)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("BM_SceneReload/" + level.name).c_str(), BM_SceneReload, level)
            ->Iterations(20)
            ->Unit(benchmark::kMillisecond);
        // The raw run goes first: the level frame reports its ratio to it.
        benchmark::RegisterBenchmark(("BM_LevelRawPhysics/" + level.name).c_str(), BM_LevelRawPhysics, level)
            ->Iterations(passes(kRawPasses))
            ->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark(("BM_LevelFrame/" + level.name).c_str(), BM_LevelFrame, level)
            ->Iterations(passes(kFramePasses))
            ->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark(("BM_FrameCapture/" + level.name).c_str(), BM_FrameCapture, level)
            ->Iterations(passes(1))
            ->UseManualTime()
            ->Unit(benchmark::kMicrosecond);
    }
    // The display frame is measured where the most is drawn.
    const auto busiest = std::find_if(levels.begin(), levels.end(),
                                      [](const bench::ScriptedLevel& l) { return l.name == kBusiestLevel; });
    if (busiest != levels.end())
        benchmark::RegisterBenchmark("BM_DisplayFrame", BM_DisplayFrame, *busiest)
            ->Arg(144)
            ->Iterations(kDisplayFrames)
            ->Unit(benchmark::kMillisecond);
    else
        std::fprintf(stderr, "level_bench: no scripted %s, so no display-frame benchmark\n", kBusiestLevel);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
