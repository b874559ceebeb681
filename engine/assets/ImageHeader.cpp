/*
 * Judges a PNG from its first 24 bytes without decoding it, returning on the first failed test.
 */
#include "engine/assets/ImageHeader.h"

namespace engine {

namespace {

constexpr std::string_view kSignature("\x89PNG\r\n\x1a\n", 8);
// Signature, then the first chunk: length, "IHDR", width, height (big-endian).
constexpr std::size_t kHeaderBytes = 8 + 4 + 4 + 4 + 4;

std::uint32_t BigEndian(std::string_view bytes, std::size_t at) {
    std::uint32_t v = 0;
    // Going through unsigned char keeps bytes of 0x80 and up from sign-extending over the bits
    // already gathered.
    for (std::size_t i = 0; i < 4; ++i) v = v << 8 | static_cast<unsigned char>(bytes[at + i]);
    return v;
}

}  // namespace

std::string ImageHeader::Check(std::string_view bytes, ImageHeader& out) {
    // The length test comes first because the reads below reach offset 23.
    if (bytes.size() < kHeaderBytes || bytes.substr(0, kSignature.size()) != kSignature) return "not a PNG file";
    if (BigEndian(bytes, 8) != 13 || bytes.substr(12, 4) != "IHDR") return "a PNG file without its header chunk";
    out.width = BigEndian(bytes, 16);
    out.height = BigEndian(bytes, 20);
    const std::string size = std::to_string(out.width) + "x" + std::to_string(out.height) + " pixels";
    if (out.width == 0 || out.height == 0) return "an empty picture (" + size + ")";
    if (out.width > kMaxSide || out.height > kMaxSide)
        return size + ", wider or taller than " + std::to_string(kMaxSide) + " pixels";
    // The product is taken in 64 bits: 8192x2048 is exactly 16777216 and passes, while 8192x2049
    // does not.
    if (static_cast<std::uint64_t>(out.width) * out.height > kMaxPixels)
        return size + ", more than " + std::to_string(kMaxPixels) + " pixels";
    return {};
}

}  // namespace engine
