#include "engine/store/SettingsDatabase.h"

#include <cerrno>
#include <climits>
#include <cstring>
#include <cstdlib>
#include <functional>

#include <sqlite3.h>
#include <unistd.h>

namespace engine {

namespace {

// Bumped when the table's shape changes; a file of a newer format is left alone.
constexpr int kFormatVersion = 1;

// The value column has no declared type on purpose: SQLite then keeps each value in
// the storage class it was written with, so INTEGER means an int entry and TEXT a
// string entry, and one row per key makes an int and a string under the same key
// one entry.
constexpr const char* kCreateTable =
    "CREATE TABLE settings ("
    " key TEXT PRIMARY KEY NOT NULL,"
    " value NOT NULL"
    ") WITHOUT ROWID";

SettingsDatabase::OpenFailure FailureFor(int code) {
    const int primary = code & 0xff;
    if (primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT) return SettingsDatabase::OpenFailure::BadFile;
    return SettingsDatabase::OpenFailure::Unavailable;
}

// sqlite3_bind_text64 binds NULL for a null pointer; an empty key or text is not NULL.
const char* TextData(std::string_view text) { return text.data() != nullptr ? text.data() : ""; }

}  // namespace

SettingsDatabase::SettingsDatabase(std::filesystem::path file, sqlite3* connection)
    : file_(std::move(file)), db_(connection) {}

SettingsDatabase::~SettingsDatabase() {
    for (sqlite3_stmt* statement : {put_, erase_, eraseAll_, begin_, commit_, rollback_}) sqlite3_finalize(statement);
    sqlite3_close_v2(db_);
}

SettingsDatabase::OpenResult SettingsDatabase::Open(const std::filesystem::path& file) {
    OpenResult result;
    sqlite3* connection = nullptr;
    const int rc = sqlite3_open_v2(file.c_str(), &connection,
                                   SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (connection == nullptr) {
        result.failure = OpenFailure::Unavailable;
        result.reason = "out of memory";
        return result;
    }
    std::unique_ptr<SettingsDatabase> database(new SettingsDatabase(file, connection));
    if (rc != SQLITE_OK) {
        database->Fail(rc, result, OpenFailure::Unavailable);
        return result;
    }
    if (!database->Configure(result)) {
        result.entries.clear();
        result.unreadableKeys.clear();
        return result;
    }
    // From here on a close may fold the WAL into the file and remove it as usual.
    sqlite3_db_config(database->db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    result.database = std::move(database);
    return result;
}

std::optional<std::vector<SettingsDatabase::Entry>> SettingsDatabase::ReadCopy(const std::filesystem::path& file) {
    namespace fs = std::filesystem;
    std::error_code error;
    if (!fs::is_regular_file(file, error)) return std::nullopt;
    const fs::path temporary = fs::temp_directory_path(error);
    if (error) return std::nullopt;
    std::string folderName = (temporary / "emberleap-settings-XXXXXX").string();
    if (mkdtemp(folderName.data()) == nullptr) return std::nullopt;
    const fs::path folder = folderName;
    const fs::path copy = folder / "settings.db";
    std::optional<std::vector<Entry>> entries;
    bool copied = fs::copy_file(file, copy, error);
    fs::path wal = file;
    wal += "-wal";
    if (copied && fs::is_regular_file(wal, error)) {
        fs::path walCopy = copy;
        walCopy += "-wal";
        copied = fs::copy_file(wal, walCopy, error);
    }
    // The copies keep the originals' modes; a read-only one would be refused.
    if (copied) {
        for (const auto& entry : fs::directory_iterator(folder, error))
            fs::permissions(entry.path(), fs::perms::owner_read | fs::perms::owner_write, error);
        OpenResult result = Open(copy);
        if (result.database != nullptr) entries = std::move(result.entries);
    }
    fs::remove_all(folder, error);
    return entries;
}

bool SettingsDatabase::Configure(OpenResult& result) {
    // Until the file has proved good, closing must not checkpoint: a bad file and its
    // WAL are moved aside exactly as they were found.
    sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);

    if (sqlite3_db_readonly(db_, "main") == 1) {
        result.failure = OpenFailure::Unavailable;
        result.reason = "the file can only be read, not written";
        return false;
    }
    // Exclusive before WAL: the WAL index then lives in this process's memory (no
    // -shm file, no lock system calls per read) and the lock is held until close.
    if (!Exec("PRAGMA locking_mode=EXCLUSIVE", result)) return false;

    // Look at the file before writing anything to it, so that one which is not ours
    // is moved aside exactly as it was.
    int version = 0;
    int objects = 0;
    std::string columns;
    if (!Query("PRAGMA user_version", [&](sqlite3_stmt* row) { version = sqlite3_column_int(row, 0); }, result) ||
        !Query("SELECT count(*) FROM sqlite_schema", [&](sqlite3_stmt* row) { objects = sqlite3_column_int(row, 0); },
               result) ||
        !Query("SELECT name FROM pragma_table_info('settings')",
               [&](sqlite3_stmt* row) {
                   const auto* name = reinterpret_cast<const char*>(sqlite3_column_text(row, 0));
                   if (!columns.empty()) columns += ',';
                   columns += name != nullptr ? name : "";
               },
               result)) {
        return false;
    }
    if (version > kFormatVersion) {
        result.failure = OpenFailure::NewerFormat;
        result.reason = "it was written by a newer version of the game (format " + std::to_string(version) +
                        ", this version reads format " + std::to_string(kFormatVersion) + ")";
        return false;
    }
    const bool fresh = objects == 0;
    if (!fresh && (version < 1 || columns != "key,value")) {
        result.failure = OpenFailure::BadFile;
        result.reason = "it is an SQLite database, but not a settings store";
        return false;
    }
    if (!fresh && !Load(result)) return false;

    sqlite3_stmt* journal = nullptr;
    if (!Prepare("PRAGMA journal_mode=WAL", journal, result)) return false;
    const int journalRc = sqlite3_step(journal);
    const auto* mode = journalRc == SQLITE_ROW ? reinterpret_cast<const char*>(sqlite3_column_text(journal, 0)) : nullptr;
    const bool isWal = mode != nullptr && std::strcmp(mode, "wal") == 0;
    if (journalRc != SQLITE_ROW) Fail(journalRc, result, FailureFor(journalRc));
    sqlite3_finalize(journal);
    if (journalRc != SQLITE_ROW) return false;
    if (!isWal) {
        result.failure = OpenFailure::Unavailable;
        result.reason = "the file system does not allow write-ahead logging";
        return false;
    }
    if (!Exec("PRAGMA synchronous=NORMAL", result)) return false;

    if (fresh && !Exec((std::string("BEGIN; ") + kCreateTable + "; PRAGMA user_version=" +
                        std::to_string(kFormatVersion) + "; COMMIT")
                           .c_str(),
                       result)) {
        return false;
    }

    return Prepare("INSERT INTO settings(key, value) VALUES(?1, ?2) "
                   "ON CONFLICT(key) DO UPDATE SET value = excluded.value",
                   put_, result) &&
           Prepare("DELETE FROM settings WHERE key = ?1", erase_, result) &&
           Prepare("DELETE FROM settings", eraseAll_, result) && Prepare("BEGIN", begin_, result) &&
           Prepare("COMMIT", commit_, result) && Prepare("ROLLBACK", rollback_, result);
}

bool SettingsDatabase::Query(const char* sql, const std::function<void(sqlite3_stmt*)>& onRow, OpenResult& result) {
    sqlite3_stmt* statement = nullptr;
    if (!Prepare(sql, statement, result)) return false;
    int rc;
    while ((rc = sqlite3_step(statement)) == SQLITE_ROW) onRow(statement);
    if (rc != SQLITE_DONE) Fail(rc, result, FailureFor(rc));
    sqlite3_finalize(statement);
    return rc == SQLITE_DONE;
}

bool SettingsDatabase::Load(OpenResult& result) {
    return Query("SELECT key, value FROM settings", [&](sqlite3_stmt* row) {
        const auto* keyText = reinterpret_cast<const char*>(sqlite3_column_text(row, 0));
        std::string key(keyText != nullptr ? keyText : "", static_cast<std::size_t>(sqlite3_column_bytes(row, 0)));
        switch (sqlite3_column_type(row, 1)) {
            case SQLITE_INTEGER: {
                const sqlite3_int64 number = sqlite3_column_int64(row, 1);
                if (number >= INT_MIN && number <= INT_MAX) {
                    result.entries.push_back({std::move(key), static_cast<int>(number)});
                } else {
                    result.unreadableKeys.push_back(std::move(key));
                }
                break;
            }
            case SQLITE_TEXT: {
                const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(row, 1));
                std::string value(text != nullptr ? text : "", static_cast<std::size_t>(sqlite3_column_bytes(row, 1)));
                result.entries.push_back({std::move(key), std::move(value)});
                break;
            }
            default:
                result.unreadableKeys.push_back(std::move(key));
                break;
        }
    }, result);
}

bool SettingsDatabase::Prepare(const char* sql, sqlite3_stmt*& statement, OpenResult& result) {
    const int rc = sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, &statement, nullptr);
    if (rc == SQLITE_OK) return true;
    Fail(rc, result, FailureFor(rc));
    return false;
}

