/*
 * Finds the folder for the player's files and checks that it can be used. The search goes from
 * XDG_DATA_HOME to HOME, then the user database, then the working directory, with an empty path
 * meaning "not found" between the helpers. Filesystem failures come back as error codes, which
 * Ensure words twice: the system's message for the log and a plain phrase for the player.
 */
#include "engine/store/DataDirectory.h"

#include <cstdlib>
#include <string>
#include <system_error>

#include <pwd.h>
#include <unistd.h>

#include "engine/core/Log.h"

namespace engine {

namespace {

constexpr const char* kGameFolder = "emberleap";

std::filesystem::path AbsoluteFromEnvironment(const char* name) {
    const char* value = std::getenv(name);
    if (value == nullptr || *value == '\0') return {};
    std::filesystem::path path(value);
    return path.is_absolute() ? path : std::filesystem::path();
}

std::filesystem::path HomeDirectory() {
    std::filesystem::path home = AbsoluteFromEnvironment("HOME");
    if (!home.empty()) return home;
    // getpwuid points into storage that a later call may overwrite, so pw_dir is copied into a
    // path at once.
    if (const passwd* user = getpwuid(getuid()); user != nullptr && user->pw_dir != nullptr) {
        std::filesystem::path fromDatabase(user->pw_dir);
        if (fromDatabase.is_absolute()) return fromDatabase;
    }
    return {};
}

// The system's message alone ("File exists") does not tell a player that the folder
// is a link to nothing.
std::string PlainReason(const std::error_code& error) {
    if (error == std::errc::not_a_directory) return "a file is in the way";
    if (error == std::errc::file_exists) return "it is a link to nothing";
    if (error == std::errc::too_many_symbolic_link_levels) return "its links go round in a loop";
    if (error == std::errc::filename_too_long) return "its name is too long";
    if (error == std::errc::invalid_argument) return "no folder was given";
    return error.message();
}

}  // namespace

std::optional<std::filesystem::path> DataDirectory::FromEnvironment() {
    if (std::filesystem::path xdg = AbsoluteFromEnvironment("XDG_DATA_HOME"); !xdg.empty()) return xdg / kGameFolder;
    if (std::filesystem::path home = HomeDirectory(); !home.empty()) {
        return home / ".local" / "share" / kGameFolder;
    }
    return std::nullopt;
}

std::filesystem::path DataDirectory::Default() { return FromEnvironment().value_or(Absolute(kGameFolder)); }

std::filesystem::path DataDirectory::Absolute(const std::filesystem::path& directory) {
    // An empty path stays empty, so Ensure can still report it. lexically_normal works on the text
    // alone: "/a/../b" becomes "/b" without a look at the disk or its links.
    if (directory.empty() || directory.is_absolute()) return directory.lexically_normal();
    std::error_code error;
    std::filesystem::path full = std::filesystem::absolute(directory, error);
    return error ? directory : full.lexically_normal();
}

bool DataDirectory::Ensure(const std::filesystem::path& directory, Log& log, std::string* reason) {
    std::error_code error;
    if (directory.empty()) {
        error = std::make_error_code(std::errc::invalid_argument);
    } else {
        std::filesystem::create_directories(directory, error);
        // create_directories also returns false for a directory that already exists, so its result
        // is ignored and is_directory decides.
        if (!error && std::filesystem::is_directory(directory, error)) return true;
        // A path can turn out not to be a directory without any error code; one is set so that
        // both messages have a reason.
        if (!error) error = std::make_error_code(std::errc::not_a_directory);
    }
    log.Error("data directory: cannot use " + (directory.empty() ? std::string("an empty path") : directory.string()) +
              " (" + error.message() + ")");
    if (reason) *reason = PlainReason(error);
    return false;
}

bool DataDirectory::Writable(const std::filesystem::path& directory) {
    // Making an entry in a directory takes write and search permission together.
    return ::access(directory.c_str(), W_OK | X_OK) == 0;
}

}  // namespace engine
