/*
 * Finds the first sprite a prefab shows and cuts it out of its atlas into a PNG centred on the
 * prefab's root. Find runs Search, a depth-first walk that opens referenced prefabs and adds up
 * child positions, and returns the sprite's name with its offset from the root. Write takes that
 * Source, works out how much padding puts the root in the middle, and copies the pixels with SDL.
 */
#include "tools/tiledkit/PrefabPicture.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>

#include "engine/scene/JsonFile.h"

namespace tools {

using nlohmann::json;

namespace {

// Counts child levels as well as prefab levels; a prefab that contains itself ends the search here
// instead of recursing forever.
constexpr int kMaxDepth = 16;
constexpr double kPixelsPerUnit = 32.0;

}  // namespace

std::optional<PrefabPicture::Source> PrefabPicture::Find(const std::string& name) const {
    return Search(json{{"prefab", name}}, 0, 0, 0);
}

std::optional<PrefabPicture::Source> PrefabPicture::Search(const json& object, double x, double y, int depth) const {
    if (depth > kMaxDepth) return std::nullopt;
    if (auto prefab = object.find("prefab"); prefab != object.end() && prefab->is_string()) {
        auto file = roots_.Locate(engine::AssetRoots::PrefabFile(prefab->get<std::string>()));
        if (!file) return std::nullopt;
        engine::JsonFile::Result doc = engine::JsonFile::Read(*file);
        if (!doc.Ok() || !doc.json->contains("root")) return std::nullopt;
        json root = (*doc.json)["root"];
        // The instance stands where it is placed, not where the prefab's root was saved.
        root.erase("position");
        // When the prefab yields no sprite, the search goes on to the instance's own components
        // and children.
        if (auto found = Search(root, x, y, depth + 1)) return found;
    }
    // The slash is required because Write splits the name there into atlas and sprite.
    for (const json& c : object.value("components", json::array()))
        if (c.value("type", std::string()) == "SpriteRenderer" && c.value("sprite", std::string()).find('/') != std::string::npos &&
            c.value("enabled", true))
            return Source{c["sprite"].get<std::string>(), x, y};
    for (const json& child : object.value("children", json::array())) {
        json p = child.value("position", json::array({0, 0}));
        double cx = p.size() > 0 && p[0].is_number() ? p[0].get<double>() : 0;
        double cy = p.size() > 1 && p[1].is_number() ? p[1].get<double>() : 0;
        // An inactive child takes its whole subtree out of the search.
        if (child.value("active", true))
            if (auto found = Search(child, x + cx, y + cy, depth + 1)) return found;
    }
    return std::nullopt;
}

std::string PrefabPicture::Write(const Source& source, const std::filesystem::path& png, int& width, int& height) const {
    const std::string atlasName = source.sprite.substr(0, source.sprite.find('/'));
    const std::string spriteName = source.sprite.substr(source.sprite.find('/') + 1);
    engine::JsonFile::Result atlas = engine::JsonFile::Read(atlases_ / (atlasName + ".json"));
    if (!atlas.Ok()) return atlas.error;
    const json& sprite = (*atlas.json)["sprites"].value(spriteName, json());
    if (!sprite.is_object() || !sprite.contains("rect")) return "atlas " + atlasName + " has no sprite " + spriteName;
    const json& r = sprite["rect"];
    const int sx = r[0], sy = r[1], sw = r[2], sh = r[3];
    json pivot = sprite.value("pivot", json::array({0.5, 0.5}));
    // The root's place in the sprite's pixels, y down.
    const double rootX = pivot[0].get<double>() * sw - source.offsetX * kPixelsPerUnit;
    // Pivot and world y point up but pixel y points down, hence the 1 - pivot and the opposite
    // sign for the offset.
    const double rootY = (1.0 - pivot[1].get<double>()) * sh + source.offsetY * kPixelsPerUnit;
    // The farther edge sets the half size, so the sprite fits with the root at the centre. A
    // 32-pixel-wide sprite with pivot 0.5 and offsetX 0.5 has rootX 0, so halfW is 32, the picture
    // is 64 wide and the sprite fills its right half.
    const int halfW = static_cast<int>(std::ceil(std::max(rootX, sw - rootX)));
    const int halfH = static_cast<int>(std::ceil(std::max(rootY, sh - rootY)));
    width = std::max(1, 2 * halfW);
    height = std::max(1, 2 * halfH);

    const std::string atlasPng = (atlases_ / (*atlas.json).value("image", atlasName + ".png")).string();
    SDL_Surface* loaded = IMG_Load(atlasPng.c_str());
    if (!loaded) return atlasPng + ": " + IMG_GetError();
    SDL_Surface* sheet = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    SDL_Surface* canvas = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    std::string error;
    if (!sheet || !canvas) {
        error = std::string("cannot make a picture: ") + SDL_GetError();
    } else {
        SDL_FillRect(canvas, nullptr, 0);
        // Without blending, the blit copies colour and alpha as they are instead of mixing them
        // with the transparent canvas.
        SDL_SetSurfaceBlendMode(sheet, SDL_BLENDMODE_NONE);
        SDL_Rect from{sx, sy, sw, sh};
        SDL_Rect to{static_cast<int>(std::lround(halfW - rootX)), static_cast<int>(std::lround(halfH - rootY)), sw, sh};
        if (SDL_BlitSurface(sheet, &from, canvas, &to) != 0 || IMG_SavePNG(canvas, png.string().c_str()) != 0)
            error = png.string() + ": " + SDL_GetError();
    }
    // Success and failure both pass through here, so either surface may be null.
    if (sheet) SDL_FreeSurface(sheet);
    if (canvas) SDL_FreeSurface(canvas);
    return error;
}

}  // namespace tools
