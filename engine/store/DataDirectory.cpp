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
    if (const passwd* user = getpwuid(getuid()); user != nullptr && user->pw_dir != nullptr) {
        std::filesystem::path fromDatabase(user->pw_dir);
        if (fromDatabase.is_absolute()) return fromDatabase;
    }
    return {};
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
    if (directory.empty() || directory.is_absolute()) return directory.lexically_normal();
    std::error_code error;
    std::filesystem::path full = std::filesystem::absolute(directory, error);
    return error ? directory : full.lexically_normal();
}

bool DataDirectory::Ensure(const std::filesystem::path& directory, Log& log) {
    if (directory.empty()) {
        log.Error("data directory: no path given");
        return false;
    }
    std::error_code error;
    std::filesystem::create_directories(directory, error);
    if (error) {
        log.Error("data directory: cannot create " + directory.string() + " (" + error.message() + ")");
        return false;
    }
    if (!std::filesystem::is_directory(directory, error)) {
        log.Error("data directory: cannot use " + directory.string() + " (" +
                  (error ? error.message() : std::string("it exists but is not a directory")) + ")");
        return false;
    }
    return true;
}

}  // namespace engine
