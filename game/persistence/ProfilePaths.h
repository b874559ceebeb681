#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace game {

/// Where a profile's save file and backup lie, and which profile ids and file names may
/// be used at all. A profile id becomes a folder name under the data directory and
/// deleting a profile removes that folder, so an id must be one plain folder name: no
/// path separator, not "." or "..", no NUL, not the name of one of the game's own files
/// (GameFiles). The empty id stands for the data directory itself. The save file name
/// must be one plain, non-empty file name of the same kind.
class ProfilePaths {
public:
    /// Appended to a save file's path to name its backup.
    static constexpr std::string_view backupExtension = ".bak";

    /// Why `profileId` cannot be used, or nothing when it can.
    static std::optional<std::string> ProfileIdProblem(std::string_view profileId);
    /// Why `fileName` cannot be used as the save file name, or nothing when it can.
    static std::optional<std::string> FileNameProblem(std::string_view fileName);

    /// The data directory, the profile id and the file name joined, empty parts left out.
    static std::filesystem::path SaveFile(const std::filesystem::path& dataDirPath, std::string_view profileId,
                                          std::string_view fileName);
    /// The save file's path with ".bak" appended.
    static std::filesystem::path BackupFile(const std::filesystem::path& saveFile);
};

}  // namespace game
