#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace game {

/// Scrambles save text so that it is not plain JSON on disk: every UTF-16 code unit at
/// position i is XORed with the key's code unit at i modulo the key length. Applying it
/// twice gives back the original; the length in code units never changes.
///
/// This hides the text from a casual look, it is not encryption.
class SaveScrambler {
public:
    /// The game's scrambling key: four distinct lower-case ASCII letters, the same for
    /// every profile and every save.
    static constexpr std::string_view defaultKey = "glow";

    /// A scrambler with `key` (UTF-8; a key that is not valid UTF-8 is taken byte by
    /// byte). An empty key leaves text as it is.
    explicit SaveScrambler(std::string key = std::string(defaultKey));

    const std::string& Key() const { return key_; }

    /// Why `key` cannot be the game's scrambling key (it must be four different
    /// lower-case ASCII letters), or nothing when it can.
    static std::optional<std::string> KeyProblem(std::string_view key);

    /// Scrambles or unscrambles code units.
    std::u16string Apply(std::u16string_view units) const;
    /// Scrambles or unscrambles UTF-8 text (lone surrogates written as `Utf16Codec`
    /// does); throws `SaveFileError` when `text` is not valid UTF-8.
    std::string Apply(std::string_view text) const;

private:
    std::string key_;
    std::u16string keyUnits_;
};

}  // namespace game
