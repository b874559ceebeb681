// What a crowd of ground enemies costs per frame: the brawlers and spiked walkers
// of the game's own prefabs (state machines, rays, animation, health bars) each
// patrolling its own stretch of one tile floor, stepped a whole frame at a time
// (logic and physics; drawing is not part of a frame).
#include <memory>
#include <string>

#include <benchmark/benchmark.h>

#include "engine/app/World.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/TilemapCollider.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/TileGrid.h"
#include "game/GameTypes.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;
// Each enemy walks a stretch this many tiles long, with a gap to the next, so the
// stretches' edges turn it and no two enemies meet.
constexpr int kStretch = 7;
constexpr int kGap = 2;
// Frames to land, pause and start patrolling before the measurement.
constexpr int kWarmUpFrames = 90;

engine::WorldOptions BenchOptions() {
    engine::WorldOptions o;
    o.headless = true;
    o.quietLog = true;
    return o;
}

std::unique_ptr<engine::World> CrowdWorld(int count) {
    auto world = std::make_unique<engine::World>(BenchOptions());
    game::RegisterGameTypes(world->Types());
    engine::Scene& scene = world->GetScene();

    // One floor two tiles deep, its top at y = 0, broken into a stretch per enemy.
    std::string row;
    for (int i = 0; i < count; ++i) row += std::string(kStretch, '#') + std::string(kGap, '.');
    engine::GameObject& floor = scene.CreateConstructing("Floor");
    floor.SetLayer(world->Physics().GetLayers().NameToLayer("Ground"));
    auto& grid = floor.AddBehaviour<engine::TileGrid>();
    grid.rows = {row, row};
    floor.AddBehaviour<engine::TilemapCollider>();
    scene.FinishConstruction(floor);

    const engine::Prefab brawler = world->Scenes().LoadPrefab("Brawler");
    const engine::Prefab spiker = world->Scenes().LoadPrefab("Spiker");
    for (int i = 0; i < count; ++i) {
        const float x = static_cast<float>(i * (kStretch + kGap)) + kStretch * 0.5f;
        scene.Instantiate(i % 2 == 0 ? brawler : spiker, {x, 0.0f, 0.0f});
    }
    for (int i = 0; i < kWarmUpFrames; ++i) world->Step(kFrame);
    return world;
}

void BM_EnemyCrowd(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    auto world = CrowdWorld(count);
    for (auto _ : state) world->Step(kFrame);
    state.counters["enemies"] = static_cast<double>(count);
    // Seconds of frame time per enemy.
    state.counters["per_enemy"] = benchmark::Counter(
        static_cast<double>(count), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_EnemyCrowd)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
