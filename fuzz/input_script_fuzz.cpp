// libFuzzer target of the input-script parser (the entry is in InputScriptInput.h).
#include <cstddef>
#include <cstdint>

#include "fuzz/InputScriptInput.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return game::fuzz::InputScriptInput(data, size);
}
