#pragma once

// The picture header check's fuzz entry: arbitrary bytes judged as a PNG file. A
// picture let through is one the bounds allow, never empty. Shared by the libFuzzer
// target and the corpus replay in the test suite.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/assets/ImageHeader.h"

namespace game::fuzz {

inline int ImageHeaderInput(const std::uint8_t* data, std::size_t size) {
    using engine::ImageHeader;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    ImageHeader header;
    if (!ImageHeader::Check(bytes, header).empty()) return 0;
    if (header.width == 0 || header.height == 0 || header.width > ImageHeader::kMaxSide ||
        header.height > ImageHeader::kMaxSide ||
        static_cast<std::uint64_t>(header.width) * header.height > ImageHeader::kMaxPixels)
        __builtin_trap();
    return 0;
}

}  // namespace game::fuzz
