// libFuzzer target of config.json (the entry is in ConfigFileInput.h).
#include <cstddef>
#include <cstdint>

#include "fuzz/ConfigFileInput.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return game::fuzz::ConfigFileInput(data, size);
}
