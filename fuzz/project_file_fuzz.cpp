// libFuzzer target of project.json (the entry is in ProjectFileInput.h).
#include <cstddef>
#include <cstdint>

#include "fuzz/ProjectFileInput.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return game::fuzz::ProjectFileInput(data, size);
}
