/*
 * Finds, reads, checks and caches pictures, atlases, clips and animator graphs under an ordered
 * list of folders, and makes SDL textures from the pictures for each renderer. A sprite or clip
 * request leads to its atlas, the atlas to its JSON and then to its picture. Failures are cached
 * too, in one map whose keys start with the kind ("image:", "atlas:", "graph:"), so a bad file is
 * not read again until SetRoots clears them. ReadAhead can start the reading and decoding on
 * workers beforehand; GetAtlas and Decode take those results when they match and otherwise do the
 * work themselves.
 */
#include "engine/assets/AssetLibrary.h"

#include <algorithm>
#include <system_error>

#include <SDL.h>
#include <SDL_image.h>
#include <nlohmann/json.hpp>

#include "engine/anim/AnimatorGraph.h"
#include "engine/assets/ArtReadAhead.h"
#include "engine/assets/ImageHeader.h"
#include "engine/core/Log.h"
#include "engine/scene/JsonFile.h"
#include "engine/store/RegularFile.h"

namespace engine {

namespace {

using Json = nlohmann::json;

// True for exactly `n` whole numbers. JSON keeps 1 and 1.0 apart, so [0, 0, 16, 16.0] is refused
// as a rect.
bool IsIntArray(const Json& j, std::size_t n) {
    if (!j.is_array() || j.size() != n) return false;
    for (const auto& e : j)
        if (!e.is_number_integer()) return false;
    return true;
}

// Like IsIntArray, but fractions pass too: a pivot may be [0, 0.5].
bool IsNumberArray(const Json& j, std::size_t n) {
    if (!j.is_array() || j.size() != n) return false;
    for (const auto& e : j)
        if (!e.is_number()) return false;
    return true;
}

// Leaves `out` untouched on failure, when `error` holds the reader's reason.
bool ReadJsonFile(const std::filesystem::path& path, Json& out, std::string& error) {
    JsonFile::Result file = JsonFile::Read(path);
    if (!file.Ok()) {
        error = file.error;
        return false;
    }
    out = *file.json;
    return true;
}

// SDL_image sets up its PNG decoder on first use without a lock: done here, on the
// main thread, before any worker decodes. SDL also keeps one record per pixel format,
// made by the first surface of that format and freed with the last; holding the two
// that decoding uses (a PNG's RGBA and the pictures' ARGB) spares every decode
// making and freeing them on whichever thread it runs.
void PreparePngDecoder() {
    // A function static runs its initialiser once, however often ReadAhead calls this. The two
    // formats are never given back, which keeps their reference counts above zero for the rest of
    // the process.
    static const bool prepared = [] {
        IMG_Init(IMG_INIT_PNG);
        SDL_AllocFormat(SDL_PIXELFORMAT_ABGR8888);
        SDL_AllocFormat(SDL_PIXELFORMAT_ARGB8888);
        return true;
    }();
    (void)prepared;
}

// Callers that do not want the reason pass null, so the text goes through here rather than being
// assigned directly.
void SetError(std::string* out, const std::string& text) {
    if (out) *out = text;
}

// The bounding rect of the pixels of `s` that are not fully transparent.
glm::ivec4 VisibleRect(const Image& image, const Sprite& s) {
    // The surface must be 32-bit ARGB, which DecodePicture converts to: the scan reads whole
    // pixels and takes alpha from the top 8 bits.
    const SDL_Surface* surface = image.Surface();
    // The box starts inside out, so the first visible pixel sets all four sides. With x = 10 and w
    // = 4 it starts at x0 = 14, x1 = 9; visible columns 11 and 12 make it 11 and 12, a width of 12
    // - 11 + 1 = 2.
    int x0 = s.x + s.w, y0 = s.y + s.h, x1 = s.x - 1, y1 = s.y - 1;
    for (int y = s.y; y < s.y + s.h; ++y) {
        // Pitch is in bytes and may be more than width × 4, so the row is found on a byte pointer
        // before the cast to pixels.
        const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(surface->pixels) +
                                                          static_cast<std::ptrdiff_t>(y) * surface->pitch);
        for (int x = s.x; x < s.x + s.w; ++x)
            if ((row[x] >> 24) != 0) {
                x0 = std::min(x0, x);
                x1 = std::max(x1, x);
                y0 = std::min(y0, y);
                y1 = std::max(y1, y);
            }
    }
    // Still inside out means no pixel was visible: the result is an empty rect at the sprite's
    // corner.
    if (x1 < x0) return {s.x, s.y, 0, 0};
    return {x0, y0, x1 - x0 + 1, y1 - y0 + 1};
}

// Reads the sprites table into `atlas`; returns the reason of the first fault.
std::string ReadSprites(const Json& sprites, Atlas& atlas, const Image& image) {
    // Sprites read before a fault stay in `atlas`, so the caller must discard the atlas when a
    // reason comes back; GetAtlas does.
    const int imageW = image.Width(), imageH = image.Height();
    if (!sprites.is_object()) return "\"sprites\" must be an object";
    if (sprites.size() > AssetLibrary::kMaxSprites)
        return "more than " + std::to_string(AssetLibrary::kMaxSprites) + " sprites";
    // Sprites may overlap, but finding their visible pixels must stay within a few
    // passes over the picture.
    const std::uint64_t maxScanned = AssetLibrary::kMaxSpriteCover * static_cast<std::uint64_t>(imageW) * imageH;
    std::uint64_t scanned = 0;
    for (auto it = sprites.begin(); it != sprites.end(); ++it) {
        const std::string where = "sprite \"" + it.key() + "\": ";
        const Json& s = it.value();
        if (!s.is_object()) return where + "must be an object";
        if (!s.contains("rect") || !IsIntArray(s["rect"], 4)) return where + "\"rect\" must be [x, y, w, h] in pixels";
        Sprite sprite;
        sprite.name = it.key();
        sprite.x = s["rect"][0].get<int>();
        sprite.y = s["rect"][1].get<int>();
        sprite.w = s["rect"][2].get<int>();
        sprite.h = s["rect"][3].get<int>();
        if (sprite.w <= 0 || sprite.h <= 0 || sprite.x < 0 || sprite.y < 0 || sprite.x + sprite.w > imageW ||
            sprite.y + sprite.h > imageH)
            return where + "rect lies outside the " + std::to_string(imageW) + "x" + std::to_string(imageH) +
                   " image or is empty";
        // Added up before VisibleRect runs, so a table over the limit is refused without scanning
        // the sprite that broke it. For a 100x50 picture the limit is kMaxSpriteCover × 5000
        // pixels, counting overlaps each time.
        scanned += static_cast<std::uint64_t>(sprite.w) * static_cast<std::uint64_t>(sprite.h);
        if (scanned > maxScanned)
            return where + "the sprites together cover the picture more than " +
                   std::to_string(AssetLibrary::kMaxSpriteCover) + " times";
        if (s.contains("pivot")) {
            if (!IsNumberArray(s["pivot"], 2)) return where + "\"pivot\" must be [px, py]";
            sprite.pivot = {s["pivot"][0].get<float>(), s["pivot"][1].get<float>()};
        }
        if (s.contains("border")) {
            if (!IsIntArray(s["border"], 4)) return where + "\"border\" must be [left, bottom, right, top]";
            sprite.border = {s["border"][0].get<int>(), s["border"][1].get<int>(), s["border"][2].get<int>(),
                             s["border"][3].get<int>()};
            // Opposite borders may meet but not cross: on a sprite 16 wide, left 8 and right 8
            // pass, while left 8 and right 9 are refused. Left and right (x, z) are held against
            // the width, bottom and top (y, w) against the height.
            if (sprite.border.x < 0 || sprite.border.y < 0 || sprite.border.z < 0 || sprite.border.w < 0 ||
                sprite.border.x + sprite.border.z > sprite.w || sprite.border.y + sprite.border.w > sprite.h)
                return where + "border is negative or wider than the sprite";
        }
        sprite.visible = VisibleRect(image, sprite);
        atlas.AddSprite(std::move(sprite));
    }
    return {};
}

// Needs the atlas's sprites in place already, as frames are looked up there by name. Like
// ReadSprites it stops at the first fault, leaving the earlier clips in `atlas`.
std::string ReadClips(const Json& clips, Atlas& atlas) {
    if (!clips.is_object()) return "\"clips\" must be an object";
    if (clips.size() > AssetLibrary::kMaxSprites) return "more than " + std::to_string(AssetLibrary::kMaxSprites) + " clips";
    for (auto it = clips.begin(); it != clips.end(); ++it) {
        const std::string where = "clip \"" + it.key() + "\": ";
        const Json& c = it.value();
        if (!c.is_object()) return where + "must be an object";
        if (!c.contains("frames") || !c["frames"].is_array() || c["frames"].empty())
            return where + "\"frames\" must be a non-empty list of sprite names";
        if (c["frames"].size() > AssetLibrary::kMaxClipFrames)
            return where + "more than " + std::to_string(AssetLibrary::kMaxClipFrames) + " frames";
        Clip clip;
        clip.name = it.key();
        // A clip keeps pointers to the atlas's own sprites, not copies. The same name may come up
        // more than once, which repeats that frame.
        for (const auto& f : c["frames"]) {
            if (!f.is_string()) return where + "frame names must be texts";
            const Sprite* s = atlas.FindSprite(f.get<std::string>());
            if (!s) return where + "frame \"" + f.get<std::string>() + "\" is not a sprite of the atlas";
            clip.frames.push_back(s);
        }
        if (c.contains("fps")) {
            if (!c["fps"].is_number() || c["fps"].get<float>() <= 0.0f) return where + "\"fps\" must be above 0";
            clip.fps = c["fps"].get<float>();
        }
        if (c.contains("loop")) {
            if (!c["loop"].is_boolean()) return where + "\"loop\" must be true or false";
            clip.loop = c["loop"].get<bool>();
        }
        if (c.contains("events")) {
            if (!c["events"].is_array()) return where + "\"events\" must be a list";
            if (c["events"].size() > AssetLibrary::kMaxClipFrames)
                return where + "more than " + std::to_string(AssetLibrary::kMaxClipFrames) + " events";
            for (const auto& e : c["events"]) {
                if (!e.is_object() || !e.contains("frame") || !e["frame"].is_number_integer() || !e.contains("name") ||
                    !e["name"].is_string())
                    return where + "each event needs an integer \"frame\" and a \"name\"";
                int frame = e["frame"].get<int>();
                // Event frames count from 0 within this clip's list, not the atlas: a clip of 4
                // frames takes events on 0 to 3.
                if (frame < 0 || frame >= static_cast<int>(clip.frames.size()))
                    return where + "event frame " + std::to_string(frame) + " is outside the clip";
                clip.events.push_back({frame, e["name"].get<std::string>()});
            }
        }
        atlas.AddClip(std::move(clip));
    }
    return {};
}

// Splits "atlas/item" at the first slash.
bool SplitQualified(std::string_view name, std::string_view& atlas, std::string_view& item) {
    // "hero/run" gives "hero" and "run", and "a/b/c" gives "a" and "b/c". Both parts are views
    // into `name`, so they last no longer than its text. An empty atlas part, as in "/run", passes
    // here and is refused by GetAtlas.
    auto slash = name.find('/');
    if (slash == std::string_view::npos) return false;
    atlas = name.substr(0, slash);
    item = name.substr(slash + 1);
    return true;
}

}  // namespace

