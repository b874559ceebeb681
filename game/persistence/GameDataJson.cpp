/*
 * Turns a game record into JSON text and back. Writing drives one Writer through the record's
 * fields in a fixed order: a Member call puts down the name, the next call puts down its value,
 * and objects and arrays are opened and closed in pairs. Reading does not use the Writer; it feeds
 * the parser's events to a GameDataJsonReader, which fills the record as the text is scanned.
 * Content that cannot be written or read ends in an exception, so a caller never receives half a
 * text or half a record.
 */
#include "game/persistence/GameDataJson.h"

#include <charconv>
#include <cmath>
#include <cstdint>

#include <nlohmann/json.hpp>

#include "game/persistence/GameDataJsonReader.h"
#include "game/persistence/SaveFileError.h"
#include "game/persistence/Utf16Codec.h"

namespace game {

namespace {

// Writes the record's JSON text directly, in the layout of the JSON library's
// pretty printer with an indent of 4: one member or array element per line, empty
// arrays as [], strings escaped as that printer does (quote, backslash and control
// characters; everything else as UTF-8).
class Writer {
public:
    // Reserving up front spares the many small appends repeated reallocation; longer texts still
    // grow as usual.
    Writer() { text_.reserve(4096); }

    // Moves the text out, so it is the last call made on a writer.
    std::string Take() { return std::move(text_); }

    // The new object has no members yet, so the first Member call inside it writes no comma.
    void OpenObject() {
        text_ += '{';
        ++level_;
        first_ = true;
    }
    // The level drops before the line break so that the brace lines up with the line that opened
    // the object. Clearing first_ makes the finished object count as a value of the enclosing one,
    // whose next member then gets its comma.
    void CloseObject() {
        --level_;
        NewLine();
        text_ += '}';
        first_ = false;
    }
    // Leaves first_ alone: the value that follows clears it. The name is written unescaped, so it
    // must be a plain literal without quotes, backslashes or control characters.
    void Member(const char* name) {
        if (!first_) text_ += ',';
        NewLine();
        text_ += '"';
        text_ += name;
        text_ += "\": ";
    }
    void Integer(std::int64_t value) {
        // The longest 64-bit value, -9223372036854775808, takes 20 characters, so the conversion
        // always fits.
        char digits[24];
        const auto printed = std::to_chars(digits, digits + sizeof digits, value);
        text_.append(digits, printed.ptr);
        first_ = false;
    }
    void Float(float value, const char* path) {
        // This has to come first: to_chars would print nan or inf, which are not JSON numbers.
        if (!std::isfinite(value)) {
            throw SaveFileError(std::string(path) + " is not a finite number and cannot be written as JSON");
        }
        // Without a precision to_chars gives the shortest text that reads back as the same float,
        // so 0.1f becomes 0.1 and not 0.10000000149011612.
        char digits[40];
        auto printed = std::to_chars(digits, digits + sizeof digits, value);
        // Readers go decimal -> double -> float; should that double rounding ever miss
        // the float, the float's exact double value is written instead.
        double readBack = 0.0;
        std::from_chars(digits, printed.ptr, readBack);
        if (static_cast<float>(readBack) != value) {
            printed = std::to_chars(digits, digits + sizeof digits, static_cast<double>(value));
        }
        const std::string_view number(digits, static_cast<std::size_t>(printed.ptr - digits));
        // A whole number such as 3 prints as 3 and becomes 3.0 here, while 1e+20 already has an
        // exponent and stays as it is; a suffix after the exponent would be invalid JSON.
        text_ += number;
        // Keep floats recognisable as such: 0 is written 0.0.
        if (number.find_first_of(".e") == std::string_view::npos) text_ += ".0";
        first_ = false;
    }
    // The path serves only the error message, which names the bad element, as in
    // coinsCollected.keys[2].
    void Strings(const std::vector<std::string>& values, const std::string& path) {
        OpenArray(values.empty());
        for (std::size_t i = 0; i < values.size(); ++i) {
            Element(i);
            if (!Utf16Codec::IsStrictUtf8(values[i])) {
                throw SaveFileError(path + "[" + std::to_string(i) + "] is not valid UTF-8 and cannot be written");
            }
            Quoted(values[i]);
        }
        CloseArray(values.empty());
    }
    void Flags(const std::vector<bool>& values) {
        OpenArray(values.empty());
        for (std::size_t i = 0; i < values.size(); ++i) {
            Element(i);
            text_ += values[i] ? "true" : "false";
        }
        CloseArray(values.empty());
    }

private:
    // Indents by the current level, so callers must change level_ before calling: level 2 gives 8
    // spaces.
    void NewLine() {
        text_ += '\n';
        text_.append(static_cast<std::size_t>(level_) * 4, ' ');
    }
    // An empty array neither indents nor breaks the line, which yields [] on one line. CloseArray
    // must be given the same flag, or level_ drifts for the rest of the text.
    void OpenArray(bool empty) {
        text_ += '[';
        if (!empty) ++level_;
    }
    void CloseArray(bool empty) {
        if (!empty) {
            --level_;
            NewLine();
        }
        text_ += ']';
        first_ = false;
    }
    // Arrays place their commas by index and not by first_, which belongs to object members.
    void Element(std::size_t index) {
        if (index > 0) text_ += ',';
        NewLine();
    }
    void Quoted(const std::string& value) {
        static constexpr char hex[] = "0123456789abcdef";
        text_ += '"';
        for (const char c : value) {
            // Where plain char is signed, the bytes of a multi-byte UTF-8 character are negative
            // and would pass the test below 0x20; as unsigned they are 0x80 or more and are copied
            // unchanged.
            const auto byte = static_cast<unsigned char>(c);
            switch (c) {
                case '"': text_ += "\\\""; break;
                case '\\': text_ += "\\\\"; break;
                case '\b': text_ += "\\b"; break;
                case '\f': text_ += "\\f"; break;
                case '\n': text_ += "\\n"; break;
                case '\r': text_ += "\\r"; break;
                case '\t': text_ += "\\t"; break;
                default:
                    if (byte < 0x20) {
                        text_ += "\\u00";
                        text_ += hex[byte >> 4];
                        text_ += hex[byte & 0x0F];
                    } else {
                        text_ += c;
                    }
            }
        }
        text_ += '"';
    }

