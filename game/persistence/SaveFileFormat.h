#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "game/persistence/GameData.h"
#include "game/persistence/SaveScrambler.h"

namespace engine { class Log; }

namespace game {

/// The bytes of a save file: the record's JSON text, scrambled when scrambling is on,
/// as UTF-8 without a byte-order mark.
///
/// Reading accepts a UTF-8 byte-order mark and UTF-16 text marked with its byte-order
/// mark, and refuses anything larger than `maxFileBytes`.
class SaveFileFormat {
public:
    /// Largest save file the game reads, bytes; a record of thousands of coins needs a
    /// few hundred kilobytes.
    static constexpr std::size_t maxFileBytes = 4 * 1024 * 1024;

    SaveFileFormat(bool scramble, SaveScrambler scrambler);

    bool Scrambles() const { return scramble_; }
    const SaveScrambler& Scrambler() const { return scrambler_; }

    /// The file content for `data` (rebuilds the dictionaries' lists, see `GameDataJson`).
    std::string Encode(GameData& data) const;
    /// The record held by the file content `bytes`, or nothing for an empty text. Throws
    /// `SaveFileError` or the JSON library's error when the content is not a record.
    std::optional<GameData> Decode(std::string_view bytes, engine::Log& log) const;
    /// The JSON text held by `bytes`: byte-order mark honoured, unscrambled when
    /// scrambling is on.
    std::string DecodeText(std::string_view bytes) const;

private:
    bool scramble_;
    SaveScrambler scrambler_;
};

}  // namespace game
