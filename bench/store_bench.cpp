// Cost of the settings store's calls as the game makes them: labels read their value
// every frame, coins and purchases write one value at a time.
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

#include <benchmark/benchmark.h>

#include "bench/ScratchDir.h"
#include "engine/core/Log.h"
#include "engine/store/SettingsStore.h"

namespace {

// A store on a real file in a fresh temporary folder, filled like a game in progress:
// the global values, a few unlocks and a level's worth of coin marks.
class BenchStore {
public:
    BenchStore() : log_(true) {
        if (dir_.Path().empty()) throw std::runtime_error("no temporary folder could be made");
        store_ = engine::SettingsStore::Open(dir_.Path() / "settings.db", log_);
        store_->SetInt("global_coin", 300);
        store_->SetInt("global_lives", 3);
        store_->SetInt("global_currentlevelIndex", 4);
        store_->SetInt("global_skin", 1);
        store_->SetInt("global_cutsceneDone", 1);
        store_->SetString("global_currentposition", R"({"x":112.5,"y":4.0,"z":0.0})");
        for (int i = 0; i < 4; ++i) store_->SetInt("character" + std::to_string(i), 1);
        for (int i = 0; i < 60; ++i) store_->SetInt("3c9b1e2a-7d40-4f6e-9a51-" + std::to_string(100000000000 + i), i % 2);
    }
    engine::SettingsStore& Store() { return *store_; }
    bool Persistent() const { return store_->IsPersistent() && !store_->LastWriteFailed(); }

private:
    engine::Log log_;
    // Declared before the store, so the store is closed before its folder goes.
    bench::ScratchDir dir_;
    std::unique_ptr<engine::SettingsStore> store_;
};

void BM_SettingsGetInt(benchmark::State& state) {
    BenchStore bench;
    if (!bench.Persistent()) {
        state.SkipWithError("the settings file could not be opened");
        return;
    }
    for (auto _ : state) benchmark::DoNotOptimize(bench.Store().GetInt("global_coin", 300));
}
BENCHMARK(BM_SettingsGetInt);

void BM_SettingsSetInt(benchmark::State& state) {
    BenchStore bench;
    if (!bench.Persistent()) {
        state.SkipWithError("the settings file could not be opened");
        return;
    }
    int coins = 300;
    for (auto _ : state) bench.Store().SetInt("global_coin", ++coins);
    if (bench.Store().LastWriteFailed()) state.SkipWithError("a write failed");
}
BENCHMARK(BM_SettingsSetInt);

}  // namespace

BENCHMARK_MAIN();