// The order decides: FindIn takes the first match, so a generated asset hides a source asset with
// the same relative path.
std::vector<std::filesystem::path> AssetLibrary::DefaultRoots() {
    return {std::filesystem::path(EMBERLEAP_GENERATED_ASSETS), std::filesystem::path(EMBERLEAP_SOURCE_ASSETS)};
}

// Touches no files; everything is read on first request. `log` may be null, and otherwise must
// outlive the library, which keeps the bare pointer.
AssetLibrary::AssetLibrary(std::vector<std::filesystem::path> roots, Log* log) : roots_(std::move(roots)), log_(log) {}

// Textures belong to their SDL_Renderer, which frees them when it goes; owners of
// renderers call ReleaseTextures first, so nothing is destroyed here.
AssetLibrary::~AssetLibrary() = default;

// Reading ahead ends first, because its jobs hold paths found under the old folders. Failures are
// forgotten since the new folders may have the missing file, and bare sprite names may scan again.
// Images, atlases and graphs already loaded stay cached, so pointers handed out remain good.
void AssetLibrary::SetRoots(std::vector<std::filesystem::path> roots) {
    EndReadAhead();
    roots_ = std::move(roots);
    failures_.clear();
    scannedAtlases_ = false;
}

std::optional<std::filesystem::path> AssetLibrary::Find(const std::filesystem::path& relativePath) const {
    return FindIn(roots_, relativePath);
}

