/*
 * Answers settings reads from an in-memory map and writes changes through to a SettingsDatabase. A
 * change updates entries_ first, then its key joins unsaved_, and WriteUnsaved sends the whole
 * pending set in one transaction. When that fails the set stays, so the next change, Flush or the
 * destructor tries again. Open chooses between a stored and a memory-only store; in the latter
 * database_ is null and nothing is ever marked unsaved.
 */
#include "engine/store/SettingsStore.h"

#include <optional>
#include <system_error>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "engine/store/SafeFile.h"

namespace engine {

namespace {

constexpr const char* kMemoryOnly = "; settings are kept in memory only for this run";
constexpr const char* kSavedValuesInMemory =
    "; its saved values are used, and settings are kept in memory only for this run";

// Moves a bad settings file, and the WAL and index files SQLite may keep beside it,
// to the first free "<file>.corrupt-<n>" so nothing the player had is destroyed.
// Returns the new path of the file, or empty with `reason` set.
std::filesystem::path MoveAside(const std::filesystem::path& file, std::string& reason) {
    const SafeFile::Aside aside = SafeFile::MoveAside(file, {"-wal", "-shm"});
    // A fault on the file itself gives only the system's message, since Open's log line already
    // names that path; a fault on another file, such as the WAL, has to name it.
    if (aside.Full())
        reason = "there are already " + std::to_string(SafeFile::kMaxAsideCopies) + " earlier copies";
    else if (aside.fault && aside.fault->file == file)
        reason = aside.fault->SystemMessage();
    else if (aside.fault)
        reason = "cannot move " + aside.fault->file.string() + ": " + aside.fault->SystemMessage();
    return aside.path;
}

}  // namespace

SettingsStore::SettingsStore(Log& log, std::filesystem::path file, std::unique_ptr<SettingsDatabase> database)
    : log_(log), file_(std::move(file)), database_(std::move(database)) {}

SettingsStore::~SettingsStore() {
    // Pending changes exist here only if an earlier write failed, so this is their last chance to
    // reach the file.
    if (database_ == nullptr || (unsaved_.empty() && !unsavedDeleteAll_)) return;
    if (!WriteUnsaved()) {
        log_.Error("settings store: the last changes are lost: cannot write " + file_.string() + " (" +
                   database_->LastError() + ")");
    }
}

std::unique_ptr<SettingsStore> SettingsStore::InMemory(Log& log) {
    return std::unique_ptr<SettingsStore>(new SettingsStore(log, {}, nullptr));
}

std::unique_ptr<SettingsStore> SettingsStore::InMemoryCopyOf(const std::filesystem::path& file, Log& log) {
    std::unique_ptr<SettingsStore> store = InMemory(log);
    // A failed ReadCopy leaves the store empty, the same result as a file without entries.
    if (std::optional<std::vector<SettingsDatabase::Entry>> saved = SettingsDatabase::ReadCopy(file)) {
        for (SettingsDatabase::Entry& entry : *saved)
            store->entries_.emplace(std::move(entry.key), std::move(entry.value));
    }
    return store;
}

std::unique_ptr<SettingsStore> SettingsStore::Open(const std::filesystem::path& file, Log& log) {
    const std::string path = file.string();
    SettingsDatabase::OpenResult opened = SettingsDatabase::Open(file);

    if (opened.failure == SettingsDatabase::OpenFailure::BadFile) {
        // Copied because `opened` is replaced by the second Open below, while the log lines still
        // need the first reason.
        const std::string badReason = opened.reason;
        std::string moveReason;
        const std::filesystem::path aside = MoveAside(file, moveReason);
        if (aside.empty()) {
            log.Error("settings store: " + path + " is unreadable (" + badReason +
                      ") and could not be moved aside (" + moveReason + ")" + kMemoryOnly);
            return InMemory(log);
        }
        // The path is free after the move, so this creates a new database. A second failure moves
        // nothing more aside.
        opened = SettingsDatabase::Open(file);
        if (opened.database == nullptr) {
            log.Error("settings store: " + path + " is unreadable (" + badReason + "); moved it to " +
                      aside.string() + ", but a new store could not be made there (" + opened.reason + ")" +
                      kMemoryOnly);
            return InMemory(log);
        }
        log.Error("settings store: " + path + " is unreadable (" + badReason + "); moved it to " + aside.string() +
                  " and started with empty settings");
    } else if (opened.database == nullptr) {
        // The player's values still count for this run when the file can be read.
        const bool readable = opened.failure == SettingsDatabase::OpenFailure::Unavailable;
        // A file of a newer format is not copied: ReadCopy opens its copy through the same version
        // check and would be refused too.
        std::unique_ptr<SettingsStore> store = readable ? InMemoryCopyOf(file, log) : InMemory(log);
        log.Error("settings store: cannot open " + path + " (" + opened.reason + ")" +
                  (store->entries_.empty() ? kMemoryOnly : kSavedValuesInMemory));
        return store;
    }

    std::unique_ptr<SettingsStore> store(new SettingsStore(log, file, std::move(opened.database)));
    store->entries_.reserve(opened.entries.size());
    // Filled directly rather than through Set, which would mark each loaded entry unsaved and
    // write it back.
    for (SettingsDatabase::Entry& entry : opened.entries) {
        store->entries_.emplace(std::move(entry.key), std::move(entry.value));
    }
    // The row itself stays in the database until its key is set or deleted, or DeleteAll runs;
    // until then HasKey reports it as absent.
    for (const std::string& key : opened.unreadableKeys) {
        log.Warning("settings store: " + path + ": ignoring the entry \"" + key +
                    "\" (its value is neither a 32-bit integer nor a text)");
    }
    return store;
}

int SettingsStore::GetInt(std::string_view key, int defaultValue) const {
    const auto it = entries_.find(key);
    if (it == entries_.end()) return defaultValue;
    // There is no conversion between types: a key holding the text "5" yields the default here.
    const int* value = std::get_if<int>(&it->second);
    return value != nullptr ? *value : defaultValue;
}

std::string SettingsStore::GetString(std::string_view key, std::string_view defaultValue) const {
    const auto it = entries_.find(key);
    if (it == entries_.end()) return std::string(defaultValue);
    const std::string* value = std::get_if<std::string>(&it->second);
    return value != nullptr ? *value : std::string(defaultValue);
}

bool SettingsStore::HasKey(std::string_view key) const { return entries_.find(key) != entries_.end(); }

nlohmann::json SettingsStore::ToJson() const {
    // nlohmann's objects keep their keys sorted, so equal stores give equal text.
    nlohmann::json j = nlohmann::json::object();
    for (const auto& [key, value] : entries_) {
        if (const int* number = std::get_if<int>(&value))
            j[key] = *number;
        else
            j[key] = std::get<std::string>(value);
    }
    return j;
}

void SettingsStore::SetInt(std::string_view key, int value) { Set(key, value); }

void SettingsStore::SetString(std::string_view key, std::string_view value) { Set(key, std::string(value)); }

// The map must change before Save, because WriteUnsaved takes the value from entries_. Assigning
// the whole variant lets a key switch between integer and text.
void SettingsStore::Set(std::string_view key, SettingsValue value) {
    const auto it = entries_.find(key);
    if (it != entries_.end()) {
        it->second = std::move(value);
    } else {
        entries_.emplace(std::string(key), std::move(value));
    }
    Save(key);
}

void SettingsStore::DeleteKey(std::string_view key) {
    const auto it = entries_.find(key);
    if (it != entries_.end()) entries_.erase(it);
    // Saved even if the key was not in memory, so a row skipped at load as unreadable is erased as
    // well.
    Save(key);
}

void SettingsStore::DeleteAll() {
    entries_.clear();
    if (database_ == nullptr) return;
    // The wipe covers older pending keys. If it fails, the flag stays set: a following SetInt("a",
    // 1) then sends the wipe and "a" in one transaction, in that order.
    unsaved_.clear();
    unsavedDeleteAll_ = true;
    NoteWrite(WriteUnsaved());
}

void SettingsStore::Flush() {
    if (database_ == nullptr) return;
    if (!unsaved_.empty() || unsavedDeleteAll_) {
        // Pending changes go first so that the checkpoint includes them; if they cannot be
        // written, it is skipped.
        if (!WriteUnsaved()) {
            NoteWrite(false);
            return;
        }
    }
    NoteWrite(database_->Checkpoint());
}

void SettingsStore::Save(std::string_view key) {
    if (database_ == nullptr) return;
    // Only the key is remembered, once. If setting a key to 3 and then to 5 fails both times, the
    // next write carries a single change with 5.
    if (unsaved_.find(key) == unsaved_.end()) unsaved_.emplace(key);
    NoteWrite(WriteUnsaved());
}

// Callers must have checked that database_ is not null.
bool SettingsStore::WriteUnsaved() {
    std::vector<SettingsChange> changes;
    changes.reserve(unsaved_.size());
    for (const std::string& key : unsaved_) {
        const auto it = entries_.find(key);
        // Borrows the key from unsaved_ and the value from entries_, so neither may change until
        // Apply returns. A pending key no longer in entries_ becomes an erase.
        changes.push_back({key, it != entries_.end() ? &it->second : nullptr});
    }
    if (!database_->Apply(unsavedDeleteAll_, changes)) return false;
    // Cleared only after the commit; a failed transaction leaves the full set to be sent again.
    unsaved_.clear();
    unsavedDeleteAll_ = false;
    return true;
}

void SettingsStore::NoteWrite(bool ok) {
    // Logs only when the state flips: three failed writes in a row give one error, and the next
    // success gives one info line. Call it right after the database call, while LastError still
    // describes that failure.
    if (ok == !writeFailing_) return;
    writeFailing_ = !ok;
    if (writeFailing_) {
        log_.Error("settings store: cannot write " + file_.string() + " (" + database_->LastError() +
                   "); changes are kept in memory and saved as soon as writing works again");
    } else {
        log_.Info("settings store: writing " + file_.string() + " works again; all changes are saved");
    }
}

}  // namespace engine