bool SettingsDatabase::Exec(const char* sql, OpenResult& result) {
    const int rc = sqlite3_exec(db_, sql, nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK) return true;
    Fail(rc, result, FailureFor(rc));
    return false;
}

void SettingsDatabase::Fail(int code, OpenResult& result, OpenFailure failure) const {
    result.failure = failure;
    result.reason = Describe(code);
}

std::string SettingsDatabase::Describe(int code) const {
    std::string text = sqlite3_errmsg(db_);
    const int primary = code & 0xff;
    // SQLite's own words for these ("unable to open database file", "disk I/O
    // error") say nothing of the cause; the system's error does.
    int systemError = 0;
    if (primary == SQLITE_CANTOPEN || primary == SQLITE_READONLY) systemError = AccessError();
    if (primary == SQLITE_CANTOPEN || primary == SQLITE_IOERR) {
        if (systemError == 0) systemError = sqlite3_system_errno(db_);
        if (systemError == 0) systemError = FileError();
    }
    if (systemError != 0) text += std::string(" (") + std::strerror(systemError) + ")";
    return text;
}

int SettingsDatabase::AccessError() const {
    // SQLite retries a failed open read-only and reports the errno of the retry, which
    // turns a read-only directory into "No such file or directory". Ask the system
    // directly what stands in the way; the WAL needs a writable directory too.
    namespace fs = std::filesystem;
    std::error_code ignored;
    const fs::path directory = file_.has_parent_path() ? file_.parent_path() : fs::path(".");
    if (!fs::is_directory(directory, ignored)) return 0;  // SQLite's own errno says it right
    if (fs::exists(file_, ignored) && access(file_.c_str(), R_OK | W_OK) != 0) return errno;
    if (access(directory.c_str(), W_OK | X_OK) != 0) return errno;
    return 0;
}