std::optional<std::filesystem::path> AssetLibrary::FindIn(const std::vector<std::filesystem::path>& roots,
                                                          const std::filesystem::path& relativePath) {
    // Joining an absolute path to a root would replace the root altogether, so such a path is
    // refused before the search.
    if (relativePath.empty() || relativePath.is_absolute()) return std::nullopt;
    for (const auto& root : roots) {
        // With an error code the check does not throw: a folder that is missing or unreadable
        // counts as no match and the next root is tried.
        std::error_code ec;
        std::filesystem::path p = root / relativePath;
        if (std::filesystem::is_regular_file(p, ec)) return p;
    }
    return std::nullopt;
}

// Silence affects the log alone. The callers cache the failure either way, so one first met while
// `quiet_` is set is not logged when asked for again later.
void AssetLibrary::Report(const std::string& message) {
    if (log_ && quiet_ == 0) log_->Error(message);
}

// Runs on the workers as well as the main thread, so it uses no library state and returns its
// reason instead of logging it. The caller owns the surface returned; null comes with a reason.
SDL_Surface* AssetLibrary::DecodePicture(const std::filesystem::path& file, std::string& reason) {
    const std::string shown = "image " + Log::Escape(file.string()) + ": ";
    RegularFile::Content content = RegularFile::Read(file, ImageHeader::kMaxFileBytes);
    if (!content.Ok()) {
        reason = shown + content.problem;
        return nullptr;
    }
    ImageHeader header;
    // The header is checked before SDL_image is given any bytes, so a refused picture costs no
    // decoding.
    if (std::string why = ImageHeader::Check(*content.bytes, header); !why.empty()) {
        reason = shown + why;
        return nullptr;
    }
    // SDL reads straight from `content` without copying, so the bytes must outlive the load. The 1
    // passed to IMG_LoadTyped_RW makes it close `source` even when it fails.
    SDL_RWops* source = SDL_RWFromConstMem(content.bytes->data(), static_cast<int>(content.bytes->size()));
    SDL_Surface* loaded = source ? IMG_LoadTyped_RW(source, 1, "PNG") : nullptr;
    if (!loaded) {
        reason = shown + IMG_GetError();
        return nullptr;
    }
    // All pictures end up in one pixel format, the one VisibleRect reads. The first surface is
    // freed whether or not the conversion worked.
    SDL_Surface* converted = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    if (!converted) reason = shown + SDL_GetError();
    return converted;
}

