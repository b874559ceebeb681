// libFuzzer target of the picture header check (the entry is in ImageHeaderInput.h).
#include <cstddef>
#include <cstdint>

#include "fuzz/ImageHeaderInput.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return game::fuzz::ImageHeaderInput(data, size);
}
