#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace engine {

/// The folders a run of the game reads its data from.
struct AssetFolders {
    /// Art, sound and fonts (WorldOptions::assetRoots), first match wins.
    std::vector<std::filesystem::path> art;
    /// Scenes, prefabs and the build list (WorldOptions::sceneRoots), first match wins.
    std::vector<std::filesystem::path> scenes;
};

/// Finds the game's data for the executable, wherever it was started from.
///
/// A folder named by `--assets DIR` (or else by the environment variable
/// EMBERLEAP_ASSETS) is searched first, the built-in places after it, so it may hold
/// only the files it changes. The built-in place is, first found:
///  1. the installed data beside the executable (<bindir>/../share/emberleap, as
///     `make install` lays it out, wherever the tree was installed or moved to);
///  2. the build tree that made the executable (its generated assets and the source
///     tree's hand-written ones), for development runs;
///  3. the data folder compiled in at configure time (<prefix>/share/emberleap).
/// A folder counts when it holds "scenes/build.json".
class AssetLocation {
public:
    static constexpr const char* kEnvironmentVariable = "EMBERLEAP_ASSETS";

    /// The folders for `explicitDir` (empty: none given) and `environmentValue`
    /// (null or empty: unset) and the executable at `executable` (empty: unknown).
    /// Nothing, with `error`, when a named folder is not a directory or no data is
    /// found anywhere.
    static std::optional<AssetFolders> Choose(const std::filesystem::path& explicitDir, const char* environmentValue,
                                              const std::filesystem::path& executable, std::string& error);

    /// The running program's file (/proc/self/exe), or empty.
    static std::filesystem::path RunningExecutable();
    /// The install's data folder as configured (<prefix>/share/emberleap), or empty
    /// in a build without install rules.
    static std::filesystem::path CompiledInDataDir();
    /// The install's data folder relative to its bindir ("../share/emberleap").
    static std::filesystem::path RelativeDataDir();
    /// True when `folder` holds a game's data (scenes/build.json).
    static bool HoldsGameData(const std::filesystem::path& folder);
};

}  // namespace engine
