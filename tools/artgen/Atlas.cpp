/*
 * Collects named sprites and clips, arranges the sprites on one picture and describes the result
 * as JSON. Names and frame references are checked as they are added, so packing and writing can
 * rely on them. Packing stores each sprite's position in the atlas, and the JSON reads it from
 * there, so Save packs before it writes either file.
 */
#include "Atlas.h"

#include "JsonWriter.h"
#include "PngFile.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace artgen {

namespace {

constexpr int kPadding = 2;

}  // namespace

// Both checks come before any change, so a rejected sprite leaves the atlas as it was. The map and
// the order list are filled together and must keep holding the same names.
void Atlas::AddSprite(const std::string& name, const Image& image, Vec2 pivot) {
    if (sprites_.count(name) != 0) {
        throw std::runtime_error("atlas " + name_ + ": sprite \"" + name + "\" added twice");
    }
    if (image.Width() == 0 || image.Height() == 0) {
        throw std::runtime_error("atlas " + name_ + ": sprite \"" + name + "\" is empty");
    }
    sprites_[name] = Sprite{image, pivot};
    order_.push_back(name);
}

void Atlas::AddSliced(const std::string& name, const Image& image, std::array<int, 4> border) {
    AddSprite(name, image, {0.5, 0.5});
    // The entry surely exists here, since AddSprite has either stored it or thrown. Without that
    // call first, the index would silently create an empty sprite.
    Sprite& s = sprites_[name];
    s.sliced = true;
    s.border = border;
}

// The sprites must be added before the clip that uses them. A frame may appear several times in
// one clip, as only its existence is checked. Events count from 0, so a clip of 4 frames accepts 0
// to 3.
void Atlas::AddClip(const std::string& name, Clip clip) {
    if (clips_.count(name) != 0) {
        throw std::runtime_error("atlas " + name_ + ": clip \"" + name + "\" added twice");
    }
    if (clip.frames.empty()) {
        throw std::runtime_error("atlas " + name_ + ": clip \"" + name + "\" has no frames");
    }
    for (const std::string& f : clip.frames) {
        if (sprites_.count(f) == 0) {
            throw std::runtime_error("atlas " + name_ + ": clip \"" + name + "\" uses unknown sprite \"" + f + "\"");
        }
    }
    for (const ClipEvent& e : clip.events) {
        if (e.frame < 0 || e.frame >= static_cast<int>(clip.frames.size())) {
            throw std::runtime_error("atlas " + name_ + ": clip \"" + name + "\" has event \"" + e.name +
                                     "\" outside its frames");
        }
    }
    clips_[name] = std::move(clip);
}

// Sprites go in first because AddClip refuses unknown frames. An empty frame list passes the loop
// and is then refused there. If the clip is refused, the sprites already added stay in the atlas.
void Atlas::AddAnimation(const std::string& clip, const std::vector<Image>& frames, double fps, bool loop,
                         Vec2 pivot, std::vector<ClipEvent> events) {
    Clip c;
    c.fps = fps;
    c.loop = loop;
    c.events = std::move(events);
    for (std::size_t i = 0; i < frames.size(); ++i) {
        const std::string name = clip + "_" + std::to_string(i);
        AddSprite(name, frames[i], pivot);
        c.frames.push_back(name);
    }
    AddClip(clip, std::move(c));
}

const Image& Atlas::SpriteImage(const std::string& name) const {
    const auto it = sprites_.find(name);
    if (it == sprites_.end()) {
        throw std::runtime_error("atlas " + name_ + ": no sprite \"" + name + "\"");
    }
    return it->second.image;
}

// The names come out in the map's text order, not in the order of adding, so "run_10" stands
// before "run_2".
std::vector<std::string> Atlas::SpriteNames() const {
    std::vector<std::string> names;
    for (const auto& [n, s] : sprites_) {
        names.push_back(n);
    }
    return names;
}

std::vector<std::string> Atlas::ClipNames() const {
    std::vector<std::string> names;
    for (const auto& [n, c] : clips_) {
        names.push_back(n);
    }
    return names;
}

