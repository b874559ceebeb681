#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

/// The size a PNG file declares in its header, checked against the bounds of what the
/// game decodes before the decoder sees the file: a picture of 30000×30000 pixels
/// fits in a few megabytes of PNG yet decodes to gigabytes (and past the decoder's own
/// 2 GiB row arithmetic), so the size is read and judged first.
class ImageHeader {
public:
    /// Largest width and height, pixels (the largest texture renderers commonly take).
    static constexpr std::uint32_t kMaxSide = 8192;
    /// Largest number of pixels (64 MiB once decoded to 4 bytes a pixel).
    static constexpr std::uint64_t kMaxPixels = 4096ull * 4096ull;
    /// Largest file read, bytes.
    static constexpr std::size_t kMaxFileBytes = 64u << 20;

    std::uint32_t width = 0;
    std::uint32_t height = 0;

    /// Reads the header of PNG `bytes`; "" when the picture may be decoded, else the
    /// reason it may not ("not a PNG file", "30000x30000 pixels, larger than ...").
    static std::string Check(std::string_view bytes, ImageHeader& out);
};

}  // namespace engine