int SettingsDatabase::FileError() const {
    // The errno of the last failed read or write, kept by SQLite on each open file;
    // the WAL first, since every commit goes there.
    int error = 0;
    sqlite3_file* wal = nullptr;
    if (sqlite3_file_control(db_, "main", SQLITE_FCNTL_JOURNAL_POINTER, &wal) == SQLITE_OK && wal != nullptr &&
        wal->pMethods != nullptr) {
        wal->pMethods->xFileControl(wal, SQLITE_FCNTL_LAST_ERRNO, &error);
    }
    if (error == 0) sqlite3_file_control(db_, "main", SQLITE_FCNTL_LAST_ERRNO, &error);
    return error;
}

bool SettingsDatabase::Run(sqlite3_stmt* statement) {
    const int rc = sqlite3_step(statement);
    const bool ok = rc == SQLITE_DONE || rc == SQLITE_ROW;
    if (!ok) lastError_ = Describe(rc);
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    return ok;
}

bool SettingsDatabase::Put(std::string_view key, const SettingsValue& value) {
    sqlite3_bind_text64(put_, 1, TextData(key), key.size(), SQLITE_STATIC, SQLITE_UTF8);
    if (const int* number = std::get_if<int>(&value)) {
        sqlite3_bind_int(put_, 2, *number);
    } else {
        const std::string& text = std::get<std::string>(value);
        sqlite3_bind_text64(put_, 2, text.data(), text.size(), SQLITE_STATIC, SQLITE_UTF8);
    }
    return Run(put_);
}

bool SettingsDatabase::Erase(std::string_view key) {
    sqlite3_bind_text64(erase_, 1, TextData(key), key.size(), SQLITE_STATIC, SQLITE_UTF8);
    return Run(erase_);
}

bool SettingsDatabase::Apply(bool eraseAllFirst, std::span<const SettingsChange> changes) {
    if (!Run(begin_)) return false;
    bool ok = !eraseAllFirst || Run(eraseAll_);
    for (const SettingsChange& change : changes) {
        if (!ok) break;
        ok = change.value != nullptr ? Put(change.key, *change.value) : Erase(change.key);
    }
    if (ok) ok = Run(commit_);
    if (!ok && sqlite3_get_autocommit(db_) == 0) {
        const std::string reason = lastError_;
        Run(rollback_);
        lastError_ = reason;
    }
    return ok;
}

bool SettingsDatabase::Checkpoint() {
    const int rc = sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
    if (rc == SQLITE_OK) return true;
    lastError_ = Describe(rc);
    return false;
}

}  // namespace engine
