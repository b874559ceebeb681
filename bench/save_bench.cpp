// Cost of one save of a profile (write, flush, verify, backup) followed by loading it.
#include <string>

#include <benchmark/benchmark.h>

#include "bench/ScratchDir.h"
#include "engine/core/LocalClock.h"
#include "engine/core/Log.h"
#include "game/persistence/FileDataHandler.h"

namespace {

// All iterations use one folder and one profile name, so each save after the first replaces an
// existing one. A failed save or load ends the run with an error instead of a misleading time.
void BM_SaveRoundTrip(benchmark::State& state) {
    bench::ScratchDir dir;
    if (dir.Path().empty()) {
        state.SkipWithError("cannot create a temporary folder");
        return;
    }
    engine::Log log(true);
    game::FileDataHandler handler(dir.Path(), "save.game", true, log);
    game::GameData data;
    data.lastUpdated = engine::LocalClock::SystemNow();
    for (int i = 0; i < state.range(0); ++i) {
        // Coin 250 becomes "Level3/Coin (250)" and is marked true, since 250 % 3 is 1; every third
        // coin, starting at 0, is false.
        data.coinsCollected.Add("Level" + std::to_string(i / 100 + 1) + "/Coin (" + std::to_string(i) + ")", i % 3 != 0);
    }
    for (auto _ : state) {
        if (!handler.Save(data, "profile")) {
            state.SkipWithError("save failed");
            break;
        }
        auto loaded = handler.Load("profile", true);
        if (!loaded) {
            state.SkipWithError("load failed");
            break;
        }
        benchmark::DoNotOptimize(loaded);
    }
    // Counts coin entries rather than saves, so the reported rate is entries per second.
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

}  // namespace

BENCHMARK(BM_SaveRoundTrip)->Arg(1000)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
