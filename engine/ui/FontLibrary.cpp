/*
 * Resolves font references to files and opens them through SDL_ttf, once for each file and pixel
 * size. Get starts SDL_ttf on first use, asks Locate for the path and then looks among the open
 * fonts. Both caches also keep failures, so a missing or broken font is not searched for or opened
 * again on later requests. The library owns the fonts, and pointers from Get are valid only while
 * it lives.
 */
#include "engine/ui/FontLibrary.h"

#include <cstdlib>

#include <SDL_ttf.h>

#include "engine/assets/AssetLibrary.h"
#include "engine/core/Log.h"
#include "engine/core/Services.h"

namespace engine {

namespace fs = std::filesystem;

FontLibrary::FontLibrary(Services& services) : services_(services), folders_(SystemFontFolders()) {}

// Fonts are closed before TTF_Quit, which must come last. Null entries are remembered failures.
FontLibrary::~FontLibrary() {
    for (auto& [key, font] : open_)
        if (font) TTF_CloseFont(font);
    if (ttfReady_) TTF_Quit();
}

std::vector<fs::path> FontLibrary::SystemFontFolders() {
    std::vector<fs::path> folders = {"/usr/share/fonts/truetype/dejavu", "/usr/share/fonts", "/usr/local/share/fonts"};
    if (const char* home = std::getenv("HOME"); home && *home) {
        folders.push_back(fs::path(home) / ".local/share/fonts");
        folders.push_back(fs::path(home) / ".fonts");
    }
    return folders;
}

// Looks directly inside each folder before walking any tree, so a file at the top of a later
// folder wins over a nested one in an earlier folder.
std::optional<fs::path> FontLibrary::FindSystemFont(const std::string& fileName, const std::vector<fs::path>& folders) {
    const std::string file = fileName + ".ttf";
    std::error_code ec;
    for (const auto& folder : folders)
        if (fs::is_regular_file(folder / file, ec)) return folder / file;
    for (const auto& folder : folders) {
        if (!fs::is_directory(folder, ec)) continue;
        fs::recursive_directory_iterator it(folder, fs::directory_options::skip_permission_denied, ec), end;
        // An iteration error ends the walk of this folder only, and the search goes on with the
        // next.
        for (; !ec && it != end; it.increment(ec))
            if (it->path().filename() == file && it->is_regular_file(ec)) return it->path();
    }
    return std::nullopt;
}

void FontLibrary::ReportOnce(const std::string& key, const std::string& message) {
    if (!reported_.insert(key).second) return;
    if (services_.log) services_.log->Error(message);
}

// Picks the source by the name: an invalid one is only reported, an asset file is sought under the
// asset roots, and the rest among the system folders.
std::optional<fs::path> FontLibrary::Locate(const FontRef& font) {
    const std::string name = font.name.empty() ? kDefaultFont : font.name;
    if (auto it = located_.find(name); it != located_.end()) return it->second;
    std::optional<fs::path> found;
    if (std::string err = FontRef::CheckName(name); !err.empty()) {
        ReportOnce(name, err);
    } else if (FontRef{name}.IsAssetFile()) {
        if (services_.assets) {
            found = services_.assets->Find(name);
        } else {
            std::error_code ec;
            for (const auto& root : AssetLibrary::DefaultRoots())
                if (fs::is_regular_file(root / name, ec)) {
                    found = root / name;
                    break;
                }
        }
        if (!found) ReportOnce(name, "font file \"" + name + "\" not found under the asset roots; its text is not drawn");
    } else {
        found = FindSystemFont(name, folders_);
        if (!found) {
            std::string where;
            for (const auto& f : folders_) where += (where.empty() ? "" : ", ") + f.string();
            ReportOnce(name, "font " + (folders_.empty() ? fs::path(name + ".ttf") : folders_.front() / (name + ".ttf")).string() +
                                 " not found (searched " + where + "); its text is not drawn");
        }
    }
    // Stores an empty result too, so a font added later in the run is not noticed.
    located_[name] = found;
    return found;
}

TTF_Font* FontLibrary::Get(const FontRef& font, int pixelSize) {
    // Clamped before the key is built, so sizes 0 and 1 share one entry.
    if (pixelSize < 1) pixelSize = 1;
    if (!ttfTried_) {
        // Set before the attempt, so a failed start is not retried.
        ttfTried_ = true;
        ttfReady_ = TTF_Init() == 0;
        if (!ttfReady_) ReportOnce("#ttf", std::string("cannot start SDL_ttf: ") + TTF_GetError() + "; no text is drawn");
    }
    if (!ttfReady_) return nullptr;
    std::optional<fs::path> file = Locate(font);
    if (!file) return nullptr;
    // Keyed by path rather than name, so two names that lead to the same path share one open font.
    const auto key = std::make_pair(file->string(), pixelSize);
    if (auto it = open_.find(key); it != open_.end()) return it->second;
    TTF_Font* f = TTF_OpenFont(file->string().c_str(), pixelSize);
    if (!f) ReportOnce(file->string(), "cannot open font " + file->string() + ": " + TTF_GetError() + "; its text is not drawn");
    open_[key] = f;
    return f;
}

}  // namespace engine
