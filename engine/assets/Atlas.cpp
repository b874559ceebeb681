/*
 * Holds an atlas's sprites and clips in name-keyed maps and derives sizes, durations and full
 * names from them. Adding an entry stores a back pointer to the atlas, so the atlas must stay at
 * the same address while its entries are in use.
 */
#include "engine/assets/Atlas.h"

namespace engine {

glm::vec2 Sprite::WorldSize() const {
    float ppu = atlas ? atlas->PixelsPerUnit() : 32.0f;
    // A 64 by 32 pixel sprite at 32 pixels per unit measures 2 by 1 world units.
    return {static_cast<float>(w) / ppu, static_cast<float>(h) / ppu};
}

std::string Sprite::FullName() const { return (atlas ? atlas->Name() + "/" : std::string()) + name; }

// Six frames at 12 fps last 0.5 seconds; a zero or negative rate gives 0 instead of dividing.
float Clip::Length() const { return fps > 0.0f ? static_cast<float>(frames.size()) / fps : 0.0f; }

std::string Clip::FullName() const { return (atlas ? atlas->Name() + "/" : std::string()) + name; }

Atlas::Atlas(std::string name, const Image* image, float pixelsPerUnit)
    : name_(std::move(name)), image_(image), pixelsPerUnit_(pixelsPerUnit) {}

const Sprite* Atlas::FindSprite(std::string_view name) const {
    auto it = sprites_.find(name);
    return it == sprites_.end() ? nullptr : &it->second;
}

const Clip* Atlas::FindClip(std::string_view name) const {
    auto it = clips_.find(name);
    return it == clips_.end() ? nullptr : &it->second;
}

Sprite& Atlas::AddSprite(Sprite sprite) {
    sprite.atlas = this;
    // The key is copied out because the sprite itself is moved in the same call. A repeated name
    // overwrites the stored sprite in place, so pointers to it remain valid.
    std::string key = sprite.name;
    return sprites_.insert_or_assign(std::move(key), std::move(sprite)).first->second;
}

Clip& Atlas::AddClip(Clip clip) {
    clip.atlas = this;
    std::string key = clip.name;
    return clips_.insert_or_assign(std::move(key), std::move(clip)).first->second;
}

}  // namespace engine
