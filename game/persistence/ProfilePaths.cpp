#include "game/persistence/ProfilePaths.h"

#include "game/persistence/GameFiles.h"

namespace game {

namespace {

std::optional<std::string> ComponentProblem(std::string_view name) {
    if (name == "." || name == "..") return std::string("it names the current or the parent folder");
    if (name.find('/') != std::string_view::npos || name.find('\\') != std::string_view::npos) {
        return std::string("it contains a path separator");
    }
    if (name.find('\0') != std::string_view::npos) return std::string("it contains a NUL character");
    // A save or a profile folder by one of these names would take the place of the
    // live settings database, the config or the log (or be taken by them).
    if (GameFiles::IsOwnName(name)) return std::string("it is the name of one of the game's own files");
    return std::nullopt;
}

}  // namespace

std::optional<std::string> ProfilePaths::ProfileIdProblem(std::string_view profileId) {
    if (profileId.empty()) return std::nullopt;
    return ComponentProblem(profileId);
}

std::optional<std::string> ProfilePaths::FileNameProblem(std::string_view fileName) {
    if (fileName.empty()) return std::string("it is empty");
    return ComponentProblem(fileName);
}

std::filesystem::path ProfilePaths::SaveFile(const std::filesystem::path& dataDirPath, std::string_view profileId,
                                             std::string_view fileName) {
    std::filesystem::path path = dataDirPath;
    // Appending an empty part with /= would leave a trailing separator, turning "saves" into
    // "saves/".
    if (!profileId.empty()) path /= profileId;
    if (!fileName.empty()) path /= fileName;
    return path;
}

std::filesystem::path ProfilePaths::BackupFile(const std::filesystem::path& saveFile) {
    std::filesystem::path backup = saveFile;
    // += appends characters without a separator, so "a.json" becomes "a.json.bak"; /= would name a
    // child instead.
    backup += backupExtension;
    return backup;
}

}  // namespace game