Image Atlas::Pack() {
    // Tallest first, then widest, then by name: a stable shelf packing.
    std::vector<std::string> names = order_;
    // Names are unique, so comparing them last leaves no ties and the layout does not depend on
    // the order in which sprites were added.
    std::sort(names.begin(), names.end(), [&](const std::string& a, const std::string& b) {
        const Image& ia = sprites_[a].image;
        const Image& ib = sprites_[b].image;
        if (ia.Height() != ib.Height()) return ia.Height() > ib.Height();
        if (ia.Width() != ib.Width()) return ia.Width() > ib.Width();
        return a < b;
    });
    long long area = 0;
    int widest = 0;
    for (const std::string& n : names) {
        const Image& im = sprites_[n].image;
        area += static_cast<long long>(im.Width() + kPadding) * (im.Height() + kPadding);
        widest = std::max(widest, im.Width() + 2 * kPadding);
    }
    int width = 128;
    // Doubles the width until the widest sprite fits and a square of that width holds the padded
    // area plus a quarter for waste. An area of 20000 asks for 25000: 128 x 128 = 16384 is too
    // small, so the width becomes 256.
    while (width < widest || static_cast<long long>(width) * width < area * 5 / 4) {
        width *= 2;
    }
    int x = kPadding, y = kPadding, shelf = 0;
    for (const std::string& n : names) {
        Sprite& s = sprites_[n];
        // Starts a new shelf when the sprite and its right padding would pass the edge. At width
        // 128, sprites 60 wide go to x = 2 and 64; the third would end at 188 and wraps.
        if (x + s.image.Width() + kPadding > width) {
            x = kPadding;
            y += shelf + kPadding;
            shelf = 0;
        }
        s.x = x;
        s.y = y;
        x += s.image.Width() + kPadding;
        shelf = std::max(shelf, s.image.Height());
    }
    int height = y + shelf + kPadding;
    // Rounds the height up to a multiple of 8, so 45 becomes 48. An atlas without sprites still
    // gets a picture 8 pixels high.
    height = (height + 7) / 8 * 8;
    Image out(width, height);
    for (const std::string& n : names) {
        const Sprite& s = sprites_[n];
        out.Copy(s.image, s.x, s.y);
    }
    return out;
}

std::string Atlas::Json() const {
    JsonWriter w;
    w.BeginObject();
    w.Key("format");
    w.Int(1);
    w.Key("image");
    w.String(name_ + ".png");
    w.Key("pixelsPerUnit");
    w.Int(32);
    w.Key("sprites");
    w.BeginObject();
    for (const auto& [name, s] : sprites_) {
        w.Key(name);
        w.BeginObject();
        w.Key("rect");
        // The position is the one Pack stored; before packing it is 0, 0 for each sprite.
        w.InlineNumbers({double(s.x), double(s.y), double(s.image.Width()), double(s.image.Height())});
        w.Key("pivot");
        w.InlineNumbers({s.pivot.x, s.pivot.y});
        if (s.sliced) {
            w.Key("border");
            w.InlineNumbers({double(s.border[0]), double(s.border[1]), double(s.border[2]), double(s.border[3])});
        }
        w.EndObject();
    }
    w.EndObject();
    w.Key("clips");
    w.BeginObject();
    for (const auto& [name, c] : clips_) {
        w.Key(name);
        w.BeginObject();
        w.Key("frames");
        w.InlineStrings(c.frames);
        w.Key("fps");
        w.Number(c.fps);
        w.Key("loop");
        w.Bool(c.loop);
        if (!c.events.empty()) {
            w.Key("events");
            w.BeginArray();
            for (const ClipEvent& e : c.events) {
                w.BeginObject();
                w.Key("frame");
                w.Int(e.frame);
                w.Key("name");
                w.String(e.name);
                w.EndObject();
            }
            w.EndArray();
        }
        w.EndObject();
    }
    w.EndObject();
    w.EndObject();
    return w.Text();
}

bool Atlas::Save(const std::filesystem::path& root, std::string& error) {
    // Must come first, as Json below reads the positions it sets. A failed picture also keeps the
    // JSON from being written, because && stops there.
    const Image picture = Pack();
    return SavePng(picture, root / "atlases" / (name_ + ".png"), error) &&
           SaveText(Json(), root / "atlases" / (name_ + ".json"), error);
}

}  // namespace artgen
