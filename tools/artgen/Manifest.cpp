/*
 * Builds the JSON index of the generated assets in one pass over the atlases, the backgrounds and
 * the sound catalogue's names. The writer emits text in call order, so the order of the calls here
 * is the order in the file, and each Begin needs its End. File paths are put together from names
 * alone; nothing here looks at the disk.
 */
#include "Manifest.h"

#include "JsonWriter.h"
#include "SoundCatalog.h"

namespace artgen {

std::string ManifestJson(const std::vector<const Atlas*>& atlases, const std::vector<NamedImage>& backgrounds) {
    JsonWriter w;
    w.BeginObject();
    w.Key("format");
    w.Int(1);
    w.Key("pixelsPerUnit");
    w.Int(32);
    w.Key("appIcon");
    w.String("icon.png");
    w.Key("atlases");
    w.BeginObject();
    for (const Atlas* a : atlases) {
        w.Key(a->Name());
        w.BeginObject();
        w.Key("json");
        w.String("atlases/" + a->Name() + ".json");
        w.Key("image");
        w.String("atlases/" + a->Name() + ".png");
        w.Key("sprites");
        w.InlineStrings(a->SpriteNames());
        w.Key("clips");
        w.InlineStrings(a->ClipNames());
        w.EndObject();
    }
    w.EndObject();
    w.Key("backgrounds");
    w.BeginObject();
    for (const NamedImage& b : backgrounds) {
        w.Key(b.name);
        w.BeginObject();
        w.Key("image");
        w.String("backgrounds/" + b.name + ".png");
        w.Key("size");
        // The casts are needed because a braced list of doubles refuses a non-constant int as
        // narrowing.
        w.InlineNumbers({double(b.image.Width()), double(b.image.Height())});
        w.EndObject();
    }
    w.EndObject();
    w.Key("audio");
    w.BeginObject();
    w.Key("sampleRate");
    w.Int(soundgen::kSampleRate);
    w.Key("sfx");
    w.BeginObject();
    for (std::string_view name : soundgen::kEffects) {
        w.Key(name);
        w.String("audio/sfx/" + std::string(name) + ".wav");
    }
    w.EndObject();
    w.Key("music");
    w.BeginObject();
    for (std::string_view name : soundgen::kMusic) {
        w.Key(name);
        w.String("audio/music/" + std::string(name) + std::string(soundgen::kMusicExtension));
    }
    w.EndObject();
    // The two calls from here close "audio" and then the root object.
    w.EndObject();
    w.EndObject();
    return w.Text();
}

}  // namespace artgen
