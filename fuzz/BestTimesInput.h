#pragma once

// best_times.json's fuzz entry: arbitrary bytes read as the file's text. Every record
// kept is a time above 0 that a level could have taken, and every problem fits on a
// line of reasonable length whatever the file nests. Shared by the libFuzzer target
// and the corpus replay in the test suite.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "game/settings/BestTimes.h"

namespace game::fuzz {

inline int BestTimesInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::map<std::string, double> best;
    std::vector<std::string> problems;
    BestTimes::Parse(text, best, problems);
    for (const auto& [level, seconds] : best)
        if (!std::isfinite(seconds) || seconds <= 0.0) __builtin_trap();
    // A problem quotes a level's name and at most a short form of its value.
    for (const std::string& problem : problems)
        if (problem.size() > 4 * size + 256) __builtin_trap();
    return 0;
}

}  // namespace game::fuzz
