/*
 * Receives parser events and stores JSON values straight into a game record, without building a
 * tree. A stack of frames tells which object or array is open, and the last member name tells
 * which field the next value belongs to; Current joins the two into a slot, against which the
 * value handlers check the type. Unknown members are passed over with a nesting counter. A wrong
 * type or an out-of-range number throws, which ends the parse there.
 */
#include "game/persistence/GameDataJsonReader.h"

#include <cmath>
#include <limits>
#include <string_view>

#include "game/persistence/SaveFileError.h"

namespace game {

GameDataJsonReader::GameDataJsonReader(engine::Log& log, int maxDepth) : log_(log), maxDepth_(maxDepth) {
    // This bottom frame stays below the ones that Open pushes and Close pops, so frames_.back() is
    // valid from the first event on.
    frames_.push_back({Place::Start, nullptr, "(the record)"});
}

// Finds what may stand at the present position. field receives the address to store to: a number
// slot points at that number, and the dictionary, list and element slots point at their
// dictionary. It is null for Record, Position, Attributes and Ignored. Handlers cast it back
// according to the slot, so a wrong pairing here would write through the wrong type.
GameDataJsonReader::Slot GameDataJsonReader::Current(void*& field) {
    const Frame& frame = frames_.back();
    const std::string_view name = member_;
    field = nullptr;
    switch (frame.place) {
        case Place::Start:
            return Slot::Record;
        case Place::Record:
            // The comma expression sets the address and returns the slot in one statement.
            if (name == "lastUpdated") return field = &data_.lastUpdated, Slot::Int64;
            if (name == "deathCount") return field = &data_.deathCount, Slot::Int32;
            if (name == "playerPosition") return Slot::Position;
            if (name == "coinsCollected") return field = &data_.coinsCollected, Slot::Dictionary;
            if (name == "playerAttributesData") return Slot::Attributes;
            if (name == "totalCoins") return field = &data_.totalCoins, Slot::Int32;
            if (name == "SkinNumber") return field = &data_.SkinNumber, Slot::Int32;
            if (name == "Global_currentlevelIndex") return field = &data_.Global_currentlevelIndex, Slot::Int32;
            if (name == "Global_CutsceneDone") return field = &data_.Global_CutsceneDone, Slot::Int32;
            if (name == "coinLocation") return field = &data_.coinLocation, Slot::Dictionary;
            return Slot::Ignored;
        case Place::Position:
            if (name == "x") return field = &data_.playerPosition.x, Slot::Float;
            if (name == "y") return field = &data_.playerPosition.y, Slot::Float;
            return Slot::Ignored;
        case Place::Attributes:
            if (name == "vitality") return field = &data_.playerAttributesData.vitality, Slot::Int32;
            if (name == "strength") return field = &data_.playerAttributesData.strength, Slot::Int32;
            if (name == "intellect") return field = &data_.playerAttributesData.intellect, Slot::Int32;
            if (name == "endurance") return field = &data_.playerAttributesData.endurance, Slot::Int32;
            return Slot::Ignored;
        case Place::Dictionary:
            if (name == "keys") return field = frame.dictionary, Slot::Keys;
            if (name == "values") return field = frame.dictionary, Slot::Values;
            return Slot::Ignored;
        case Place::Keys:
            // Array elements have no names; member_ still holds the list's own name here and is
            // not looked at.
            return field = frame.dictionary, Slot::Key;
        case Place::Values:
            return field = frame.dictionary, Slot::Flag;
    }
    return Slot::Ignored;
}

// Builds the name used in error messages. Elements are stored as they arrive, so a list's size is
// the index of the one being read: with two keys stored, the next is coinsCollected.keys[2].
std::string GameDataJsonReader::CurrentPath() const {
    const Frame& frame = frames_.back();
    switch (frame.place) {
        case Place::Start:
            return frame.path;
        case Place::Keys:
            return frame.path + "[" + std::to_string(frame.dictionary->keys.size()) + "]";
        case Place::Values:
            return frame.path + "[" + std::to_string(frame.dictionary->values.size()) + "]";
        case Place::Record:
            return member_;
        default:
            return frame.path + "." + member_;
    }
}

const char* GameDataJsonReader::Expected(Slot slot) {
    switch (slot) {
        case Slot::Record:
        case Slot::Position:
        case Slot::Attributes:
        case Slot::Dictionary:
            return "an object";
        case Slot::Int64:
        case Slot::Int32:
            return "an integer";
        case Slot::Float:
            return "a number";
        case Slot::Keys:
        case Slot::Values:
            return "an array";
        case Slot::Key:
            return "a string";
        case Slot::Flag:
            return "true or false";
        case Slot::Ignored:
            break;
    }
    return "anything";
}

// Does not return; handlers rely on that and need no exit after calling it.
void GameDataJsonReader::WrongType(Slot slot, const char* found) const {
    throw SaveFileError("member " + CurrentPath() + ": expected " + Expected(slot) + ", found " + found);
}

bool GameDataJsonReader::null() {
    if (skipping_ > 0) return true;
    void* field;
    const Slot slot = Current(field);
    // A null is not taken as absent: it fails for a known member and passes only for an unknown
    // one.
    if (slot != Slot::Ignored) WrongType(slot, "null");
    return true;
}

bool GameDataJsonReader::boolean(bool value) {
    if (skipping_ > 0) return true;
    void* field;
    const Slot slot = Current(field);
    if (slot == Slot::Flag) {
        static_cast<SerializableDictionary*>(field)->values.push_back(value);
    } else if (slot != Slot::Ignored) {
        WrongType(slot, "boolean");
    }
    return true;
}

// Shared by both integer events. isUnsigned tells which of the two values counts; the other is a
// zero filler.
void GameDataJsonReader::Integer(bool isUnsigned, std::int64_t signedValue, std::uint64_t unsignedValue) {
    if (skipping_ > 0) return;
    void* field;
    const Slot slot = Current(field);
    switch (slot) {
        case Slot::Ignored:
            return;
        // A coordinate may be written without a decimal point, so 3 is accepted and stored as 3.0.
        case Slot::Float:
            *static_cast<float*>(field) =
                isUnsigned ? static_cast<float>(unsignedValue) : static_cast<float>(signedValue);
            return;
        case Slot::Int64:
        case Slot::Int32: {
            const std::int64_t highest = slot == Slot::Int64 ? std::numeric_limits<std::int64_t>::max()
                                                             : std::numeric_limits<std::int32_t>::max();
            const std::int64_t lowest = slot == Slot::Int64 ? std::numeric_limits<std::int64_t>::min()
                                                            : std::numeric_limits<std::int32_t>::min();
            // Unsigned values are compared as unsigned: 9223372036854775808 converted to signed
            // first would turn negative and pass for lastUpdated. For deathCount, 2147483647
            // passes and 2147483648 throws.
            const bool inRange = isUnsigned ? unsignedValue <= static_cast<std::uint64_t>(highest)
                                            : signedValue >= lowest && signedValue <= highest;
            if (!inRange) {
                throw SaveFileError("member " + CurrentPath() + ": " +
                                    (isUnsigned ? std::to_string(unsignedValue) : std::to_string(signedValue)) +
                                    " is out of range");
            }
            const std::int64_t value = isUnsigned ? static_cast<std::int64_t>(unsignedValue) : signedValue;
            if (slot == Slot::Int64) {
                *static_cast<std::int64_t*>(field) = value;
            } else {
                *static_cast<std::int32_t*>(field) = static_cast<std::int32_t>(value);
            }
            return;
        }
        default:
            WrongType(slot, "number");
    }
}

bool GameDataJsonReader::number_integer(std::int64_t value) {
    Integer(false, value, 0);
    return true;
}

bool GameDataJsonReader::number_unsigned(std::uint64_t value) {
    Integer(true, 0, value);
    return true;
}

bool GameDataJsonReader::number_float(double value, const std::string& text) {
    if (skipping_ > 0) return true;
    void* field;
    const Slot slot = Current(field);
    if (slot == Slot::Ignored) return true;
    // A decimal point or exponent makes a number arrive here even if its value is whole, so 5.0 is
    // refused for an integer field.
    if (slot != Slot::Float) WrongType(slot, "number");
    const float number = static_cast<float>(value);
    // The check follows the narrowing: 1e39 is finite as a double but infinite as a float.
    if (!std::isfinite(number)) {
        throw SaveFileError("member " + CurrentPath() + ": " + text + " is out of range for a 32-bit float");
    }
    *static_cast<float*>(field) = number;
    return true;
}

bool GameDataJsonReader::string(std::string& value) {
    if (skipping_ > 0) return true;
    void* field;
    const Slot slot = Current(field);
    if (slot == Slot::Key) {
        static_cast<SerializableDictionary*>(field)->keys.push_back(std::move(value));
    } else if (slot != Slot::Ignored) {
        WrongType(slot, "string");
    }
    return true;
}

// JSON text has no binary values; the parser's event interface asks for this handler, and it keeps
// to the same rules as the others.
bool GameDataJsonReader::binary(Json::binary_t&) {
    if (skipping_ > 0) return true;
    void* field;
    const Slot slot = Current(field);
    if (slot != Slot::Ignored) WrongType(slot, "binary");
    return true;
}

void GameDataJsonReader::Open(bool isObject) {
    // Ignored content counts towards the depth too, so the limit is tested before the skipping
    // branch. With a limit of 64, the 65th nested bracket throws.
    if (depth_ >= maxDepth_) {
        throw SaveFileError("JSON nests deeper than " + std::to_string(maxDepth_) + " levels");
    }
    ++depth_;
    if (skipping_ > 0) {
        ++skipping_;
        return;
    }
    void* field;
    const Slot slot = Current(field);
    if (slot == Slot::Ignored) {
        // From here skipping_ counts the open brackets of the ignored value: {"a": [1]} takes it
        // through 1, 2, 1 and 0, and at 0 normal handling resumes.
        skipping_ = 1;
        return;
    }
    const bool fits = isObject ? slot == Slot::Record || slot == Slot::Position || slot == Slot::Attributes ||
                                     slot == Slot::Dictionary
                               : slot == Slot::Keys || slot == Slot::Values;
    if (!fits) WrongType(slot, isObject ? "object" : "array");
    // Null for the record, position and attributes slots, whose cases below do not use it.
    auto* dictionary = static_cast<SerializableDictionary*>(field);
    // A nested record that appears twice is taken from its last appearance alone.
    switch (slot) {
        case Slot::Record:
            frames_.push_back({Place::Record, nullptr, {}});
            break;
        case Slot::Position:
            data_.playerPosition = {0.0f, 0.0f};
            // CurrentPath is evaluated while the parent frame is still on top, so the new frame
            // gets its full name, here playerPosition.
            frames_.push_back({Place::Position, nullptr, CurrentPath()});
            break;
        case Slot::Attributes:
            data_.playerAttributesData = AttributesData{};
            frames_.push_back({Place::Attributes, nullptr, CurrentPath()});
            break;
        case Slot::Dictionary:
            // Both lists are emptied, so a repeated dictionary that omits one of them does not
            // keep that list from its earlier appearance.
            dictionary->keys.clear();
            dictionary->values.clear();
            frames_.push_back({Place::Dictionary, dictionary, CurrentPath()});
            break;
        case Slot::Keys:
            dictionary->keys.clear();
            frames_.push_back({Place::Keys, dictionary, CurrentPath()});
            break;
        // Only Values can arrive here, since the fits test has thrown for the remaining slots.
        default:
            dictionary->values.clear();
            frames_.push_back({Place::Values, dictionary, CurrentPath()});
            break;
    }
}

void GameDataJsonReader::Close() {
    --depth_;
    if (skipping_ > 0) {
        --skipping_;
        return;
    }
    // Copied, because a reference into frames_ would dangle after pop_back.
    const Frame frame = frames_.back();
    frames_.pop_back();
    // Done at the closing brace because keys and values may come in either order; before it, one
    // list may still be missing.
    if (frame.place == Place::Dictionary) frame.dictionary->OnAfterDeserialize(log_);
}

// The element count goes unused; nesting is followed through the opening and closing events
// themselves.
bool GameDataJsonReader::start_object(std::size_t) {
    Open(true);
    return true;
}

bool GameDataJsonReader::key(std::string& name) {
    // Names inside ignored content are dropped, so a deathCount within an unknown object does not
    // redirect member_, and its value is skipped as well.
    if (skipping_ == 0) member_ = std::move(name);
    return true;
}

bool GameDataJsonReader::end_object() {
    Close();
    return true;
}

bool GameDataJsonReader::start_array(std::size_t) {
    Open(false);
    return true;
}

bool GameDataJsonReader::end_array() {
    Close();
    return true;
}

}  // namespace game
