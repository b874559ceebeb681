#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace engine { class Log; }

namespace game {

/// A map from text to bool that can live in the saved game record: the file holds two
/// lists, `keys` and `values`, index for index, rebuilt from the map before every write
/// and turned back into the map after every read.
///
/// Entries enumerate in the order they were first added, so a record written twice
/// gives the same file and a file read and written again keeps its order.
///
/// Reading lists that do not pair up never fails the record (failing it would make the
/// file handler roll the whole save back to an older backup):
/// - lengths differ: the mismatch error is logged and only the first min(keys, values)
///   pairs are taken; surplus values are ignored and surplus keys, having no value, are
///   left out of the map. No value is ever read past the end of `values`.
/// - a key occurs more than once: its first pair is kept, each later pair is left out
///   and one error line names the first repeated key and how many pairs were left out.
/// The lists themselves keep everything that was read until the next write rebuilds them.
class SerializableDictionary {
public:
    using Entry = std::pair<std::string, bool>;

    /// Serialised form: the map's keys and, index for index, their values.
    std::vector<std::string> keys;
    std::vector<bool> values;

    /// Adds the pair unless the key is already present; true when it was added.
    bool Add(const std::string& key, bool value);
    /// Adds the pair or replaces the value of a present key.
    void Set(const std::string& key, bool value);
    /// The value under `key`, or nothing.
    std::optional<bool> Find(const std::string& key) const;
    bool Contains(const std::string& key) const { return index_.count(key) != 0; }
    /// Removes the key; true when it was present.
    bool Remove(const std::string& key);
    std::size_t Count() const { return entries_.size(); }
    bool Empty() const { return entries_.empty(); }
    /// Empties the map (the lists stay as they are until the next write).
    void Clear();

    std::vector<Entry>::const_iterator begin() const { return entries_.begin(); }
    std::vector<Entry>::const_iterator end() const { return entries_.end(); }

    /// Before writing: both lists emptied, then every entry appended in enumeration order.
    void OnBeforeSerialize();
    /// After reading: the map rebuilt from the lists as described above; problems are
    /// logged on `log` at error level.
    void OnAfterDeserialize(engine::Log& log);

    /// Equal when the maps hold the same pairs, in whatever order.
    bool operator==(const SerializableDictionary& other) const;

private:
    std::vector<Entry> entries_;
    std::unordered_map<std::string, std::size_t> index_;
};

}  // namespace game
