#pragma once

#include "Image.h"
#include "Vec2.h"

#include <array>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace artgen {

/// A named marker inside a clip: the engine fires it when the clip reaches `frame`.
struct ClipEvent {
    int frame = 0;
    std::string name;
};

/// An animation: frames by sprite name, played at `fps`.
struct Clip {
    std::vector<std::string> frames;
    double fps = 12.0;
    bool loop = true;
    std::vector<ClipEvent> events;
};

/// Sprites packed into one picture plus the JSON that names them, their pivots and
/// 9-slice borders, and the clips made of them. Sprite and clip names are unique
/// within an atlas; adding a duplicate, or a clip with an unknown frame, is a fault
/// of the painter and stops the generator with a message.
class Atlas {
public:
    explicit Atlas(std::string name) : name_(std::move(name)) {}

    const std::string& Name() const { return name_; }

    /// `pivot` as a fraction of the sprite, (0, 0) bottom-left, (0.5, 0) the feet.
    void AddSprite(const std::string& name, const Image& image, Vec2 pivot = {0.5, 0.0});
    /// A 9-slice sprite; `border` is left, bottom, right, top in pixels.
    void AddSliced(const std::string& name, const Image& image, std::array<int, 4> border);
    void AddClip(const std::string& name, Clip clip);
    /// Adds `frames` as sprites "<clip>_0", "<clip>_1", ... and the clip that plays them.
    void AddAnimation(const std::string& clip, const std::vector<Image>& frames, double fps, bool loop, Vec2 pivot,
                      std::vector<ClipEvent> events = {});

    bool HasSprite(const std::string& name) const { return sprites_.count(name) != 0; }
    const Image& SpriteImage(const std::string& name) const;
    std::vector<std::string> SpriteNames() const;
    std::vector<std::string> ClipNames() const;
    const std::map<std::string, Clip>& Clips() const { return clips_; }

    /// Packs the sprites (2 px transparent padding) and returns the atlas picture.
    Image Pack();
    std::string Json() const;

    /// Packs and writes `atlases/<name>.png` and `.json` under `root`.
    bool Save(const std::filesystem::path& root, std::string& error);

private:
    struct Sprite {
        Image image;
        Vec2 pivot;
        bool sliced = false;
        std::array<int, 4> border{};
        int x = 0;
        int y = 0;
    };

    std::string name_;
    std::map<std::string, Sprite> sprites_;
    std::vector<std::string> order_;
    std::map<std::string, Clip> clips_;
};

}  // namespace artgen
