#pragma once

#include <string>

#include "engine/assets/Atlas.h"
#include "engine/assets/Image.h"
#include "engine/core/TypeRegistry.h"

namespace engine {

/// A field naming a sprite ("atlas/sprite" or a unique bare name). `name` is what
/// the data said; `sprite` the resolved sprite or null (no sprite).
struct SpriteRef {
    std::string name;
    const Sprite* sprite = nullptr;
    explicit operator bool() const { return sprite != nullptr; }
    bool operator==(const SpriteRef& o) const { return sprite == o.sprite; }
};

/// A field naming an atlas clip ("atlas/clip").
struct ClipRef {
    std::string name;
    const Clip* clip = nullptr;
    explicit operator bool() const { return clip != nullptr; }
    bool operator==(const ClipRef& o) const { return clip == o.clip; }
};

/// A field naming an atlas ("hero_frost"); a skin asset is such an atlas.
struct AtlasRef {
    std::string name;
    const Atlas* atlas = nullptr;
    explicit operator bool() const { return atlas != nullptr; }
    bool operator==(const AtlasRef& o) const { return atlas == o.atlas; }
};

/// A field naming an image file relative to the asset roots ("backgrounds/x.png").
struct ImageRef {
    std::string name;
    const Image* image = nullptr;
    explicit operator bool() const { return image != nullptr; }
    bool operator==(const ImageRef& o) const { return image == o.image; }
};

// Each codec reads a name (null or "" = none) and resolves it through
// FieldReader::Assets(); with no asset library or an unknown name it returns the reason.
// Art names the atlas of an "atlas/..." name; a bare sprite name names none, as its
// atlas is known only once loaded atlases are searched.
template <>
struct FieldCodec<SpriteRef> {
    static constexpr const char* name = "sprite name (\"atlas/sprite\")";
    static std::string Read(const Json& j, SpriteRef& out, FieldReader& r);
    static Json Write(const SpriteRef& v);
    static void Art(const Json& j, ArtNames& out);
};
template <>
struct FieldCodec<ClipRef> {
    static constexpr const char* name = "clip name (\"atlas/clip\")";
    static std::string Read(const Json& j, ClipRef& out, FieldReader& r);
    static Json Write(const ClipRef& v);
    static void Art(const Json& j, ArtNames& out);
};
template <>
struct FieldCodec<AtlasRef> {
    static constexpr const char* name = "atlas name";
    static std::string Read(const Json& j, AtlasRef& out, FieldReader& r);
    static Json Write(const AtlasRef& v);
    static void Art(const Json& j, ArtNames& out);
};
template <>
struct FieldCodec<ImageRef> {
    static constexpr const char* name = "image path";
    static std::string Read(const Json& j, ImageRef& out, FieldReader& r);
    static Json Write(const ImageRef& v);
    static void Art(const Json& j, ArtNames& out);
};

}  // namespace engine
