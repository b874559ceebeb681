// libFuzzer target of the gamepad mapping file (the entry is in PadMappingInput.h).
#include <cstddef>
#include <cstdint>

#include "fuzz/PadMappingInput.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return game::fuzz::PadMappingInput(data, size);
}
