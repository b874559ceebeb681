#pragma once

// The save-file reader's fuzz entry: arbitrary bytes, with scrambling off and on.
// Anything the reader accepts must write again and read back as the same record.
// Shared by the libFuzzer target and the corpus replay in the test suite.
#include <cstddef>
#include <cstdint>
#include <exception>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Log.h"
#include "game/persistence/GameData.h"
#include "game/persistence/SaveFileFormat.h"
#include "game/persistence/SaveScrambler.h"

namespace game::fuzz {

inline int SaveFileInput(const std::uint8_t* data, std::size_t size) {
    static engine::Log log(true);
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    for (const bool scramble : {false, true}) {
        const SaveFileFormat format(scramble, SaveScrambler());
        std::optional<GameData> record;
        try {
            record = format.Decode(bytes, log);
        } catch (const std::exception&) {
            // Refusing the bytes is a correct outcome.
            continue;
        }
        if (!record) continue;
        const std::string written = format.Encode(*record);
        const auto readBack = format.Decode(written, log);
        if (!readBack || !(*readBack == *record)) __builtin_trap();
    }
    return 0;
}

}  // namespace game::fuzz
