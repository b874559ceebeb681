#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "game/persistence/GameData.h"
#include "game/persistence/ProfilePaths.h"
#include "game/persistence/SaveFileFormat.h"
#include "game/persistence/SaveScrambler.h"

namespace engine { class Log; }

namespace game {

/// Profile ids with their records, in the order the profiles were found.
using ProfileRecords = std::vector<std::pair<std::string, GameData>>;

/// Reads and writes the save files of the game's profiles. A profile is a folder under
/// the data directory named after the profile id; it holds the save file and a backup
/// of the last save that was verified. Loading falls back to the backup when the save
/// file cannot be read. Every file and format error is caught and logged; callers see
/// only the result.
///
/// Saving never touches the existing files until the new text has been written to a
/// temporary file, flushed and read back as the same record; then the save file and
/// the backup are each replaced by a rename. A crash at any moment leaves each of the
/// two files holding a complete record, old or new; a save that cannot be verified
/// leaves both exactly as they were.
///
/// Profile ids must be a single plain folder name (see `ProfilePaths`); the empty id
/// puts the save file directly into the data directory. Any other id is refused with
/// an error and no file is touched.
class FileDataHandler {
public:
    /// Appended to a save file's path to name its backup.
    static constexpr std::string_view backupExtension = ProfilePaths::backupExtension;
    /// A kept copy holds at most this many bytes of the file it keeps (the largest
    /// save file the game reads).
    static constexpr std::uintmax_t maxDamagedCopyBytes = SaveFileFormat::maxFileBytes;

    /// A handler for the save file `dataFileName` in the profile folders under
    /// `dataDirPath`, scrambling the text when `useEncryption` is on, with the key
    /// `encryptionCodeWord`. Messages go to `log`, which must outlive the handler.
    FileDataHandler(std::filesystem::path dataDirPath, std::string dataFileName, bool useEncryption,
                    engine::Log& log, std::string encryptionCodeWord = std::string(SaveScrambler::defaultKey));

    /// From now on only reads: Save, Delete and rollbacks leave every file as it is,
    /// because another copy of the game is using the data directory. Save returns
    /// false then without a log line (the game says once why nothing is written).
    void KeepFilesUntouched() { filesUntouched_ = true; }
    bool KeepsFilesUntouched() const { return filesUntouched_; }

    const std::filesystem::path& DataDirPath() const { return dataDirPath_; }
    const std::string& DataFileName() const { return dataFileName_; }
    bool UseEncryption() const { return format_.Scrambles(); }
    const std::string& EncryptionCodeWord() const { return format_.Scrambler().Key(); }

    /// The record of `profileId`, or nothing: when the id is absent or refused, when
    /// there is no save file, when it is empty, or when it cannot be read (then, with
    /// `allowRestoreFromBackup`, the backup is copied over it and read once more).
    std::optional<GameData> Load(const std::optional<std::string>& profileId, bool allowRestoreFromBackup);
    /// Writes `data` as the save file of `profileId`, verifies it and refreshes the
    /// backup; creates the profile folder when needed. Rebuilds the lists of the
    /// record's dictionaries. True when both files now hold `data`. On false the error
    /// is logged and each file still holds a complete record: both the previous one,
    /// unless the save file was replaced and only the backup could not be.
    bool Save(GameData& data, const std::optional<std::string>& profileId);
    /// Removes the profile folder with everything in it when it holds a save file. For
    /// the empty id, whose folder is the data directory itself, only the save file and
    /// its backup are removed.
    void Delete(const std::optional<std::string>& profileId);
    /// The records of every profile folder directly under the data directory that holds
    /// a readable save file, in the order the file system lists the folders. A missing
    /// data directory holds no profiles; a listing error is logged and ends the walk.
    ProfileRecords LoadAllProfiles();
    /// The profile whose record was saved last (by instant; the first listed wins on
    /// equal stamps), or nothing when there is none.
    std::optional<std::string> GetMostRecentlyUpdatedProfileId();

    /// Scrambles or unscrambles UTF-8 text with this handler's key.
    std::string EncryptDecrypt(std::string_view text) const;
    /// Copies the backup of the save file `fullPath` over it (atomically), after keeping
    /// a copy of the file it replaces as "<save file>.corrupt-<n>" (the first free n,
    /// SafeFile::CopyAside; at most maxDamagedCopyBytes of it; past
    /// SafeFile::kMaxAsideCopies kept copies a rollback is refused);
    /// false, with an error logged, when there is no backup or a copy fails (then the
    /// save file is left as it was).
    bool AttemptRollback(const std::filesystem::path& fullPath);

    /// The save file of `profileId`, or nothing (with an error logged) when the id or
    /// the file name cannot be used.
    std::optional<std::filesystem::path> SaveFilePath(std::string_view profileId);

private:
    // False when the save file name cannot be used; the refusal is logged the first
    // time only, since the name never changes and every save would repeat it.
    bool FileNameUsable();
    // Copies the save file to the first free "<save>.corrupt-<n>" and returns that
    // path; throws when no copy could be made.
    std::filesystem::path KeepDamagedCopy(const std::filesystem::path& fullPath);
    // Empty when the text read back is the record; otherwise what went wrong.
    std::string VerificationProblem(const std::filesystem::path& written, const GameData& data);

    std::filesystem::path dataDirPath_;
    std::string dataFileName_;
    SaveFileFormat format_;
    engine::Log& log_;
    bool fileNameRefused_ = false;
    bool filesUntouched_ = false;
};

}  // namespace game
