#include <memory>
#include <vector>

#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include "engine/app/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;
// A pile is dropped, lands, settles and falls asleep within this many frames;
// then a fresh one is dropped, so every phase is measured.
constexpr int kFramesPerPile = 300;

/// Where the boxes of a pile start: columns of boxes a little apart, so they fall,
/// land on each other and settle.
std::vector<b2Vec2> PileLayout(int count) {
    std::vector<b2Vec2> at;
    const int columns = 25;
    for (int i = 0; i < count; ++i)
        at.emplace_back(-15.0f + 1.25f * static_cast<float>(i % columns), 1.0f + 1.2f * static_cast<float>(i / columns));
    return at;
}

/// A behaviour that does nothing, as most scripts do on most frames.
class Idle : public engine::Behaviour {};

engine::WorldOptions BenchOptions() {
    engine::WorldOptions o;
    o.headless = true;
    o.quietLog = true;
    return o;
}

std::unique_ptr<engine::World> PileWorld(int count) {
    auto world = std::make_unique<engine::World>(BenchOptions());
    // The same gravity as the raw world below, whatever the game's project data says.
    world->Physics().SetGravity({0.0f, -9.81f});
    engine::Scene& scene = world->GetScene();
    engine::GameObject& floor = scene.CreateConstructing("Floor");
    floor.GetTransform().SetPosition({0.0f, -0.5f, 0.0f});
    floor.AddBehaviour<engine::BoxCollider>().size = {60.0f, 1.0f};
    scene.FinishConstruction(floor);
    for (const b2Vec2& p : PileLayout(count)) {
        engine::GameObject& box = scene.CreateConstructing("Box");
        box.GetTransform().SetPosition({p.x, p.y, 0.0f});
        box.AddBehaviour<engine::RigidBody>();
        box.AddBehaviour<engine::BoxCollider>();
        box.AddBehaviour<Idle>();
        scene.FinishConstruction(box);
    }
    return world;
}

std::unique_ptr<b2World> PileBox2D(int count) {
    auto world = std::make_unique<b2World>(b2Vec2(0.0f, -9.81f));
    b2BodyDef floorDef;
    floorDef.position.Set(0.0f, -0.5f);
    b2PolygonShape floorShape;
    floorShape.SetAsBox(30.0f, 0.5f);
    b2FixtureDef floorFixture;
    floorFixture.shape = &floorShape;
    floorFixture.friction = 0.4f;
    world->CreateBody(&floorDef)->CreateFixture(&floorFixture);
    b2PolygonShape boxShape;
    boxShape.SetAsBox(0.5f, 0.5f);
    b2FixtureDef boxFixture;
    boxFixture.shape = &boxShape;
    boxFixture.density = 1.0f;
    boxFixture.friction = 0.4f;
    for (const b2Vec2& p : PileLayout(count)) {
        b2BodyDef def;
        def.type = b2_dynamicBody;
        def.position = p;
        def.angularDamping = 0.05f;
        world->CreateBody(&def)->CreateFixture(&boxFixture);
    }
    return world;
}

// One World::Step of 1/60 s: a frame of the whole engine, with physics at its fixed
// step (50 steps a second, so most frames take one step and some none).
void BM_WorldFrame(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    auto world = PileWorld(count);
    int frame = 0;
    for (auto _ : state) {
        if (frame == kFramesPerPile) {
            state.PauseTiming();
            world.reset();
            world = PileWorld(count);
            frame = 0;
            state.ResumeTiming();
        }
        world->Step(kFrame);
        ++frame;
    }
    benchmark::DoNotOptimize(world->Physics().StepCount());
}
BENCHMARK(BM_WorldFrame)->Arg(500)->Unit(benchmark::kMicrosecond);

// The same pile in a bare b2World, stepped as often per frame as the World does.
void BM_RawBox2D(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    auto world = PileBox2D(count);
    int frame = 0;
    float accumulator = 0.0f;
    for (auto _ : state) {
        if (frame == kFramesPerPile) {
            state.PauseTiming();
            world.reset();
            world = PileBox2D(count);
            frame = 0;
            accumulator = 0.0f;
            state.ResumeTiming();
        }
        accumulator += kFrame;
        while (accumulator + 1e-5f >= engine::Time::fixedStep) {
            accumulator -= engine::Time::fixedStep;
            world->Step(engine::Time::fixedStep, 8, 3);
        }
        ++frame;
    }
    benchmark::DoNotOptimize(world->GetBodyCount());
}
BENCHMARK(BM_RawBox2D)->Arg(500)->Unit(benchmark::kMicrosecond);

}  // namespace

// One frame of a scene of behaviours whose hooks are all empty: the cost of the
// frame loop itself. The counter reports nanoseconds per behaviour.
void BM_BehaviourFrame(benchmark::State& state) {
    engine::WorldOptions options;
    options.quietLog = true;
    engine::World world(options);
    const int n = static_cast<int>(state.range(0));
    for (int i = 0; i < n; ++i) world.GetScene().CreateObject("b").AddBehaviour<Idle>();
    world.Step(1.0f / 60.0f);  // first frames
    for (auto _ : state) world.Step(1.0f / 60.0f);
    state.counters["ns_per_behaviour"] = benchmark::Counter(
        static_cast<double>(n), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_BehaviourFrame)->Arg(1000)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
