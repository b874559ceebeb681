/*
 * Converts text between UTF-8 bytes and UTF-16 units while keeping unpaired surrogates intact.
 * Both UTF-8 readers walk the bytes with one shared sequence decoder, which lets surrogate code
 * points through: FromUtf8 keeps them as units, while IsStrictUtf8 rejects them. ToUtf8 goes the
 * other way, joining proper pairs before it encodes. Malformed UTF-8 or an odd UTF-16 byte count
 * raises SaveFileError, except in IsStrictUtf8, which answers false. The functions share no state.
 */
#include "game/persistence/Utf16Codec.h"

#include <cstdint>

#include "game/persistence/SaveFileError.h"

namespace game {

namespace {

// The offset is where the bad sequence starts, not the byte that broke it: 41 E2 28 A1 reports
// byte 1.
[[noreturn]] void Malformed(std::size_t offset) {
    throw SaveFileError("text is not valid UTF-8 at byte " + std::to_string(offset));
}

bool IsContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// Writes the UTF-8 form of `cp` at `out` and returns the position after it.
char* PutCodePoint(char* out, std::uint32_t cp) {
    // Callers pass at most 0x10FFFF and leave room for four bytes. Surrogates aren't filtered, so
    // 0xD83D takes the three-byte branch and becomes ED A0 BD.
    if (cp < 0x80) {
        *out++ = static_cast<char>(cp);
    } else if (cp < 0x800) {
        *out++ = static_cast<char>(0xC0 | (cp >> 6));
        *out++ = static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        *out++ = static_cast<char>(0xE0 | (cp >> 12));
        *out++ = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        *out++ = static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        *out++ = static_cast<char>(0xF0 | (cp >> 18));
        *out++ = static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        *out++ = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        *out++ = static_cast<char>(0x80 | (cp & 0x3F));
    }
    return out;
}

}  // namespace

namespace {

// Decodes the sequence starting at bytes[i]: its code point and its length, or a length
// of 0 when it is malformed. Surrogate code points pass; callers decide about them.
std::size_t DecodeSequence(std::string_view bytes, std::size_t i, std::uint32_t& cp) {
    // Requires i < bytes.size(). On failure `cp` may hold a partial value, so callers must test
    // the length first.
    const auto lead = static_cast<unsigned char>(bytes[i]);
    std::size_t length = 0;
    std::uint32_t minimum = 0;
    if ((lead & 0xE0) == 0xC0) {
        length = 2; cp = lead & 0x1F; minimum = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3; cp = lead & 0x0F; minimum = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4; cp = lead & 0x07; minimum = 0x10000;
    } else {
        // ASCII, stray continuation bytes (80..BF) and leads from F8 up end here; callers handle
        // ASCII themselves before calling.
        return 0;
    }
    // Stops a sequence cut off by the end of the input from being read past it. The subtraction
    // can't wrap because i is below the size.
    if (bytes.size() - i < length) return 0;
    for (std::size_t k = 1; k < length; ++k) {
        const auto next = static_cast<unsigned char>(bytes[i + k]);
        if (!IsContinuation(next)) return 0;
        cp = (cp << 6) | (next & 0x3F);
    }
    // The minimum rejects overlong forms: C0 80 decodes to 0, below 0x80, so a code point has just
    // one accepted spelling.
    if (cp < minimum || cp > 0x10FFFF) return 0;
    return length;
}

}  // namespace

std::u16string Utf16Codec::FromUtf8(std::string_view bytes) {
    // Never more units than bytes; the string is cut to size at the end.
    std::u16string units(bytes.size(), u'\0');
    char16_t* out = units.data();
    std::size_t i = 0;
    while (i < bytes.size()) {
        const auto lead = static_cast<unsigned char>(bytes[i]);
        if (lead < 0x80) {
            *out++ = lead;
            ++i;
            continue;
        }
        std::uint32_t cp = 0;
        const std::size_t length = DecodeSequence(bytes, i, cp);
        if (length == 0) Malformed(i);
        // Surrogate forms also land here, one unit each. Two adjacent forms making a proper pair
        // therefore become an ordinary pair, which ToUtf8 writes back as four bytes instead of
        // six.
        if (cp < 0x10000) {
            *out++ = static_cast<char16_t>(cp);
        } else {
            // F0 9F 98 80 is 0x1F600; less 0x10000 that leaves 0xF600, whose upper ten bits give
            // D83D and lower ten DE00.
            cp -= 0x10000;
            *out++ = static_cast<char16_t>(0xD800 + (cp >> 10));
            *out++ = static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
        }
        i += length;
    }
    units.resize(static_cast<std::size_t>(out - units.data()));
    return units;
}

// Empty input counts as strict.
bool Utf16Codec::IsStrictUtf8(std::string_view bytes) {
    std::size_t i = 0;
    while (i < bytes.size()) {
        if (static_cast<unsigned char>(bytes[i]) < 0x80) {
            ++i;
            continue;
        }
        std::uint32_t cp = 0;
        const std::size_t length = DecodeSequence(bytes, i, cp);
        if (length == 0 || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
        i += length;
    }
    return true;
}

std::string Utf16Codec::ToUtf8(std::u16string_view units) {
    // At most three bytes per unit (a pair of units takes four).
    std::string text(units.size() * 3, '\0');
    char* out = text.data();
    for (std::size_t i = 0; i < units.size(); ++i) {
        const std::uint32_t unit = units[i];
        if (unit < 0x80) {
            *out++ = static_cast<char>(unit);
            continue;
        }
        const bool high = unit >= 0xD800 && unit <= 0xDBFF;
        // The bound check comes before the look ahead, so a high surrogate in last place is
        // treated as lone.
        if (high && i + 1 < units.size() && units[i + 1] >= 0xDC00 && units[i + 1] <= 0xDFFF) {
            const std::uint32_t low = units[i + 1];
            out = PutCodePoint(out, 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00));
            // The low half is already written; without this skip it would be encoded again as a
            // lone surrogate.
            ++i;
        } else {
            out = PutCodePoint(out, unit);
        }
    }
    text.resize(static_cast<std::size_t>(out - text.data()));
    return text;
}

// Surrogates aren't checked and a byte-order mark would come through as a unit. Bytes 41 00 give
// 0x0041 in little-endian order and 0x4100 in big-endian.
std::u16string Utf16Codec::FromUtf16Bytes(std::string_view bytes, bool bigEndian) {
    if (bytes.size() % 2 != 0) {
        throw SaveFileError("UTF-16 text has an odd number of bytes (" + std::to_string(bytes.size()) + ")");
    }
    std::u16string units;
    units.reserve(bytes.size() / 2);
    for (std::size_t i = 0; i < bytes.size(); i += 2) {
        const auto first = static_cast<unsigned char>(bytes[i]);
        const auto second = static_cast<unsigned char>(bytes[i + 1]);
        units.push_back(static_cast<char16_t>(bigEndian ? (first << 8) | second : (second << 8) | first));
    }
    return units;
}

}  // namespace game
