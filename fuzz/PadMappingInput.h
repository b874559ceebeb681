#pragma once

// gamecontrollerdb.txt's fuzz entry: arbitrary bytes split into the mapping lines
// for this platform, as the engine does before SDL sees them. Every line handed on
// is a whole line of the text, no longer than the bound, naming the platform.
// Shared by the libFuzzer target and the corpus replay in the test suite.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/input/PadMappingFile.h"

namespace game::fuzz {

inline int PadMappingInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const engine::PadMappingFile::Lines lines = engine::PadMappingFile::Split(text, "Linux");
    for (const std::string& mapping : lines.mappings) {
        if (mapping.empty() || mapping.size() > engine::PadMappingFile::kMaxLineBytes) __builtin_trap();
        if (mapping.find('\n') != std::string::npos || mapping.find('\0') != std::string::npos) __builtin_trap();
        if (mapping.find("platform:") == std::string::npos) __builtin_trap();
        if (text.find(mapping) == std::string_view::npos) __builtin_trap();
    }
    return 0;
}

}  // namespace game::fuzz
