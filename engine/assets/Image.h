#pragma once

#include <filesystem>
#include <string>

struct SDL_Surface;

namespace engine {

/// A decoded picture kept in memory (RGBA), from which each SDL_Renderer gets its
/// own texture (AssetLibrary::Texture). Sizes in pixels.
class Image {
public:
    /// Takes ownership of `surface`.
    Image(std::string name, std::filesystem::path path, SDL_Surface* surface);
    ~Image();
    Image(const Image&) = delete;
    Image& operator=(const Image&) = delete;

    /// The name it was asked for (path relative to the asset roots).
    const std::string& Name() const { return name_; }
    /// Where it was read from.
    const std::filesystem::path& Path() const { return path_; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    SDL_Surface* Surface() const { return surface_; }

private:
    std::string name_;
    std::filesystem::path path_;
    SDL_Surface* surface_ = nullptr;
    int width_ = 0;
    int height_ = 0;
};

}  // namespace engine
