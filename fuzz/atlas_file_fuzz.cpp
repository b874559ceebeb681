// libFuzzer target of atlas and animation data (the entry is in AtlasFileInput.h).
#include <cstddef>
#include <cstdint>

#include "fuzz/AtlasFileInput.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return game::fuzz::AtlasFileInput(data, size);
}
