// tiledkit GENERATED_ASSETS
//
// Writes GENERATED_ASSETS/tiled: pictures/<Prefab>.png for each prefab that draws a
// sprite, prefabs.tsj (the image-collection tileset of those pictures, each tile of
// its prefab's class, so a tile dropped into a map is an instance of it),
// objecttypes.json (each prefab with its field values, which Tiled 1.8's property
// editor offers once the object's Type names the prefab) and emberleap.tiled-project
// (the same fields as one class per prefab, and the object types file).
#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/app/EngineTypes.h"
#include "engine/core/TypeRegistry.h"
#include "engine/scene/AssetRoots.h"
#include "game/GameTypes.h"
#include "tools/tiledkit/PrefabFields.h"
#include "tools/tiledkit/PrefabPicture.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// The stream is closed before it is tested, so a write that fails only when the buffer is flushed
// is reported too.
bool WriteJson(const fs::path& path, const json& doc) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << doc.dump(1) << '\n';
    out.close();
    if (!out) std::fprintf(stderr, "tiledkit: %s: cannot write\n", path.string().c_str());
    return static_cast<bool>(out);
}

// A steady colour per name, so each prefab keeps its colour in Tiled between builds.
std::string Colour(const std::string& name) {
    // Hashed by hand because std::hash may differ between standard libraries. The unsigned product
    // simply wraps on overflow.
    std::uint32_t h = 2166136261u;
    for (unsigned char c : name) h = (h ^ c) * 16777619u;
    char text[10];
    // Each channel takes seven bits of the hash and lies in 64..191, which avoids very dark and
    // very bright colours. A low byte of 0xc5 gives 64 + 69 = 133, written 85. The text is nine
    // characters, so it fills the ten-byte buffer with its terminator.
    std::snprintf(text, sizeof text, "#ff%02x%02x%02x", 64 + (h & 0x7f), 64 + ((h >> 8) & 0x7f), 64 + ((h >> 16) & 0x7f));
    return text;
}

}  // namespace

// Exit code 2 means wrong usage, 1 that a folder, prefab, picture or output file failed, and 0
// that everything was written.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: tiledkit GENERATED_ASSETS\n");
        return 2;
    }
    const fs::path generated = argv[1];
    const fs::path out = generated / "tiled";
    std::error_code ec;
    fs::create_directories(out / "pictures", ec);
    if (ec) {
        std::fprintf(stderr, "tiledkit: %s: %s\n", (out / "pictures").string().c_str(), ec.message().c_str());
        return 1;
    }
    engine::AssetRoots roots = engine::AssetRoots::Default();
    engine::TypeRegistry types;
    // Both registrations must precede the prefab loop: PrefabFields silently skips components
    // whose type it can't find.
    engine::RegisterEngineTypes(types);
    game::RegisterGameTypes(types);

    std::vector<std::string> prefabs;
    // With `ec` passed in, a root whose prefabs folder can't be opened yields no entries instead
    // of throwing.
    for (const fs::path& folder : roots.Folders())
        for (const auto& entry : fs::directory_iterator(folder / "prefabs", ec))
            if (entry.path().extension() == ".json") prefabs.push_back(entry.path().stem().string());
    // Sorting puts equal names side by side, which std::unique needs, and makes the output
    // independent of directory order. A prefab found under several roots is handled once, and
    // AssetRoots::Locate picks its file.
    std::sort(prefabs.begin(), prefabs.end());
    prefabs.erase(std::unique(prefabs.begin(), prefabs.end()), prefabs.end());

    tools::PrefabFields fields(roots, types);
    tools::PrefabPicture pictures(roots, generated / "atlases");
    json tiles = json::array();
    json objectTypes = json::array();
    json propertyTypes = json::array();
    int widest = 1, tallest = 1, status = 0;
    for (const std::string& name : prefabs) {
        std::string error;
        json members = fields.Of(name, error);
        if (!error.empty()) {
            std::fprintf(stderr, "tiledkit: prefab %s: %s\n", name.c_str(), error.c_str());
            status = 1;
            // A failed prefab is left out entirely, as its members may be incomplete; the others
            // still get processed.
            continue;
        }
        objectTypes.push_back({{"name", name}, {"color", Colour(name)}, {"properties", members}});
        // Ids count from 1 here, while the tile ids below count from 0.
        propertyTypes.push_back({{"id", propertyTypes.size() + 1}, {"name", name}, {"type", "class"}, {"members", members}});
        auto source = pictures.Find(name);
        // A prefab without a sprite keeps its object type and class but gets no tile.
        if (!source) continue;
        int w = 0, h = 0;
        const std::string file = "pictures/" + name + ".png";
        // A failed picture also costs only the tile, since both type entries were added above.
        if (std::string e = pictures.Write(*source, out / file, w, h); !e.empty()) {
            std::fprintf(stderr, "tiledkit: prefab %s: %s\n", name.c_str(), e.c_str());
            status = 1;
            continue;
        }
        widest = std::max(widest, w);
        tallest = std::max(tallest, h);
        // Ids follow the sorted order of prefabs with pictures, so a new one early in the alphabet
        // shifts the ids of those after it.
        tiles.push_back({{"id", tiles.size()}, {"type", name}, {"image", file}, {"imagewidth", w}, {"imageheight", h}});
    }
    SDL_Quit();
    // The tile size is that of the largest picture in each direction, and zero columns marks a
    // collection of separate images. Both stay at least 1 even with no tiles.
    json tileset = {{"type", "tileset"},      {"version", "1.8"},          {"tiledversion", "1.8.2"},
                    {"name", "prefabs"},      {"tilewidth", widest},       {"tileheight", tallest},
                    {"tilecount", tiles.size()}, {"columns", 0},           {"margin", 0},
                    {"spacing", 0},           {"objectalignment", "center"},
                    {"grid", {{"orientation", "orthogonal"}, {"width", 1}, {"height", 1}}},
                    {"tiles", tiles}};
    json project = {{"automappingRulesFile", ""}, {"commands", json::array()}, {"extensionsPath", "extensions"},
                    {"folders", json::array({"."})}, {"objectTypesFile", "objecttypes.json"},
                    {"propertyTypes", propertyTypes}};
    // The first failed write stops the ones after it.
    if (!WriteJson(out / "prefabs.tsj", tileset) || !WriteJson(out / "objecttypes.json", objectTypes) ||
        !WriteJson(out / "emberleap.tiled-project", project))
        return 1;
    // May be 1 although all three files were written, when some prefab or picture was left out.
    return status;
}
