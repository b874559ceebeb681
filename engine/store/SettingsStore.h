#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>

#include <nlohmann/json.hpp>

#include "engine/store/SettingsDatabase.h"

namespace engine {

class Log;

/// The game's persistent key-value store of integers and strings (the preferences
/// store of a phone game): coin total, lives, level index, coin marks, unlocks.
///
/// Each key holds one entry, either an int or a string: setting an int replaces a
/// string under the same key and the other way round. GetInt of a key that holds a
/// string returns the default, and GetString of an int key returns the default.
///
/// Every write is committed to settings.db (SQLite, WAL mode) before it returns, so a
/// game killed right after a SetInt loses nothing (see SettingsDatabase for why WAL with
/// synchronous=NORMAL is enough against the death of the process). Reads come from an
/// in-memory copy that is loaded at open and written through on every change: a
/// prepared SQLite select costs 0.7 microseconds per read even with the file locked
/// exclusively (3.5 without), and labels read their values every frame. The copy
/// cannot go stale, because the store holds the file's lock for as long as it is open:
/// a second store on the same file (in this process or another) is refused and runs in
/// memory, with an error in the log.
///
/// Failures never throw and never stop the game:
/// - a settings file that is not a database or is damaged is reported once, kept as
///   "settings.db.corrupt-<n>" next to it, and replaced by a fresh empty store;
/// - a location that cannot be opened (missing or read-only directory, locked file) is
///   reported once and the store runs in memory only (IsPersistent() is false),
///   starting from the values the file holds when it can be read (from a private
///   copy, so nothing is written beside it); a file written by a newer version of the
///   game is left untouched and not read;
/// - a write that fails (disk full, read-only) is reported once until a later write
///   succeeds; the value stays in memory for this run and is written again, with every
///   other unsaved change, by the next write or Flush() that can reach the disk.
///
/// Main thread only: nothing here is locked.
class SettingsStore {
public:
    /// Opens the store kept in `file` (usually DataDirectory::Default() / "settings.db"),
    /// creating the file when missing; its directory must exist (DataDirectory::Ensure).
    /// Never throws and never returns null.
    static std::unique_ptr<SettingsStore> Open(const std::filesystem::path& file, Log& log);
    /// A store that lives in memory only, for tests and as the fallback of Open.
    static std::unique_ptr<SettingsStore> InMemory(Log& log);
    /// A store in memory that starts from the values `file` holds, read from a private
    /// copy so that nothing is written beside the file or locked: for a run that must
    /// leave the file to another copy of the game. Empty when there is no file or it
    /// cannot be read.
    static std::unique_ptr<SettingsStore> InMemoryCopyOf(const std::filesystem::path& file, Log& log);

    /// Makes a last attempt to save changes that earlier writes could not.
    ~SettingsStore();
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

    int GetInt(std::string_view key, int defaultValue = 0) const;
    void SetInt(std::string_view key, int value);
    std::string GetString(std::string_view key, std::string_view defaultValue = "") const;
    void SetString(std::string_view key, std::string_view value);
    bool HasKey(std::string_view key) const;
    /// Every entry as one JSON object, keys in order: ints as numbers, strings as
    /// strings (what a recorded run starts from).
    nlohmann::json ToJson() const;
    void DeleteKey(std::string_view key);
    void DeleteAll();

    /// Folds the WAL into the database file with fsync, so the values also survive a
    /// power cut; writes any unsaved changes first.
    void Flush();

    /// False for an in-memory store, including the fallback after a failed Open.
    bool IsPersistent() const { return database_ != nullptr; }
    /// True while the most recent write (or Flush) could not reach the disk.
    bool LastWriteFailed() const { return writeFailing_; }
    /// The file behind the store; empty for an in-memory store.
    const std::filesystem::path& File() const { return file_; }

private:
    struct KeyHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view key) const { return std::hash<std::string_view>{}(key); }
    };
    using Entries = std::unordered_map<std::string, SettingsValue, KeyHash, std::equal_to<>>;

    SettingsStore(Log& log, std::filesystem::path file, std::unique_ptr<SettingsDatabase> database);

    void Set(std::string_view key, SettingsValue value);
    /// Writes the changed key together with every change not yet on disk.
    void Save(std::string_view key);
    bool WriteUnsaved();
    void NoteWrite(bool ok);

    Log& log_;
    std::filesystem::path file_;
    std::unique_ptr<SettingsDatabase> database_;
    Entries entries_;
    /// Keys whose value in memory may differ from the file after a failed write.
    std::set<std::string, std::less<>> unsaved_;
    /// A DeleteAll that has not reached the file yet.
    bool unsavedDeleteAll_ = false;
    bool writeFailing_ = false;
};

}  // namespace engine
