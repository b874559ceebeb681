#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/assets/Atlas.h"
#include "engine/assets/Image.h"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Surface;

namespace engine {

class ArtReadAhead;
class Log;
struct AnimatorGraph;
struct ArtNames;

/// Finds and caches the game's art: atlases (PNG + JSON of sprites and clips), plain
/// images (tiling backgrounds), animator graphs, and the textures made from them for
/// each SDL_Renderer. Files are looked up relative to the asset roots, in order (the
/// generated folder first, then the hand-written one). Loading is on demand; a file
/// that is missing or bad is reported once with its path and reason and reads as
/// absent afterwards. Returned pointers stay valid for the library's lifetime.
/// A load may have pictures decoded ahead on worker threads (ReadAhead); they are
/// still taken, and their failures reported, where and when they are asked for.
/// Main thread only.
class AssetLibrary {
public:
    /// Bounds on what an atlas file may ask for: sprites (and clips) in one atlas,
    /// frames (and events) in one clip, and how many times the sprites together may
    /// cover the picture (each sprite's pixels are scanned once when it loads).
    static constexpr std::size_t kMaxSprites = 16384;
    static constexpr std::size_t kMaxClipFrames = 4096;
    static constexpr std::uint64_t kMaxSpriteCover = 4;

    /// While one lives, failures are not logged, only remembered: its owner (a field
    /// read by the scene loader) reports them with the file and field that asked.
    class QuietScope {
    public:
        explicit QuietScope(AssetLibrary& library) : library_(library) { ++library_.quiet_; }
        ~QuietScope() { --library_.quiet_; }
        QuietScope(const QuietScope&) = delete;
        QuietScope& operator=(const QuietScope&) = delete;

    private:
        AssetLibrary& library_;
    };

    /// Roots: the build's generated assets, then the source tree's assets.
    static std::vector<std::filesystem::path> DefaultRoots();

    explicit AssetLibrary(std::vector<std::filesystem::path> roots = DefaultRoots(), Log* log = nullptr);
    ~AssetLibrary();
    AssetLibrary(const AssetLibrary&) = delete;
    AssetLibrary& operator=(const AssetLibrary&) = delete;

    /// Replaces the search roots (earlier ones win). Already loaded assets stay.
    void SetRoots(std::vector<std::filesystem::path> roots);
    const std::vector<std::filesystem::path>& Roots() const { return roots_; }
    void SetLog(Log* log) { log_ = log; }

    /// The first existing file `relativePath` under the roots, or nothing.
    std::optional<std::filesystem::path> Find(const std::filesystem::path& relativePath) const;
    /// The same under `roots` (any thread).
    static std::optional<std::filesystem::path> FindIn(const std::vector<std::filesystem::path>& roots,
                                                       const std::filesystem::path& relativePath);

    /// The atlas `atlases/<name>.json` (+ its PNG), or nullptr with `error` set.
    const Atlas* GetAtlas(std::string_view name, std::string* error = nullptr);
    /// A sprite by "atlas/sprite", or by a bare sprite name that exactly one atlas
    /// holds (a bare name no loaded atlas knows loads every atlas once).
    const Sprite* GetSprite(std::string_view name, std::string* error = nullptr);
    /// A clip by "atlas/clip".
    const Clip* GetClip(std::string_view name, std::string* error = nullptr);
    /// An image file by path relative to the roots ("backgrounds/forest_far.png").
    const Image* GetImage(std::string_view relativePath, std::string* error = nullptr);
    /// An animator graph `anim/<name>.json`.
    std::shared_ptr<const AnimatorGraph> GetGraph(std::string_view name, std::string* error = nullptr);

    /// Reads the "sprites" and "clips" tables of atlas file `j` into `atlas`, against
    /// its picture; "" or the first fault.
    static std::string ReadAtlasTables(const nlohmann::json& j, Atlas& atlas);

    /// Decodes the PNG `file` into a new ARGB8888 surface (the caller frees it) once
    /// its header has passed ImageHeader's bounds; null with `reason` (naming the file)
    /// when the file cannot be read, is not a regular file, or is refused or broken.
    static SDL_Surface* DecodePicture(const std::filesystem::path& file, std::string& reason);
    /// The key of the picture an atlas file's "image" names ("atlases/<image>"), or
    /// "" when it is not a file name beside the JSON.
    static std::string AtlasPictureKey(const std::string& image);

    /// Starts decoding, on worker threads, the pictures of the atlases and images in
    /// `names` that are neither loaded nor known to fail, and reading those atlas
    /// files, while the caller goes on; the getters then take them as they ask.
    void ReadAhead(const ArtNames& names);
    /// Drops what was read ahead and never asked for; call when the load is over.
    void EndReadAhead();
    /// Pictures decoded so far, on this thread or ahead.
    std::size_t PicturesDecoded() const;

    /// The texture of `image` for `renderer`, created on first use (nearest-neighbour
    /// scaling, alpha blending). Null if it cannot be created.
    SDL_Texture* Texture(SDL_Renderer* renderer, const Image& image);
    /// Destroys every texture made for `renderer`; call before destroying it.
    void ReleaseTextures(SDL_Renderer* renderer);

private:
    void Report(const std::string& message);
    const Image* LoadImage(std::string_view relativePath, std::string* error, bool report);
    void LoadAllAtlases();
    /// The picture `key` from `file`: taken from the read-ahead, or decoded now.
    SDL_Surface* Decode(const std::string& key, const std::filesystem::path& file, std::string& reason);

    std::vector<std::filesystem::path> roots_;
    Log* log_ = nullptr;
    int quiet_ = 0;
    bool scannedAtlases_ = false;
    std::map<std::string, std::unique_ptr<Atlas>, std::less<>> atlases_;
    std::map<std::string, std::unique_ptr<Image>, std::less<>> images_;
    std::map<std::string, std::shared_ptr<const AnimatorGraph>, std::less<>> graphs_;
    std::map<std::string, std::string, std::less<>> failures_;
    std::unordered_map<SDL_Renderer*, std::unordered_map<const Image*, SDL_Texture*>> textures_;
    std::unique_ptr<ArtReadAhead> readAhead_;
    std::size_t decodedHere_ = 0;
};

}  // namespace engine