// ReadAhead and GetAtlas both build the picture's key here; if they differed, the picture read
// ahead would not be found and would be decoded twice. "hero.png" becomes "atlases/hero.png", with
// forward slashes on every platform. An empty result means the name is refused, as is any name
// containing "..".
std::string AssetLibrary::AtlasPictureKey(const std::string& image) {
    if (image.empty() || std::filesystem::path(image).is_absolute() || image.find("..") != std::string::npos) return {};
    return (std::filesystem::path("atlases") / image).generic_string();
}

void AssetLibrary::ReadAhead(const ArtNames& names) {
    if (names.entries.empty()) return;
    PreparePngDecoder();
    if (!readAhead_) readAhead_ = std::make_unique<ArtReadAhead>(ArtReadAhead::DefaultWorkers(), &DecodePicture);
    // Told before any job is queued: an atlas job may name a picture that is already loaded or
    // already failed, and the worker must not decode it again. The 6 is the length of "image:", so
    // "image:ui/a.png" gives "ui/a.png".
    for (const auto& [key, image] : images_) readAhead_->Keep(key);
    for (const auto& [key, reason] : failures_)
        if (key.rfind("image:", 0) == 0) readAhead_->Keep(key.substr(6));
    // Called on worker threads, so it holds its own copy of the roots and uses only static
    // functions. It returns nothing for a bad atlas and reports nothing: GetAtlas meets the same
    // fault later and reports it.
    auto pictureOf = [roots = roots_](const Json& atlas) -> std::optional<std::pair<std::string, std::filesystem::path>> {
        auto image = atlas.is_object() ? atlas.find("image") : atlas.end();
        if (image == atlas.end() || !image->is_string()) return std::nullopt;
        std::string key = AtlasPictureKey(image->get<std::string>());
        if (key.empty()) return std::nullopt;
        auto file = FindIn(roots, key);
        if (!file) return std::nullopt;
        return std::make_pair(std::move(key), std::move(*file));
    };
    for (const ArtNames::Entry& e : names.entries) {
        if (e.atlas) {
            // Skips atlases already loaded or failed, and names GetAtlas would refuse. Files that
            // are not found are passed over quietly too; whoever asks for them gets the error.
            if (atlases_.count(e.name) || failures_.count("atlas:" + e.name) || e.name.find('/') != std::string::npos ||
                e.name.find("..") != std::string::npos)
                continue;
            if (auto file = Find(std::filesystem::path("atlases") / (e.name + ".json")))
                readAhead_->AddAtlas(e.name, *file, pictureOf);
        } else if (auto file = Find(e.name)) {
            readAhead_->AddPicture(e.name, *file);
        }
    }
}

