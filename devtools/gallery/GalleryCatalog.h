#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {
class AssetLibrary;
}

namespace gallery {

/// What the generated art offers, as its manifest lists it: every atlas with its
/// sprite and clip names, and every background picture with its size. Names are in
/// natural order (run_2 before run_10), so frames read in sequence.
class GalleryCatalog {
public:
    struct AtlasEntry {
        std::string name;
        std::vector<std::string> sprites;
        std::vector<std::string> clips;
    };
    struct BackgroundEntry {
        std::string name;
        /// Path relative to the asset roots ("backgrounds/forest_far.png").
        std::string image;
        /// Pixels.
        int width = 0;
        int height = 0;
    };

    /// Reads "manifest.json" from the asset roots; nothing (with `error` naming the
    /// file and the fault) when it is missing or malformed.
    static std::optional<GalleryCatalog> Load(const engine::AssetLibrary& assets, std::string& error);
    /// Reads a manifest document; `file` names it in errors.
    static std::optional<GalleryCatalog> FromJson(const nlohmann::json& manifest, const std::string& file,
                                                  std::string& error);

    const std::vector<AtlasEntry>& Atlases() const { return atlases_; }
    const std::vector<BackgroundEntry>& Backgrounds() const { return backgrounds_; }
    const AtlasEntry* FindAtlas(std::string_view name) const;
    const BackgroundEntry* FindBackground(std::string_view name) const;

    /// Natural order of names: digit runs compare by value.
    static bool NaturalLess(std::string_view a, std::string_view b);

private:
    std::vector<AtlasEntry> atlases_;
    std::vector<BackgroundEntry> backgrounds_;
};

}  // namespace gallery
