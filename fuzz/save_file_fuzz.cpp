// Feeds arbitrary bytes to the save-file reader, with scrambling off and on. Anything
// the reader accepts must write again and read back as the same record.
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

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static engine::Log log(true);
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    for (const bool scramble : {false, true}) {
        const game::SaveFileFormat format(scramble, game::SaveScrambler());
        std::optional<game::GameData> record;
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