void AssetLibrary::EndReadAhead() {
    // The reader itself is kept, and with it its count of decoded pictures, which PicturesDecoded
    // still adds in.
    if (readAhead_) readAhead_->Drop();
}

// Counts attempts, so pictures whose decoding failed are included, as are those read ahead that
// nobody took.
std::size_t AssetLibrary::PicturesDecoded() const {
    return decodedHere_ + (readAhead_ ? readAhead_->Decoded() : 0);
}

SDL_Surface* AssetLibrary::Decode(const std::string& key, const std::filesystem::path& file, std::string& reason) {
    // A picture taken with a null surface is a finished failure: its reason is passed on and the
    // file is not tried again. Only when nothing usable was read ahead is the picture decoded
    // here.
    if (readAhead_ && readAhead_->Active())
        if (std::optional<ArtReadAhead::Picture> ahead = readAhead_->TakePicture(key, file)) {
            reason = std::move(ahead->reason);
            return ahead->surface;
        }
    ++decodedHere_;
    return DecodePicture(file, reason);
}

const Image* AssetLibrary::GetImage(std::string_view relativePath, std::string* error) {
    return LoadImage(relativePath, error, true);
}

// `report` false leaves the logging to the caller, but the failure is cached all the same. A later
// GetImage for that key then returns the reason without logging it.
const Image* AssetLibrary::LoadImage(std::string_view relativePath, std::string* error, bool report) {
    if (auto it = images_.find(relativePath); it != images_.end()) return it->second.get();
    std::string key(relativePath);
    std::string failureKey = "image:" + key;
    if (auto f = failures_.find(failureKey); f != failures_.end()) {
        SetError(error, f->second);
        return nullptr;
    }
    std::string reason;
    auto path = Find(key);
    SDL_Surface* converted = nullptr;
    if (!path) {
        reason = "image \"" + key + "\" not found under the asset folders";
    } else {
        converted = Decode(key, *path, reason);
    }
    if (!converted) {
        failures_[failureKey] = reason;
        if (report) Report(reason);
        SetError(error, reason);
        return nullptr;
    }
    auto image = std::make_unique<Image>(key, *path, converted);
    const Image* out = image.get();
    images_.emplace(key, std::move(image));
    return out;
}

std::string AssetLibrary::ReadAtlasTables(const Json& j, Atlas& atlas) {
    if (!atlas.GetImage()) return "the atlas has no picture";
    // Sprites go first because clips look their frames up among them. Either table may be left
    // out.
    if (auto sprites = j.find("sprites"); sprites != j.end())
        if (std::string reason = ReadSprites(*sprites, atlas, *atlas.GetImage()); !reason.empty()) return reason;
    if (auto clips = j.find("clips"); clips != j.end())
        if (std::string reason = ReadClips(*clips, atlas); !reason.empty()) return reason;
    return {};
}

