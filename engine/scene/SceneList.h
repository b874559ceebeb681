#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {

/// The build's scene list, read from data (assets/scenes/build.json):
///
///     {"format": 1,
///      "scenes": ["MainMenu", "Level1", ..., "cutScene"],
///      "aliases": {"Cutscene": "cutScene"}}
///
/// A scene's position in "scenes" is its build index. An alias is a second name for
/// a listed scene: loading either name reaches the same scene file. Names are
/// case-sensitive.
class SceneList {
public:
    /// Replaces the list with the file's. On a bad file the list is left empty and
    /// `error` holds one line naming the file and the fault.
    bool Load(const std::filesystem::path& file, std::string& error);
    bool LoadJson(const nlohmann::json& doc, const std::string& file, std::string& error);

    /// Build index of a scene name or alias, or -1.
    int IndexOf(const std::string& nameOrAlias) const;
    /// The scene name at a build index, or "" outside the list.
    const std::string& NameAt(int index) const;
    /// The listed name a name or alias stands for, or "" when the build has neither.
    const std::string& Canonical(const std::string& nameOrAlias) const;
    bool Contains(const std::string& nameOrAlias) const { return IndexOf(nameOrAlias) >= 0; }
    int Count() const { return static_cast<int>(scenes_.size()); }
    const std::vector<std::string>& Scenes() const { return scenes_; }
    const std::map<std::string, std::string>& Aliases() const { return aliases_; }

private:
    std::vector<std::string> scenes_;
    std::map<std::string, std::string> aliases_;
};

}  // namespace engine
