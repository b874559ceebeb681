#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace engine {

class Log;

/// Where the game keeps this user's files (settings.db, save profiles).
class DataDirectory {
public:
    /// The engine's own files in the data directory.
    static constexpr const char* kSettingsFileName = "settings.db";
    static constexpr const char* kLogFileName = "emberleap.log";

    /// `$XDG_DATA_HOME/emberleap`, or `$HOME/.local/share/emberleap` when XDG_DATA_HOME
    /// is unset, empty or relative (relative values are invalid by the XDG rules). With
    /// no usable HOME either, the home directory from the user database; failing that,
    /// nothing.
    static std::optional<std::filesystem::path> FromEnvironment();
    /// FromEnvironment(), or else "emberleap" in the working directory; always absolute.
    static std::filesystem::path Default();
    /// `directory` made absolute against the working directory, once at start, so that
    /// every path the game reports is a full one.
    static std::filesystem::path Absolute(const std::filesystem::path& directory);

    /// Creates `directory` and its missing parents. False, with one error in the log
    /// naming the path and the reason, when it cannot be created or is not a directory;
    /// `reason` (when given) then gets the reason in a few plain words for the player
    /// ("a file is in the way", "it is a link to nothing", "its links go round in a
    /// loop", "its name is too long").
    static bool Ensure(const std::filesystem::path& directory, Log& log, std::string* reason = nullptr);
    /// True when files can be created in the existing `directory` (not read-only,
    /// not on a read-only file system).
    static bool Writable(const std::filesystem::path& directory);
};

}  // namespace engine