const Atlas* AssetLibrary::GetAtlas(std::string_view name, std::string* error) {
    if (auto it = atlases_.find(name); it != atlases_.end()) return it->second.get();
    std::string key(name);
    std::string failureKey = "atlas:" + key;
    if (auto f = failures_.find(failureKey); f != failures_.end()) {
        SetError(error, f->second);
        return nullptr;
    }
    // The refusals below all end here, so each is cached, logged and handed to the caller in the
    // same words.
    auto fail = [&](const std::string& reason) -> const Atlas* {
        failures_[failureKey] = reason;
        Report(reason);
        SetError(error, reason);
        return nullptr;
    };
    // A slash is refused because GetSprite and GetClip split names at the first one, so such an
    // atlas could not be reached through them.
    if (key.empty() || key.find('/') != std::string::npos || key.find("..") != std::string::npos)
        return fail("atlas name \"" + key + "\" is not a plain name");
    std::filesystem::path rel = std::filesystem::path("atlases") / (key + ".json");
    auto path = Find(rel);
    if (!path) return fail("atlas \"" + key + "\": " + rel.string() + " not found under the asset folders");
    std::optional<JsonFile::Result> ahead;
    // The path goes along with the name: a result read from another file is discarded, and the
    // JSON is then read here.
    if (readAhead_ && readAhead_->Active()) ahead = readAhead_->TakeAtlas(key, *path);
    const JsonFile::Result file = ahead ? std::move(*ahead) : JsonFile::Read(*path);
    if (!file.Ok()) return fail("atlas \"" + key + "\": " + file.error);
    const Json& j = *file.json;
    const std::string where = "atlas " + path->string() + ": ";
    if (!j.is_object()) return fail(where + "must be a JSON object");
    if (!j.contains("format") || !j["format"].is_number_integer() || j["format"].get<int>() != 1)
        return fail(where + "\"format\" must be 1");
    if (!j.contains("image") || !j["image"].is_string()) return fail(where + "\"image\" must name the PNG");
    // Without "pixelsPerUnit" an atlas has 32 pixels to the unit, so a sprite 16 pixels wide spans
    // half a unit.
    float ppu = 32.0f;
    if (j.contains("pixelsPerUnit")) {
        if (!j["pixelsPerUnit"].is_number() || j["pixelsPerUnit"].get<float>() <= 0.0f)
            return fail(where + "\"pixelsPerUnit\" must be above 0");
        ppu = j["pixelsPerUnit"].get<float>();
    }
    std::string imageRel = AtlasPictureKey(j["image"].get<std::string>());
    if (imageRel.empty()) return fail(where + "\"image\" must be a file name beside the JSON");
    std::string imageError;
    // The atlas reports the fault, as its own.
    const Image* image = LoadImage(imageRel, &imageError, false);
    if (!image) return fail(where + imageError);

    // Built aside and added to `atlases_` only once both tables are read, so a half-read atlas is
    // never found by GetSprite's search. Its picture stays cached in `images_` even if a table is
    // bad.
    auto atlas = std::make_unique<Atlas>(key, image, ppu);
    std::string reason = ReadAtlasTables(j, *atlas);
    if (!reason.empty()) return fail(where + reason);
    const Atlas* out = atlas.get();
    atlases_.emplace(key, std::move(atlas));
    return out;
}

const Sprite* AssetLibrary::GetSprite(std::string_view name, std::string* error) {
    std::string_view atlasName, spriteName;
    if (SplitQualified(name, atlasName, spriteName)) {
        std::string atlasError;
        const Atlas* atlas = GetAtlas(atlasName, &atlasError);
        if (!atlas) {
            SetError(error, atlasError);
            return nullptr;
        }
        const Sprite* s = atlas->FindSprite(spriteName);
        if (!s) SetError(error, "atlas \"" + std::string(atlasName) + "\" has no sprite \"" + std::string(spriteName) + "\"");
        return s;
    }
    const Sprite* found = nullptr;
    int matches = 0;
    // Resets both results on each run, as it may run twice. It counts every match instead of
    // stopping at the first, so that a name in two atlases is refused rather than settled by map
    // order.
    auto search = [&] {
        found = nullptr;
        matches = 0;
        for (const auto& [atlasKey, atlas] : atlases_)
            if (const Sprite* s = atlas->FindSprite(name)) {
                found = s;
                ++matches;
            }
    };
    search();
    // A bare name may belong to an atlas nobody has asked for yet: look at them all.
    if (matches == 0 && !scannedAtlases_) {
        LoadAllAtlases();
        search();
    }
    if (matches == 1) return found;
    if (matches == 0)
        SetError(error, "no atlas has a sprite \"" + std::string(name) + "\"");
    else
        SetError(error, "sprite \"" + std::string(name) + "\" is in " + std::to_string(matches) +
                            " atlases; name it \"atlas/sprite\"");
    return nullptr;
}

