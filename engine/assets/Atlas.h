#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

namespace engine {

class Atlas;
class Image;

/// One picture inside an atlas. Rect in atlas pixels (y down, as in the PNG); pivot
/// as a fraction of the rect with (0, 0) at the bottom-left; border (left, bottom,
/// right, top) in pixels, only for 9-slice UI sprites.
struct Sprite {
    std::string name;
    const Atlas* atlas = nullptr;
    int x = 0, y = 0, w = 0, h = 0;
    glm::vec2 pivot{0.5f, 0.5f};
    glm::ivec4 border{0, 0, 0, 0};
    /// The smallest rect (x, y, w, h in atlas pixels) holding every pixel that is not
    /// fully transparent; w = 0 when there is none. Drawing skips the rest.
    glm::ivec4 visible{0, 0, 0, 0};
    bool HasBorder() const { return border != glm::ivec4(0); }
    /// Size in world units (pixels / the atlas's pixels per unit).
    glm::vec2 WorldSize() const;
    /// "atlas/sprite".
    std::string FullName() const;
};

/// A named moment of a clip, at a frame index (0 = the clip's first frame).
struct ClipEvent {
    int frame = 0;
    std::string name;
};

/// A flip-book animation: sprite frames shown at `fps` frames per second.
struct Clip {
    std::string name;
    const Atlas* atlas = nullptr;
    std::vector<const Sprite*> frames;
    float fps = 12.0f;
    bool loop = true;
    std::vector<ClipEvent> events;
    /// Length of one pass in seconds (frames / fps).
    float Length() const;
    /// "atlas/clip".
    std::string FullName() const;
};

/// A sprite sheet: its image, its sprites and clips by name. Skins of one character
/// are atlases with the same sprite and clip names.
class Atlas {
public:
    Atlas(std::string name, const Image* image, float pixelsPerUnit);

    const std::string& Name() const { return name_; }
    const Image* GetImage() const { return image_; }
    /// Art pixels per world unit (32 for the game's art).
    float PixelsPerUnit() const { return pixelsPerUnit_; }

    const Sprite* FindSprite(std::string_view name) const;
    const Clip* FindClip(std::string_view name) const;
    const std::map<std::string, Sprite, std::less<>>& Sprites() const { return sprites_; }
    const std::map<std::string, Clip, std::less<>>& Clips() const { return clips_; }

    // Building (AssetLibrary).
    Sprite& AddSprite(Sprite sprite);
    Clip& AddClip(Clip clip);

private:
    std::string name_;
    const Image* image_ = nullptr;
    float pixelsPerUnit_ = 32.0f;
    std::map<std::string, Sprite, std::less<>> sprites_;
    std::map<std::string, Clip, std::less<>> clips_;
};

}  // namespace engine
