/*
 * XORs text with a repeating key in UTF-16 code units; the UTF-8 overload converts, calls the unit
 * overload and converts back.
 */
#include "game/persistence/SaveScrambler.h"

#include "game/persistence/SaveFileError.h"
#include "game/persistence/Utf16Codec.h"

namespace game {

SaveScrambler::SaveScrambler(std::string key) : key_(std::move(key)) {
    try {
        keyUnits_ = Utf16Codec::FromUtf8(key_);
    } catch (const SaveFileError&) {
        keyUnits_.assign(key_.begin(), key_.end());
        // Where char is signed, key byte 0xE9 widens to 0xFFE9; the mask restores 0x00E9.
        for (auto& unit : keyUnits_) unit = static_cast<char16_t>(unit & 0xFF);
    }
}

std::u16string SaveScrambler::Apply(std::u16string_view units) const {
    std::u16string out(units);
    // Without this exit the loop would index an empty key.
    if (keyUnits_.empty()) return out;
    const std::size_t keyLength = keyUnits_.size();
    std::size_t k = 0;
    for (char16_t& unit : out) {
        unit = static_cast<char16_t>(unit ^ keyUnits_[k]);
        if (++k == keyLength) k = 0;
    }
    return out;
}

std::string SaveScrambler::Apply(std::string_view text) const {
    return Utf16Codec::ToUtf8(Apply(Utf16Codec::FromUtf8(text)));
}

}  // namespace game
