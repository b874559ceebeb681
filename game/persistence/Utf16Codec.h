#pragma once

#include <string>
#include <string_view>

namespace game {

/// Conversions between UTF-8 file text and UTF-16 code units, lossless for every
/// sequence of code units, lone surrogates included.
///
/// Scrambling works on UTF-16 code units and may in principle turn a unit into half of a
/// surrogate pair. Strict UTF-8 cannot hold such a unit, so the encoder writes a lone
/// surrogate in the three-byte form its code point would have (ED A0..BF 80..BF, the
/// "generalized UTF-8" of WTF-8); a proper pair is written as one four-byte sequence.
/// The decoder accepts exactly strict UTF-8 plus those three-byte surrogate forms, so
/// units -> bytes -> units gives back the same units.
class Utf16Codec {
public:
    /// UTF-8 (with surrogate forms) to code units; throws `SaveFileError` naming the
    /// byte offset of the first malformed sequence.
    static std::u16string FromUtf8(std::string_view bytes);
    /// True when `bytes` is strict UTF-8: well formed and free of surrogate forms.
    static bool IsStrictUtf8(std::string_view bytes);
    /// Code units to UTF-8, lone surrogates in their three-byte form.
    static std::string ToUtf8(std::u16string_view units);
    /// UTF-16 bytes (no byte-order mark) to code units; throws `SaveFileError` on an odd
    /// number of bytes.
    static std::u16string FromUtf16Bytes(std::string_view bytes, bool bigEndian);
};

}  // namespace game
