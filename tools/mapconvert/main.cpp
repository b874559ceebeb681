// mapconvert SCENE.json... OUTDIR
//
// Turns JSON level scenes into Tiled maps that load to the same scenes: OUTDIR gets
// <Scene>.tmj for each and the terrain tileset they share, a grid over the build's
// terrain atlas; objects of prefabs with a picture are tiles of the build's prefab
// tileset (assets/tiled/prefabs.tsj in the build tree). The level template is read
// from the source tree's assets/scenes/templates/Level.json.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/app/EngineTypes.h"
#include "engine/core/TypeRegistry.h"
#include "engine/scene/AssetRoots.h"
#include "engine/scene/JsonFile.h"
#include "game/GameTypes.h"
#include "tools/mapconvert/SceneToMap.h"

namespace fs = std::filesystem;

namespace {

bool WriteJson(const fs::path& path, const nlohmann::json& doc) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << doc.dump(1) << '\n';
    out.close();
    if (!out) std::fprintf(stderr, "mapconvert: %s: cannot write\n", path.string().c_str());
    return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: mapconvert SCENE.json... OUTDIR\n");
        return 2;
    }
    engine::AssetRoots roots = engine::AssetRoots::Default();
    auto templatePath = roots.Locate("scenes/templates/Level.json");
    if (!templatePath) {
        std::fprintf(stderr, "mapconvert: scenes/templates/Level.json not found in %s\n", roots.Describe().c_str());
        return 1;
    }
    engine::JsonFile::Result templ = engine::JsonFile::Read(*templatePath);
    if (!templ.Ok()) {
        std::fprintf(stderr, "mapconvert: %s\n", templ.error.c_str());
        return 1;
    }
    engine::TypeRegistry types;
    engine::RegisterEngineTypes(types);
    game::RegisterGameTypes(types);
    const fs::path outDir = argv[argc - 1];
    std::error_code ec;
    fs::create_directories(outDir, ec);
    std::string artError;
    const tools::SceneToMap::Art art = tools::SceneToMap::Art::Load(EMBERLEAP_GENERATED_ASSETS, outDir, artError);
    if (!artError.empty()) {
        std::fprintf(stderr, "mapconvert: %s\n", artError.c_str());
        return 1;
    }
    int status = 0;
    for (int i = 1; i < argc - 1; ++i) {
        engine::JsonFile::Result scene = engine::JsonFile::Read(argv[i]);
        if (!scene.Ok()) {
            std::fprintf(stderr, "mapconvert: %s\n", scene.error.c_str());
            status = 1;
            continue;
        }
        tools::SceneToMap::Output out = tools::SceneToMap::Convert(*scene.json, (*templ.json)["objects"], types, art);
        if (!out.error.empty()) {
            std::fprintf(stderr, "mapconvert: %s: %s\n", argv[i], out.error.c_str());
            status = 1;
            continue;
        }
        const fs::path map = outDir / (fs::path(argv[i]).stem().string() + ".tmj");
        if (!WriteJson(map, out.map) || !WriteJson(outDir / tools::SceneToMap::kTilesetFile, out.tileset)) status = 1;
        else std::printf("%s\n", map.string().c_str());
    }
    return status;
}
