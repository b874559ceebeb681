#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "game/persistence/GameData.h"

namespace engine { class Log; }

namespace game {

/// The JSON text of a saved game record: one object whose members are the record's
/// fields under their own names and in their order, nested records and dictionaries as
/// objects, the dictionaries' lists as arrays; pretty-printed with 4-space indentation.
///
/// Reading is lenient about what is absent and strict about what is there: a missing
/// member keeps its default, an unknown member is ignored, but a member of the wrong
/// type, an integer out of its range or nesting deeper than `maxDepth` fails the whole
/// record with a `SaveFileError` (or the JSON library's parse error for bad syntax);
/// see `GameDataJsonReader`.
class GameDataJson {
public:
    /// Deepest nesting of arrays and objects a save text may have; the record needs 3.
    static constexpr int maxDepth = 64;

    /// The pretty-printed text of `data`. Runs the dictionaries' before-write step, so
    /// their `keys` and `values` lists are rebuilt. Throws `SaveFileError` for a
    /// position that is not a finite number or a key that is not valid UTF-8, which
    /// JSON cannot hold.
    static std::string Write(GameData& data);

    /// The record held by `text`; nothing for an empty text. Dictionary problems are
    /// logged on `log` (see `SerializableDictionary`). Throws on a text that is not a
    /// valid record.
    static std::optional<GameData> Read(std::string_view text, engine::Log& log);
};

}  // namespace game
