/*
 * XORs text with a repeating key, one UTF-16 code unit at a time. The key is converted to code
 * units once, at construction; UTF-8 text is converted, XORed and converted back.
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
        // Copying a negative char sign-extends it, so byte 0xE9 may arrive as 0xFFE9; the mask
        // brings it back to 0x00E9.
        for (auto& unit : keyUnits_) unit = static_cast<char16_t>(unit & 0xFF);
    }
}

std::optional<std::string> SaveScrambler::KeyProblem(std::string_view key) {
    constexpr std::size_t kLength = 4;
    if (key.size() != kLength) {
        return "it has " + std::to_string(key.size()) + " bytes instead of " + std::to_string(kLength) + " letters";
    }
    for (std::size_t i = 0; i < key.size(); ++i) {
        if (key[i] < 'a' || key[i] > 'z') return "character " + std::to_string(i + 1) + " is not a lower-case letter";
        // A letter found earlier than its own position is a repeat: in abca the last a is found at
        // 0, not 3.
        if (key.find(key[i]) != i) return "the letter " + std::string(1, key[i]) + " repeats";
    }
    return std::nullopt;
}

std::u16string SaveScrambler::Apply(std::u16string_view units) const {
    std::u16string out(units);
    if (keyUnits_.empty()) return out;
    const std::size_t keyLength = keyUnits_.size();
    std::size_t k = 0;
    for (char16_t& unit : out) {
        // With a four-unit key, the fifth unit meets the key's first unit again.
        unit = static_cast<char16_t>(unit ^ keyUnits_[k]);
        if (++k == keyLength) k = 0;
    }
    return out;
}

std::string SaveScrambler::Apply(std::string_view text) const {
    return Utf16Codec::ToUtf8(Apply(Utf16Codec::FromUtf8(text)));
}

}  // namespace game
