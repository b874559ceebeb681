/*
 * Converts between a game record and file bytes. Encoding writes JSON and then scrambles it;
 * decoding checks the size, picks the text encoding by its mark, unscrambles and then parses.
 * Scrambling is its own inverse, so both directions call the same Apply.
 */
#include "game/persistence/SaveFileFormat.h"

#include "game/persistence/GameDataJson.h"
#include "game/persistence/SaveFileError.h"
#include "game/persistence/Utf16Codec.h"

namespace game {

namespace {

constexpr std::string_view utf8Mark = "\xEF\xBB\xBF";
constexpr std::string_view utf16LittleMark = "\xFF\xFE";
constexpr std::string_view utf16BigMark = "\xFE\xFF";

bool StartsWith(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() && text.substr(0, prefix.size()) == prefix;
}

}  // namespace

SaveFileFormat::SaveFileFormat(bool scramble, SaveScrambler scrambler)
    : scramble_(scramble), scrambler_(std::move(scrambler)) {}

std::string SaveFileFormat::Encode(GameData& data) const {
    std::string text = GameDataJson::Write(data);
    return scramble_ ? scrambler_.Apply(text) : text;
}

std::string SaveFileFormat::DecodeText(std::string_view bytes) const {
    // Checked before any conversion allocates memory; exactly 4194304 bytes still pass.
    if (bytes.size() > maxFileBytes) {
        throw SaveFileError("save text is larger than the limit of " + std::to_string(maxFileBytes) + " bytes");
    }
    const bool littleEndian = StartsWith(bytes, utf16LittleMark);
    if (littleEndian || StartsWith(bytes, utf16BigMark)) {
        // The two mark bytes are dropped before unscrambling; left in, they would shift every unit
        // one place against the key.
        const std::u16string units = Utf16Codec::FromUtf16Bytes(bytes.substr(2), !littleEndian);
        return Utf16Codec::ToUtf8(scramble_ ? scrambler_.Apply(units) : units);
    }
    // Unmarked bytes take this path too, as UTF-8.
    if (StartsWith(bytes, utf8Mark)) bytes.remove_prefix(utf8Mark.size());
    return scramble_ ? scrambler_.Apply(bytes) : std::string(bytes);
}

std::optional<GameData> SaveFileFormat::Decode(std::string_view bytes, engine::Log& log) const {
    return GameDataJson::Read(DecodeText(bytes), log);
}

}  // namespace game