    std::string text_;
    // Number of objects and non-empty arrays currently open.
    int level_ = 0;
    // True from the opening of an object until its first value is complete.
    bool first_ = true;
};

void WriteDictionary(Writer& out, const char* name, SerializableDictionary& dictionary) {
    // Must run before the lists are read, since it rebuilds keys and values; otherwise the text
    // would hold their earlier content.
    dictionary.OnBeforeSerialize();
    out.Member(name);
    out.OpenObject();
    out.Member("keys");
    out.Strings(dictionary.keys, std::string(name) + ".keys");
    out.Member("values");
    out.Flags(dictionary.values);
    out.CloseObject();
}

}  // namespace

std::string GameDataJson::Write(GameData& data) {
    Writer out;
    out.OpenObject();
    out.Member("lastUpdated");
    out.Integer(data.lastUpdated);
    out.Member("deathCount");
    out.Integer(data.deathCount);
    out.Member("playerPosition");
    out.OpenObject();
    out.Member("x");
    out.Float(data.playerPosition.x, "playerPosition.x");
    out.Member("y");
    out.Float(data.playerPosition.y, "playerPosition.y");
    out.CloseObject();
    WriteDictionary(out, "coinsCollected", data.coinsCollected);
    out.Member("playerAttributesData");
    out.OpenObject();
    out.Member("vitality");
    out.Integer(data.playerAttributesData.vitality);
    out.Member("strength");
    out.Integer(data.playerAttributesData.strength);
    out.Member("intellect");
    out.Integer(data.playerAttributesData.intellect);
    out.Member("endurance");
    out.Integer(data.playerAttributesData.endurance);
    out.CloseObject();
    out.Member("totalCoins");
    out.Integer(data.totalCoins);
    out.Member("SkinNumber");
    out.Integer(data.SkinNumber);
    out.Member("Global_currentlevelIndex");
    out.Integer(data.Global_currentlevelIndex);
    out.Member("Global_CutsceneDone");
    out.Integer(data.Global_CutsceneDone);
    WriteDictionary(out, "coinLocation", data.coinLocation);
    out.CloseObject();
    return out.Take();
}

std::optional<GameData> GameDataJson::Read(std::string_view text, engine::Log& log) {
    if (text.empty()) return std::nullopt;
    // The JSON parser takes a NUL for the end of its input, so a record followed by a
    // NUL and anything at all would read as that record. JSON text never holds a raw
    // NUL (strings escape it), so one is damage.
    if (const std::size_t nul = text.find('\0'); nul != std::string_view::npos) {
        throw SaveFileError("the save text holds a NUL character at byte " + std::to_string(nul) +
                            ", which JSON text never does");
    }
    GameDataJsonReader reader(log, maxDepth);
    // The result needs no check for bad syntax, because the reader's parse_error throws the
    // parser's error instead of returning false.
    nlohmann::ordered_json::sax_parse(text.begin(), text.end(), &reader);
    // The reader is local and ends here, so its record can be moved out.
    return std::move(reader.Result());
}

}  // namespace game
