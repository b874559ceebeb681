#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/persistence/GameData.h"

namespace engine { class Log; }

namespace game {

/// Builds a `GameData` straight from the events of the JSON parser, without an
/// intermediate document, so that reading a save costs little more than scanning it.
///
/// Missing members keep their defaults and unknown members are skipped whatever they
/// hold; a known member of the wrong type, an integer outside its field's range, a
/// number that is no finite 32-bit float or nesting deeper than the limit throws
/// `SaveFileError`; syntax errors throw the parser's own error. A member that appears
/// twice takes its last value; a nested record or dictionary that appears twice is
/// read from its last appearance alone.
class GameDataJsonReader {
public:
    using Json = nlohmann::ordered_json;

    GameDataJsonReader(engine::Log& log, int maxDepth);

    /// The record read so far; complete once the parser has accepted the whole text.
    GameData& Result() { return data_; }

    // The parser's event interface.
    bool null();
    bool boolean(bool value);
    bool number_integer(std::int64_t value);
    bool number_unsigned(std::uint64_t value);
    bool number_float(double value, const std::string& text);
    bool string(std::string& value);
    bool binary(Json::binary_t& value);
    bool start_object(std::size_t elements);
    bool key(std::string& name);
    bool end_object();
    bool start_array(std::size_t elements);
    bool end_array();
    template <class Exception>
    bool parse_error(std::size_t, const std::string&, const Exception& error) {
        throw error;
    }

private:
    // What the value about to come is for.
    enum class Slot { Ignored, Record, Int64, Int32, Float, Position, Attributes, Dictionary, Keys, Values, Key, Flag };
    enum class Place { Start, Record, Position, Attributes, Dictionary, Keys, Values };

    struct Frame {
        Place place;
        SerializableDictionary* dictionary;
        std::string path;
    };

    Slot Current(void*& field);
    std::string CurrentPath() const;
    void Open(bool isObject);
    void Close();
    static const char* Expected(Slot slot);
    [[noreturn]] void WrongType(Slot slot, const char* found) const;
    void Integer(bool isUnsigned, std::int64_t signedValue, std::uint64_t unsignedValue);

    engine::Log& log_;
    int maxDepth_;
    int depth_ = 0;
    int skipping_ = 0;
    std::string member_;
    std::vector<Frame> frames_;
    GameData data_;
};

}  // namespace game
