// libFuzzer target of best_times.json (the entry is in BestTimesInput.h).
#include <cstddef>
#include <cstdint>

#include "fuzz/BestTimesInput.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return game::fuzz::BestTimesInput(data, size);
}
