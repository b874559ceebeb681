#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/ui/FontRef.h"

typedef struct _TTF_Font TTF_Font;

namespace engine {

class Log;
struct Services;

/// Opens and keeps the TrueType fonts of the UI (SDL_ttf), one per file and pixel
/// size. System fonts are looked for at fixed paths first (the DejaVu folder of
/// fonts-dejavu-core), then by file name under the usual font folders; asset fonts
/// under the asset roots. A font that cannot be found or opened is reported once
/// (with the path) and reads as absent afterwards. Main thread only.
class FontLibrary {
public:
    /// The default font's file name (without extension).
    static constexpr const char* kDefaultFont = "DejaVuSans";

    explicit FontLibrary(Services& services);
    ~FontLibrary();
    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;

    /// The font at `pixelSize` (1 or more), or null.
    TTF_Font* Get(const FontRef& font, int pixelSize);

    /// The file of a system font by file name ("DejaVuSans-Bold"), searched in
    /// `folders` (fixed paths first, then recursively), or nothing.
    static std::optional<std::filesystem::path> FindSystemFont(const std::string& fileName,
                                                               const std::vector<std::filesystem::path>& folders);
    /// The folders searched for system fonts, in order.
    static std::vector<std::filesystem::path> SystemFontFolders();
    /// Replaces the system font folders (tests).
    void SetSystemFontFolders(std::vector<std::filesystem::path> folders) { folders_ = std::move(folders); }

private:
    std::optional<std::filesystem::path> Locate(const FontRef& font);
    void ReportOnce(const std::string& key, const std::string& message);

    Services& services_;
    std::vector<std::filesystem::path> folders_;
    std::map<std::string, std::optional<std::filesystem::path>> located_;
    std::map<std::pair<std::string, int>, TTF_Font*> open_;  // null = failed
    std::set<std::string> reported_;
    bool ttfReady_ = false;
    bool ttfTried_ = false;
};

}  // namespace engine
