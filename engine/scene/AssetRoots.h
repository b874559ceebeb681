#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace engine {

/// The folders searched, in order, for data files ("scenes/NAME.json",
/// "prefabs/NAME.json"): the first folder holding the file wins. Tests put their
/// fixture folders first. Copyable and safe to use from any thread.
class AssetRoots {
public:
    AssetRoots() = default;
    explicit AssetRoots(std::vector<std::filesystem::path> folders) : folders_(std::move(folders)) {}

    /// The source tree's assets folder, where the hand-written data lives.
    static AssetRoots Default();

    const std::vector<std::filesystem::path>& Folders() const { return folders_; }

    /// The first existing `folder / relative`, or nothing.
    std::optional<std::filesystem::path> Locate(const std::string& relative) const;
    /// "scenes/NAME.json" or "prefabs/NAME.json" for a data name.
    static std::string SceneFile(const std::string& name) { return "scenes/" + name + ".json"; }
    static std::string PrefabFile(const std::string& name) { return "prefabs/" + name + ".json"; }
    /// "scenes/NAME.tmj": a scene drawn as a Tiled map.
    static std::string SceneMapFile(const std::string& name) { return "scenes/" + name + ".tmj"; }
    /// The folders as one text for error messages.
    std::string Describe() const;

    /// A name that can only address a file inside the roots: letters, digits,
    /// ' ', '_', '-', '.', and '/' between non-empty segments other than "." and "..".
    static bool IsSafeName(const std::string& name);

private:
    std::vector<std::filesystem::path> folders_;
};

}  // namespace engine
