/*
 * Converts asset fields between JSON names and resolved pointers. Each Read goes through
 * ReadNamed, which checks the JSON and then calls the codec's own lookup on the AssetLibrary.
 * Write turns the reference back into a name, and Art collects the names from the raw JSON without
 * resolving them.
 */
#include "engine/assets/AssetRefs.h"

#include "engine/assets/AssetLibrary.h"

namespace engine {

namespace {

// Common shape of the asset codecs: null or "" is "none"; otherwise a name that the
// asset library must resolve.
template <class Handle, class Lookup>
std::string ReadNamed(const Json& j, Handle& out, FieldReader& r, const char* typeName, const char* what, Lookup lookup) {
    // Clears the old value first, so neither an empty name nor an error leaves a stale pointer
    // behind.
    out = Handle{};
    if (j.is_null() || (j.is_string() && j.get<std::string>().empty())) return {};
    if (!j.is_string()) return detail::TypeError(typeName, j);
    // Stored before the lookup, so a name that fails to resolve is still there for Write to save.
    out.name = j.get<std::string>();
    AssetLibrary* assets = r.Assets();
    if (!assets) return std::string("no asset library to look up ") + what + " \"" + out.name + "\"";
    std::string error;
    // The loader reports a failure with the file and field that asked, once.
    AssetLibrary::QuietScope quiet(*assets);
    // The getter's own reason wins; if it gave none, the message is built here, such as: sprite
    // "hero/idle" not found.
    if (!lookup(*assets, out, error)) return error.empty() ? std::string(what) + " \"" + out.name + "\" not found" : error;
    return {};
}

// An empty name becomes null, which ReadNamed reads back as none.
Json WriteName(const std::string& name) { return name.empty() ? Json(nullptr) : Json(name); }

void AtlasOfQualified(const Json& j, ArtNames& out) {
    if (j.is_string()) out.AddAtlasOf(j.get<std::string>());
}

}  // namespace

std::string FieldCodec<SpriteRef>::Read(const Json& j, SpriteRef& out, FieldReader& r) {
    return ReadNamed(j, out, r, name, "sprite", [](AssetLibrary& a, SpriteRef& o, std::string& e) {
        o.sprite = a.GetSprite(o.name, &e);
        // A bare "idle" found in atlas "hero" becomes "hero/idle", so the stored name no longer
        // depends on being unique.
        if (o.sprite) o.name = o.sprite->FullName();
        return o.sprite != nullptr;
    });
}
// The resolved sprite takes precedence over `name`, which is the fallback when the pointer is
// null.
Json FieldCodec<SpriteRef>::Write(const SpriteRef& v) { return WriteName(v.sprite ? v.sprite->FullName() : v.name); }
void FieldCodec<SpriteRef>::Art(const Json& j, ArtNames& out) { AtlasOfQualified(j, out); }

std::string FieldCodec<ClipRef>::Read(const Json& j, ClipRef& out, FieldReader& r) {
    return ReadNamed(j, out, r, name, "clip", [](AssetLibrary& a, ClipRef& o, std::string& e) {
        o.clip = a.GetClip(o.name, &e);
        return o.clip != nullptr;
    });
}
// Uses `name` alone: a ClipRef given a `clip` but no name is written as null.
Json FieldCodec<ClipRef>::Write(const ClipRef& v) { return WriteName(v.name); }
void FieldCodec<ClipRef>::Art(const Json& j, ArtNames& out) { AtlasOfQualified(j, out); }

std::string FieldCodec<AtlasRef>::Read(const Json& j, AtlasRef& out, FieldReader& r) {
    return ReadNamed(j, out, r, name, "atlas", [](AssetLibrary& a, AtlasRef& o, std::string& e) {
        o.atlas = a.GetAtlas(o.name, &e);
        return o.atlas != nullptr;
    });
}
Json FieldCodec<AtlasRef>::Write(const AtlasRef& v) { return WriteName(v.name); }
void FieldCodec<AtlasRef>::Art(const Json& j, ArtNames& out) {
    // The whole string is the atlas name here, with no "atlas/" prefix to split off.
    if (j.is_string()) out.AddAtlas(j.get<std::string>());
}

std::string FieldCodec<ImageRef>::Read(const Json& j, ImageRef& out, FieldReader& r) {
    return ReadNamed(j, out, r, name, "image", [](AssetLibrary& a, ImageRef& o, std::string& e) {
        o.image = a.GetImage(o.name, &e);
        return o.image != nullptr;
    });
}
Json FieldCodec<ImageRef>::Write(const ImageRef& v) { return WriteName(v.name); }
void FieldCodec<ImageRef>::Art(const Json& j, ArtNames& out) {
    if (j.is_string()) out.AddImage(j.get<std::string>());
}

}  // namespace engine
