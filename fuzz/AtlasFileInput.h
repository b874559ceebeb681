#pragma once

// The atlas and animation data's fuzz entry: arbitrary bytes read as a data file
// (with the limits every data file obeys), then taken both as an atlas's sprite and
// clip tables over a 64×64 picture and as an animator graph. An accepted atlas keeps
// every sprite inside its picture and every clip's frames and events within bounds.
// Shared by the libFuzzer target and the corpus replay in the test suite.
#include <cstddef>
#include <cstdint>
#include <string>

#include <SDL.h>

#include "engine/anim/AnimatorGraph.h"
#include "engine/assets/AssetLibrary.h"
#include "engine/assets/Atlas.h"
#include "engine/assets/Image.h"
#include "engine/scene/JsonFile.h"

namespace game::fuzz {

inline constexpr const char* kFuzzedAtlasFile = "fuzz/atlases/fuzzed.json";

inline int AtlasFileInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const engine::JsonFile::Result file = engine::JsonFile::Parse(text, kFuzzedAtlasFile);
    if (!file.Ok()) return 0;
    const nlohmann::json& j = *file.json;

    std::string error;
    engine::AnimatorGraph::Parse(j, "fuzzed", error);

    constexpr int kSide = 64;
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, kSide, kSide, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!surface) return 0;
    // A picture with a transparent half, so the visible-pixel scan has edges to find.
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x)
            static_cast<Uint32*>(surface->pixels)[y * surface->pitch / 4 + x] = x < kSide / 2 ? 0xFF8040C0u : 0u;
    const engine::Image image("fuzzed.png", "fuzz/atlases/fuzzed.png", surface);
    engine::Atlas atlas("fuzzed", &image, 32.0f);
    if (!j.is_object() || !engine::AssetLibrary::ReadAtlasTables(j, atlas).empty()) return 0;
    if (j.contains("sprites") && j["sprites"].is_object())
        for (auto it = j["sprites"].begin(); it != j["sprites"].end(); ++it) {
            const engine::Sprite* s = atlas.FindSprite(it.key());
            if (!s) __builtin_trap();
            if (s->x < 0 || s->y < 0 || s->w <= 0 || s->h <= 0 || s->x + s->w > kSide || s->y + s->h > kSide)
                __builtin_trap();
        }
    if (j.contains("clips") && j["clips"].is_object())
        for (auto it = j["clips"].begin(); it != j["clips"].end(); ++it) {
            const engine::Clip* c = atlas.FindClip(it.key());
            if (!c || c->frames.empty() || c->frames.size() > engine::AssetLibrary::kMaxClipFrames) __builtin_trap();
            for (const auto& e : c->events)
                if (e.frame < 0 || e.frame >= static_cast<int>(c->frames.size())) __builtin_trap();
        }
    return 0;
}

}  // namespace game::fuzz
