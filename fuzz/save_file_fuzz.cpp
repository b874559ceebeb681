// libFuzzer target of the save-file reader (the entry is in SaveFileInput.h).
#include <cstddef>
#include <cstdint>

#include "fuzz/SaveFileInput.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return game::fuzz::SaveFileInput(data, size);
}