// Unlike GetSprite this takes no bare names, so looking up a clip loads at most the one atlas it
// names.
const Clip* AssetLibrary::GetClip(std::string_view name, std::string* error) {
    std::string_view atlasName, clipName;
    if (!SplitQualified(name, atlasName, clipName)) {
        SetError(error, "clip \"" + std::string(name) + "\" must be named \"atlas/clip\"");
        return nullptr;
    }
    std::string atlasError;
    const Atlas* atlas = GetAtlas(atlasName, &atlasError);
    if (!atlas) {
        SetError(error, atlasError);
        return nullptr;
    }
    const Clip* c = atlas->FindClip(clipName);
    if (!c) SetError(error, "atlas \"" + std::string(atlasName) + "\" has no clip \"" + std::string(clipName) + "\"");
    return c;
}

std::shared_ptr<const AnimatorGraph> AssetLibrary::GetGraph(std::string_view name, std::string* error) {
    if (auto it = graphs_.find(name); it != graphs_.end()) return it->second;
    std::string key(name);
    std::string failureKey = "graph:" + key;
    if (auto f = failures_.find(failureKey); f != failures_.end()) {
        SetError(error, f->second);
        return nullptr;
    }
    auto fail = [&](const std::string& reason) -> std::shared_ptr<const AnimatorGraph> {
        failures_[failureKey] = reason;
        Report(reason);
        SetError(error, reason);
        return nullptr;
    };
    // Slashes are allowed here, unlike in atlas names: "ui/door" is read from anim/ui/door.json.
    // An absolute name gets past this check but is turned down by Find.
    if (key.empty() || key.find("..") != std::string::npos)
        return fail("animator graph name \"" + key + "\" is not a plain name");
    std::filesystem::path rel = std::filesystem::path("anim") / (key + ".json");
    auto path = Find(rel);
    if (!path) return fail("animator graph \"" + key + "\": " + rel.string() + " not found under the asset folders");
    Json j;
    std::string reason;
    if (!ReadJsonFile(*path, j, reason)) return fail("animator graph \"" + key + "\": " + reason);
    auto graph = AnimatorGraph::Parse(j, key, reason);
    if (!graph) return fail("animator graph " + path->string() + ": " + reason);
    graphs_.emplace(key, graph);
    return graph;
}

void AssetLibrary::LoadAllAtlases() {
    // Set before the scan, so it counts as done even when some atlases fail to load.
    scannedAtlases_ = true;
    for (const auto& root : roots_) {
        std::error_code ec;
        // A root without an "atlases" folder sets `ec` and gives an empty range. The file's stem
        // goes back through GetAtlas, which searches the roots in order, so a name present in two
        // roots loads once, from the first.
        for (const auto& entry : std::filesystem::directory_iterator(root / "atlases", ec)) {
            if (entry.path().extension() != ".json") continue;
            GetAtlas(entry.path().stem().string());
        }
    }
}

SDL_Texture* AssetLibrary::Texture(SDL_Renderer* renderer, const Image& image) {
    if (!renderer || !image.Surface()) return nullptr;
    // Textures belong to the renderer that made them, so each renderer has its own table, keyed by
    // the image's address.
    auto& perRenderer = textures_[renderer];
    if (auto it = perRenderer.find(&image); it != perRenderer.end()) return it->second;
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, image.Surface());
    if (!texture) {
        Report("texture for " + image.Path().string() + ": " + SDL_GetError());
    } else {
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
        // Nearest sampling keeps pixel edges sharp when the picture is scaled up.
        SDL_SetTextureScaleMode(texture, SDL_ScaleModeNearest);
    }
    // A null is stored as well, so a texture that could not be made is reported once and not
    // retried each time it is drawn, until ReleaseTextures drops the table.
    perRenderer.emplace(&image, texture);
    return texture;
}

// Call this while `renderer` still exists. Destroying the renderer frees its textures, which would
// leave this table with dangling pointers, and a new renderer at the same address would be given
// them.
void AssetLibrary::ReleaseTextures(SDL_Renderer* renderer) {
    auto it = textures_.find(renderer);
    if (it == textures_.end()) return;
    for (auto& [image, texture] : it->second)
        if (texture) SDL_DestroyTexture(texture);
    textures_.erase(it);
}

}  // namespace engine
