#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

/// A settings value: every key holds either a 32-bit integer or a text.
using SettingsValue = std::variant<int, std::string>;

/// One change to write: `value` is the key's new value, or null to erase the key.
struct SettingsChange {
    std::string_view key;
    const SettingsValue* value;
};

/// The SQLite file behind SettingsStore: one connection to one database file in WAL
/// mode with the statements that read and write its single table. It only reports
/// failures (as SQLite's text plus the system's reason); what to do about them is
/// SettingsStore's business.
///
/// The connection holds the file's lock exclusively for as long as it is open, so no
/// other connection (another process or another object in this one) can change the
/// file behind the store's in-memory copy; a second opener is refused with "database
/// is locked". The lock dies with the process, so a killed game never leaves it held.
///
/// Durability: synchronous=NORMAL. In WAL mode a commit is written into the WAL file
/// before the call returns, so it survives the death of the process (the kernel still
/// has the pages); only a power cut or kernel crash can lose the last few commits, and
/// never corrupts the file. Checkpoint() moves the WAL into the database file with
/// fsync, which is what Flush() is for. FULL would fsync every single write, which
/// costs milliseconds per coin picked up.
///
/// Main thread only, like the store that owns it.
class SettingsDatabase {
public:
    enum class OpenFailure {
        None,
        /// The file exists but is not a usable settings database (not SQLite, damaged,
        /// or a database of some other shape). Safe to move aside.
        BadFile,
        /// The location cannot be used right now (missing or read-only directory,
        /// permissions, locked by another process, I/O error). The file is not touched.
        Unavailable,
        /// The file was written by a newer version of the game. The file is not touched.
        NewerFormat,
    };

    struct Entry {
        std::string key;
        SettingsValue value;
    };

    struct OpenResult {
        std::unique_ptr<SettingsDatabase> database;  ///< null on failure
        OpenFailure failure = OpenFailure::None;
        std::string reason;                         ///< why it failed, for the log
        std::vector<Entry> entries;                 ///< every readable entry
        std::vector<std::string> unreadableKeys;    ///< rows whose value is neither an int nor a text
    };

    /// Opens (creating if missing) `file` and reads all its entries. Never throws.
    static OpenResult Open(const std::filesystem::path& file);

    /// The entries of `file` read without writing anything beside it, for a store
    /// that cannot open the file for writing (read-only place, locked by another
    /// game): the file and its WAL are copied to a private temporary folder and read
    /// there, so commits still in the WAL count. Nothing when there is no file or the
    /// copy cannot be made or read. Never throws.
    static std::optional<std::vector<Entry>> ReadCopy(const std::filesystem::path& file);

    ~SettingsDatabase();
    SettingsDatabase(const SettingsDatabase&) = delete;
    SettingsDatabase& operator=(const SettingsDatabase&) = delete;

    /// Applies the changes in one transaction, after erasing every key first when
    /// `eraseAllFirst`. All or nothing: false (see LastError) leaves the file as it was.
    bool Apply(bool eraseAllFirst, std::span<const SettingsChange> changes);

    /// Moves the WAL into the database file and truncates the WAL, with fsync.
    bool Checkpoint();

    /// Reason for the last failed call, e.g. "disk I/O error (File too large)".
    const std::string& LastError() const { return lastError_; }

private:
    SettingsDatabase(std::filesystem::path file, sqlite3* connection);

    bool Configure(OpenResult& result);
    bool Load(OpenResult& result);
    bool Query(const char* sql, const std::function<void(sqlite3_stmt*)>& onRow, OpenResult& result);
    bool Prepare(const char* sql, sqlite3_stmt*& statement, OpenResult& result);
    bool Exec(const char* sql, OpenResult& result);
    void Fail(int code, OpenResult& result, OpenFailure failure) const;
    bool Run(sqlite3_stmt* statement);
    bool Put(std::string_view key, const SettingsValue& value);
    bool Erase(std::string_view key);
    std::string Describe(int code) const;
    int AccessError() const;
    int FileError() const;

    std::filesystem::path file_;
    sqlite3* db_;
    sqlite3_stmt* put_ = nullptr;
    sqlite3_stmt* erase_ = nullptr;
    sqlite3_stmt* eraseAll_ = nullptr;
    sqlite3_stmt* begin_ = nullptr;
    sqlite3_stmt* commit_ = nullptr;
    sqlite3_stmt* rollback_ = nullptr;
    std::string lastError_;
};

}  // namespace engine
