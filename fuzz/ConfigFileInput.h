#pragma once

// config.json's fuzz entry: arbitrary bytes read as the file's text, as a start
// reads it. Whatever the file held, what a save then writes is no larger than a start
// reads, and reads back without a problem as the same settings and bindings.
// Shared by the libFuzzer target and the corpus replay in the test suite.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/app/EngineConfig.h"

namespace game::fuzz {

inline int ConfigFileInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    engine::EngineConfig config;
    std::vector<std::string> problems;
    config.FromText(text, problems);
    const std::string saved = config.Text();
    if (saved.size() > engine::EngineConfig::kMaxFileBytes) __builtin_trap();
    engine::EngineConfig again;
    std::vector<std::string> problemsAgain;
    again.FromText(saved, problemsAgain);
    if (!problemsAgain.empty()) __builtin_trap();
    for (std::size_t i = 0; i < engine::EngineConfig::kSettings; ++i) {
        const auto setting = static_cast<engine::Setting>(i);
        if (again.Get(setting) != config.Get(setting)) __builtin_trap();
    }
    if (again.GetBindings().ToJson() != config.GetBindings().ToJson()) __builtin_trap();
    return 0;
}

}  // namespace game::fuzz
