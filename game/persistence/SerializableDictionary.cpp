/*
 * Keeps a text-to-bool map as a vector of entries in insertion order plus a hash index from each
 * key to its position in that vector. Lookups go through the index, so each change to the entries
 * must leave the two in step. OnBeforeSerialize copies the entries out to the public lists, and
 * OnAfterDeserialize rebuilds entries and index from them.
 */
#include "game/persistence/SerializableDictionary.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace game {

bool SerializableDictionary::Add(const std::string& key, bool value) {
    if (Contains(key)) return false;
    // The size before the append is the position the new entry is about to take, so this has to
    // come first.
    index_.emplace(key, entries_.size());
    entries_.emplace_back(key, value);
    return true;
}

void SerializableDictionary::Set(const std::string& key, bool value) {
    auto found = index_.find(key);
    if (found == index_.end()) {
        Add(key, value);
        return;
    }
    entries_[found->second].second = value;
}

std::optional<bool> SerializableDictionary::Find(const std::string& key) const {
    auto found = index_.find(key);
    if (found == index_.end()) return std::nullopt;
    return entries_[found->second].second;
}

bool SerializableDictionary::Remove(const std::string& key) {
    auto found = index_.find(key);
    if (found == index_.end()) return false;
    // Copied out because erasing from the index invalidates `found`.
    const std::size_t position = found->second;
    index_.erase(found);
    entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(position));
    // Entries behind the gap moved down by one, so their positions are rewritten: removing a from
    // a, b, c leaves b at 0 and c at 1.
    for (std::size_t i = position; i < entries_.size(); ++i) index_[entries_[i].first] = i;
    return true;
}

void SerializableDictionary::Clear() {
    entries_.clear();
    index_.clear();
}

void SerializableDictionary::OnBeforeSerialize() {
    keys.clear();
    values.clear();
    keys.reserve(entries_.size());
    values.reserve(entries_.size());
    for (const auto& [key, value] : entries_) {
        keys.push_back(key);
        values.push_back(value);
    }
}

void SerializableDictionary::OnAfterDeserialize(engine::Log& log) {
    Clear();
    if (keys.size() != values.size()) {
        log.Error("Tried to deserialize a SerializableDictionary, but the amount of keys (" +
                  std::to_string(keys.size()) + ") does not match the number of values (" +
                  std::to_string(values.size()) + ") which indicates that something went wrong");
    }
    const std::size_t pairs = std::min(keys.size(), values.size());
    entries_.reserve(pairs);
    index_.reserve(pairs);
    std::size_t repeated = 0;
    std::size_t firstRepeated = 0;
    for (std::size_t i = 0; i < pairs; ++i) {
        // The counter is bumped only when Add refuses a key, so `firstRepeated` is set once: keys
        // a, b, a, b give 2 repeats, the first at index 2.
        if (!Add(keys[i], values[i]) && repeated++ == 0) firstRepeated = i;
    }
    if (repeated > 0) {
        // One line for all repeats: a hostile file could otherwise flood the log.
        log.Error("Tried to deserialize a SerializableDictionary, but " + std::to_string(repeated) +
                  " of its keys repeat an earlier key (first: " + engine::Log::Escape(keys[firstRepeated]) +
                  "); only the first value of each key was kept");
    }
}

bool SerializableDictionary::operator==(const SerializableDictionary& other) const {
    if (entries_.size() != other.entries_.size()) return false;
    // Keys are unique and the counts match, so checking one direction is enough; a missing key
    // yields an empty optional, which never equals a bool.
    return std::all_of(entries_.begin(), entries_.end(), [&other](const Entry& entry) {
        return other.Find(entry.first) == entry.second;
    });
}

}  // namespace game
