// libFuzzer target of the Tiled map reader (the entry is in TiledMapInput.h).
#include <cstddef>
#include <cstdint>

#include "fuzz/TiledMapInput.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return game::fuzz::TiledMapInput(data, size);
}
