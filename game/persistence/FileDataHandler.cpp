/*
 * Reads, writes, deletes and lists save files kept in one folder per profile, with a backup beside
 * each save. Paths are built only after the file name and profile id have been checked, so a
 * refused name ends an operation before it touches the disk. Loading decodes the save and, on
 * failure, may copy the backup over it and read once more; saving verifies a temporary file before
 * it replaces anything. Helpers report failures by throwing, and the public operations turn these
 * into a log entry and an empty or false result. Once the handler is set to leave files untouched,
 * saves, deletes and rollbacks all stop.
 */
#include "game/persistence/FileDataHandler.h"

#include <system_error>
#include <utility>

#include "engine/core/LocalClock.h"
#include "engine/core/Log.h"
#include "engine/store/SafeFile.h"
#include "game/persistence/AtomicFile.h"
#include "game/persistence/ProfilePaths.h"
#include "game/persistence/SaveFileError.h"

namespace game {

namespace fs = std::filesystem;

namespace {

// Paths and ids come from the file system and the scene data: logged escaped.
std::string Shown(const fs::path& path) { return engine::Log::Escape(path.string()); }
// Needed beside the other two overloads: a std::string converts equally well to a path and to a
// string_view, so without an exact match the call would be ambiguous.
std::string Shown(const std::string& text) { return engine::Log::Escape(text); }
std::string Shown(std::string_view text) { return engine::Log::Escape(text); }

// A key that scrambles badly (an empty one writes plain text, a repeated letter a
// weaker pattern) is refused for the game's own.
std::string UsableKey(std::string key, bool scrambling, const fs::path& dataDir, engine::Log& log) {
    // With scrambling off the key is kept as given, so an unusable one raises no error.
    if (!scrambling) return key;
    const auto problem = SaveScrambler::KeyProblem(key);
    if (!problem) return key;
    log.Error("Refused scrambling key \"" + Shown(key) + "\" for the save files in " +
              Shown(dataDir) + ": " + *problem +
              "; the key must be four different lower-case letters, so the default key is used");
    return std::string(SaveScrambler::defaultKey);
}

}  // namespace

// Members are initialised in declaration order, so dataDirPath_ is already filled when UsableKey
// reads it for its message; the parameter it came from has been moved out by then. The log is
// passed as the parameter because log_ is set last.
FileDataHandler::FileDataHandler(fs::path dataDirPath, std::string dataFileName, bool useEncryption,
                                 engine::Log& log, std::string encryptionCodeWord)
    : dataDirPath_(std::move(dataDirPath)),
      dataFileName_(std::move(dataFileName)),
      format_(useEncryption,
              SaveScrambler(UsableKey(std::move(encryptionCodeWord), useEncryption, dataDirPath_, log))),
      log_(log) {}

bool FileDataHandler::FileNameUsable() {
    const auto problem = ProfilePaths::FileNameProblem(dataFileName_);
    if (!problem) return true;
    // The exchange returns the old flag while setting it: the first refusal gets false and goes on
    // to log, later ones get true and return quietly.
    if (std::exchange(fileNameRefused_, true)) return false;
    log_.Error("Refused save file name \"" + Shown(dataFileName_) + "\" in data directory " + Shown(dataDirPath_) +
               ": " + *problem + "; the save file name must be a single plain file name");
    return false;
}

// The file name is checked before the id. A bad id is logged on every call, unlike a bad file
// name, because each call may bring a different id.
std::optional<fs::path> FileDataHandler::SaveFilePath(std::string_view profileId) {
    if (!FileNameUsable()) return std::nullopt;
    if (auto problem = ProfilePaths::ProfileIdProblem(profileId)) {
        log_.Error("Refused profile id \"" + Shown(profileId) + "\" in data directory " +
                   Shown(dataDirPath_) + ": " + *problem + "; a profile id must be a single plain folder name");
        return std::nullopt;
    }
    return ProfilePaths::SaveFile(dataDirPath_, profileId, dataFileName_);
}

std::optional<GameData> FileDataHandler::Load(const std::optional<std::string>& profileId,
                                              bool allowRestoreFromBackup) {
    if (!profileId) return std::nullopt;
    const auto fullPath = SaveFilePath(*profileId);
    if (!fullPath) return std::nullopt;
    std::error_code unreadable;
    // A missing file, or one whose status cannot be read, counts as no save and ends here without
    // a log entry. The backup is therefore consulted only when a file exists but fails to read or
    // decode.
    if (!fs::is_regular_file(*fullPath, unreadable)) return std::nullopt;

    std::string failure;
    try {
        const std::string bytes = AtomicFile::Read(*fullPath, SaveFileFormat::maxFileBytes);
        // A decode that yields no record without throwing is returned as it is and starts no
        // rollback.
        return format_.Decode(bytes, log_);
    } catch (const std::exception& error) {
        failure = DescribeError(error);
    }
    if (!allowRestoreFromBackup) {
        log_.Error("Error occured when trying to load file at path: " + Shown(*fullPath) +
                   " and backup did not work.\n" + failure);
        return std::nullopt;
    }
    log_.Warning("Failed to load data file. Attempting to roll back.\n" + failure);
    if (!AttemptRollback(*fullPath)) return std::nullopt;
    // Passing false limits the recursion to one retry: if the restored file fails as well, the
    // second call logs the error and returns nothing instead of rolling back again.
    return Load(profileId, false);
}

// Reads the file back through the same size limit and decoder that Load uses, so a record that
// could be written but not loaded is caught before it replaces the old save. Exceptions become the
// returned text, which lets Save discard the temporary file before it reports the failure.
std::string FileDataHandler::VerificationProblem(const fs::path& written, const GameData& data) {
    try {
        const auto readBack = format_.Decode(AtomicFile::Read(written, SaveFileFormat::maxFileBytes), log_);
        if (!readBack) return "the written file " + written.string() + " reads back as no record";
        if (!(*readBack == data)) return "the written file " + written.string() + " reads back as a different record";
        return {};
    } catch (const std::exception& error) {
        return "reading back " + written.string() + " failed: " + DescribeError(error);
    }
}

bool FileDataHandler::Save(GameData& data, const std::optional<std::string>& profileId) {
    if (!profileId || filesUntouched_) return false;
    const auto fullPath = SaveFilePath(*profileId);
    if (!fullPath) return false;
    const fs::path backupPath = ProfilePaths::BackupFile(*fullPath);
    try {
        const fs::path directory = fullPath->parent_path();
        if (!directory.empty()) fs::create_directories(directory);
        // Encoding can rebuild the dictionary lists inside data, so it has to run before the
        // verification compares the file with data.
        const std::string bytes = format_.Encode(data);
        const fs::path written = AtomicFile::WriteTemporary(*fullPath, bytes);
        const std::string problem = VerificationProblem(written, data);
        if (!problem.empty()) {
            engine::SafeFile::Discard(written);
            throw SaveFileError("Save file could not be verified and backup could not be created.\n" + problem);
        }
        // The save file is replaced first and the backup second, from the same verified bytes. If
        // the second step fails, the save file is new and the backup still old, and the result is
        // false.
        AtomicFile::Commit(written, *fullPath);
        AtomicFile::Commit(AtomicFile::WriteTemporary(backupPath, bytes), backupPath);
        engine::SafeFile::SyncDirectory(directory);
        return true;
    } catch (const std::exception& error) {
        log_.Error("Error occured when trying to save data to file: " + Shown(*fullPath) + "\n" +
                   DescribeError(error));
        return false;
    }
}

void FileDataHandler::Delete(const std::optional<std::string>& profileId) {
    if (!profileId || filesUntouched_) return;
    const auto fullPath = SaveFilePath(*profileId);
    if (!fullPath) return;
    try {
        // Without a save file nothing is removed, even if the profile folder exists and holds
        // other files.
        if (!fs::is_regular_file(*fullPath)) {
            log_.Warning("Tried to delete profile data, but data was not found at path: " + Shown(*fullPath));
            return;
        }
        if (profileId->empty()) {
            // The "profile folder" is the data directory itself, shared with every other
            // profile and the settings store: remove only this save's own files.
            const fs::path backupPath = ProfilePaths::BackupFile(*fullPath);
            // The temporary files are included because an interrupted save can leave them behind.
            // Removing a path that does not exist is no error, so absent ones need no check.
            for (const fs::path& file : {*fullPath, backupPath, engine::SafeFile::TemporaryFor(*fullPath),
                                         engine::SafeFile::TemporaryFor(backupPath)}) {
                fs::remove(file);
            }
            return;
        }
        // This also takes the backup and the damaged copies kept beside the save file.
        fs::remove_all(fullPath->parent_path());
    } catch (const std::exception& error) {
        log_.Error("Failed to delete profile data for profileId: " + Shown(*profileId) + " at path: " +
                   Shown(*fullPath) + "\n" + DescribeError(error));
    }
}

// Only folders directly under the data directory are visited, so a save stored under the empty id
// is not listed. Because each load may restore from a backup, listing the profiles can change
// files on disk.
ProfileRecords FileDataHandler::LoadAllProfiles() {
    ProfileRecords profiles;
    if (!FileNameUsable()) return profiles;
    std::error_code listing;
    fs::directory_iterator entry(dataDirPath_, listing);
    if (listing == std::errc::no_such_file_or_directory) return profiles;
    // A failing increment sets the error and turns the iterator into the end iterator, so the loop
    // stops and the error is logged below; profiles gathered until then are still returned.
    for (; !listing && entry != fs::directory_iterator(); entry.increment(listing)) {
        std::error_code ignored;
        if (!entry->is_directory(ignored)) continue;
        const std::string profileId = entry->path().filename().string();
        if (!fs::is_regular_file(entry->path() / dataFileName_, ignored)) {
            log_.Warning("Skipping directory when loading all profiles because it does not contain data: " +
                         Shown(profileId));
            continue;
        }
        if (auto data = Load(profileId, true)) {
            profiles.emplace_back(profileId, std::move(*data));
        } else {
            log_.Error("Tried to load profile but something went wrong. ProfileId: " + Shown(profileId));
        }
    }
    if (listing) {
        log_.Error("Failed to list the profile folders in data directory " + Shown(dataDirPath_) + "\n" +
                   DescribeError(fs::filesystem_error("cannot list directory", dataDirPath_, listing)));
    }
    return profiles;
}

// The first profile is taken whatever its stamp, so the initial 0 is never compared. After that
// only a strictly later stamp replaces the choice: with 50, 80 and 80 the second profile is
// returned.
std::optional<std::string> FileDataHandler::GetMostRecentlyUpdatedProfileId() {
    std::optional<std::string> chosen;
    std::int64_t chosenStamp = 0;
    for (const auto& [profileId, data] : LoadAllProfiles()) {
        if (!chosen || engine::LocalClock::IsLater(data.lastUpdated, chosenStamp)) {
            chosen = profileId;
            chosenStamp = data.lastUpdated;
        }
    }
    return chosen;
}

// One call serves both directions, and it uses the key whether or not save files are scrambled.
std::string FileDataHandler::EncryptDecrypt(std::string_view text) const {
    return format_.Scrambler().Apply(text);
}

fs::path FileDataHandler::KeepDamagedCopy(const fs::path& fullPath) {
    // A save the game wrote is never larger than the format's limit, so the head of a
    // larger file holds all that could be recovered; copying the rest of a huge (or
    // sparse) file would only stall the start and fill the disk.
    std::error_code sizeError;
    // The size serves only the log message, so failing to get it does not stop the copy. In that
    // case the returned size is the largest possible value, which is why sizeError is tested
    // before the comparison below.
    const std::uintmax_t size = fs::file_size(fullPath, sizeError);
    const engine::SafeFile::Aside kept = engine::SafeFile::CopyAside(fullPath, maxDamagedCopyBytes);
    if (kept.Full())
        throw SaveFileError("cannot keep a copy of the unreadable save file " + fullPath.string() +
                            ": there are already " + std::to_string(engine::SafeFile::kMaxAsideCopies) +
                            " kept copies");
    if (kept.fault) AtomicFile::Throw(*kept.fault);
    std::string what = "kept the unreadable save file " + Shown(fullPath) + " as " + Shown(kept.path);
    if (!sizeError && size > kept.bytes)
        what = "kept the first " + std::to_string(kept.bytes) + " bytes of the unreadable save file " +
               Shown(fullPath) + " (" + std::to_string(size) + " bytes) as " + Shown(kept.path);
    log_.Warning("Save file handler: " + what + " before rolling back");
    return kept.path;
}

// The refusals thrown inside the try block end in its own handler, so each one is logged with the
// backup path and returned as false. A save file that is missing can still be restored here, as
// there is then nothing to keep first.
bool FileDataHandler::AttemptRollback(const fs::path& fullPath) {
    const fs::path backupPath = ProfilePaths::BackupFile(fullPath);
    try {
        if (filesUntouched_) {
            throw SaveFileError("Another copy of the game is using the data directory, so the backup is not copied "
                                "over the save file.");
        }
        if (!fs::is_regular_file(backupPath)) {
            throw SaveFileError("Tried to roll back, but no backup file exists to roll back to.");
        }
        // The file that failed to load may still hold progress that a later version or
        // a person could recover; it is kept before the backup replaces it, and without
        // a kept copy there is no rollback.
        if (fs::is_regular_file(fullPath)) KeepDamagedCopy(fullPath);
        AtomicFile::Copy(backupPath, fullPath);
        log_.Warning("Had to roll back to backup file at: " + Shown(backupPath));
        return true;
    } catch (const std::exception& error) {
        log_.Error("Error occured when trying to roll back to backup file at: " + Shown(backupPath) + "\n" +
                   DescribeError(error));
        return false;
    }
}

}  // namespace game
