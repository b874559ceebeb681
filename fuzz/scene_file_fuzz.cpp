// libFuzzer target of the scene and prefab loader (the entry is in SceneFileInput.h).
#include <cstddef>
#include <cstdint>

#include "fuzz/SceneFileInput.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return game::fuzz::SceneFileInput(data, size);
}
