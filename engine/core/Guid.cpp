/*
 * Builds random GUID text from four 32-bit draws and checks text for the same layout. Both
 * directions share the hyphen positions and the lower-case digit rule, so whatever NewGuid writes
 * passes IsGuidText.
 */
#include "engine/core/Guid.h"

#include <array>
#include <cstdint>

#include "engine/core/Random.h"

namespace engine {

namespace {

constexpr std::size_t kTextLength = 36;
constexpr std::array<std::size_t, 4> kHyphens = {8, 13, 18, 23};
constexpr const char* kDigits = "0123456789abcdef";

bool IsHyphenPosition(std::size_t index) {
    for (std::size_t hyphen : kHyphens)
        if (index == hyphen) return true;
    return false;
}

bool IsLowerHex(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); }

}  // namespace

std::string NewGuid(Random& random) {
    std::array<std::uint8_t, 16> bytes{};
    for (std::size_t i = 0; i < bytes.size(); i += 4) {
        const std::uint32_t bits = random.NextBits();
        // Low byte first: 0x11223344 is stored as 44 33 22 11.
        for (std::size_t j = 0; j < 4; ++j) bytes[i + j] = static_cast<std::uint8_t>(bits >> (8 * j));
    }
    // Only the high half of the byte is replaced, so 0xAB becomes 0x4B.
    bytes[6] = static_cast<std::uint8_t>((bytes[6] & 0x0F) | 0x40);  // version 4: random
    bytes[8] = static_cast<std::uint8_t>((bytes[8] & 0x3F) | 0x80);  // variant 1 (RFC 4122)

    std::string text;
    text.reserve(kTextLength);
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        // The current length is the index of the next character: four bytes give 8, so a hyphen
        // goes in before the fifth.
        if (IsHyphenPosition(text.size())) text += '-';
        text += kDigits[bytes[i] >> 4];
        text += kDigits[bytes[i] & 0x0F];
    }
    return text;
}

bool IsGuidText(std::string_view text) {
    if (text.size() != kTextLength) return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (IsHyphenPosition(i) ? text[i] != '-' : !IsLowerHex(text[i])) return false;
    }
    return true;
}

}  // namespace engine
