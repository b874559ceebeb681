/*
 * Chooses the folders that art and scenes are read from. Choose takes a folder named by the user,
 * looks for one built-in place, and lists the named folder ahead of it so its files win. A folder
 * counts as game data when it passes HoldsGameData, while a named folder only has to exist if
 * built-in data is found too.
 */
#include "engine/app/AssetLocation.h"

#include <system_error>

#include "engine/assets/AssetLibrary.h"

// The install rules (install/CMakeLists.txt) tell the engine where `make install`
// puts the data; a build configured without them knows only the usual layout.
#ifndef EMBERLEAP_INSTALL_DATADIR
#define EMBERLEAP_INSTALL_DATADIR ""
#endif
#ifndef EMBERLEAP_INSTALL_RELATIVE_DATADIR
#define EMBERLEAP_INSTALL_RELATIVE_DATADIR "../share/emberleap"
#endif

namespace engine {

namespace fs = std::filesystem;

namespace {

// The error_code overload makes a missing or unreadable path give false instead of throwing.
bool IsDirectory(const fs::path& p) {
    std::error_code ec;
    return fs::is_directory(p, ec);
}

// The built-in places, in the order they are tried.
std::optional<AssetFolders> BuiltIn(const fs::path& executable) {
    if (!executable.empty()) {
        // For /opt/game/bin/app and the default relative folder this gives
        // /opt/game/share/emberleap. Normalising works on the text alone and does not touch the
        // disk.
        const fs::path installed = (executable.parent_path() / AssetLocation::RelativeDataDir()).lexically_normal();
        if (AssetLocation::HoldsGameData(installed)) return AssetFolders{{installed}, {installed}};
    }
    const fs::path source(EMBERLEAP_SOURCE_ASSETS);
    // Art and scenes differ only here: art uses the library's default roots, scenes the source
    // folder alone.
    if (AssetLocation::HoldsGameData(source)) return AssetFolders{AssetLibrary::DefaultRoots(), {source}};
    const fs::path compiledIn = AssetLocation::CompiledInDataDir();
    if (!compiledIn.empty() && AssetLocation::HoldsGameData(compiledIn)) return AssetFolders{{compiledIn}, {compiledIn}};
    return std::nullopt;
}

}  // namespace

fs::path AssetLocation::CompiledInDataDir() { return fs::path(EMBERLEAP_INSTALL_DATADIR); }

fs::path AssetLocation::RelativeDataDir() { return fs::path(EMBERLEAP_INSTALL_RELATIVE_DATADIR); }

bool AssetLocation::HoldsGameData(const fs::path& folder) {
    std::error_code ec;
    // An empty path would otherwise test "scenes/build.json" in the working directory. Choose
    // relies on this when no folder was named.
    return !folder.empty() && fs::is_regular_file(folder / "scenes" / "build.json", ec);
}

fs::path AssetLocation::RunningExecutable() {
    std::error_code ec;
    fs::path self = fs::read_symlink("/proc/self/exe", ec);
    // Empty means unknown; BuiltIn then skips the place beside the executable.
    return ec ? fs::path() : self;
}

std::optional<AssetFolders> AssetLocation::Choose(const fs::path& explicitDir, const char* environmentValue,
                                                  const fs::path& executable, std::string& error) {
    fs::path named;
    std::string namedBy;
    if (!explicitDir.empty()) {
        // The explicit folder hides the environment value completely, which is then not even
        // checked.
        named = explicitDir;
        namedBy = "--assets";
    } else if (environmentValue && *environmentValue) {
        named = environmentValue;
        namedBy = kEnvironmentVariable;
    }
    // A named folder that doesn't exist ends the search, even when built-in data is available.
    if (!named.empty() && !IsDirectory(named)) {
        error = namedBy + " " + named.string() + ": no such folder";
        return std::nullopt;
    }
    std::optional<AssetFolders> builtIn = BuiltIn(executable);
    // Fails only if neither place holds data, so a named folder without build.json is accepted
    // beside built-in data.
    if (!builtIn && !HoldsGameData(named)) {
        const fs::path installed = executable.empty() ? RelativeDataDir()
                                                      : (executable.parent_path() / RelativeDataDir()).lexically_normal();
        error = "no game data found (looked for scenes/build.json in " +
                (named.empty() ? std::string() : named.string() + ", ") + installed.string() + ", " +
                EMBERLEAP_SOURCE_ASSETS +
                (CompiledInDataDir().empty() ? std::string() : ", " + CompiledInDataDir().string()) +
                "); name the folder with --assets DIR or " + kEnvironmentVariable;
        return std::nullopt;
    }
    AssetFolders folders;
    if (!named.empty()) {
        folders.art.push_back(named);
        folders.scenes.push_back(named);
    }
    // May be empty when the named folder holds the game data itself; it is then the only root.
    if (builtIn) {
        folders.art.insert(folders.art.end(), builtIn->art.begin(), builtIn->art.end());
        folders.scenes.insert(folders.scenes.end(), builtIn->scenes.begin(), builtIn->scenes.end());
    }
    return folders;
}

}  // namespace engine
