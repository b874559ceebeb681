#pragma once

// The Tiled map reader's fuzz entry: arbitrary bytes are read as a .tmj map (with the
// game's level template, prefabs and types) and, when they translate, built as the
// scene in a headless world. Shared by the libFuzzer target and the corpus replay in
// the test suite.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/app/World.h"
#include "engine/core/Scene.h"
#include "engine/scene/AssetRoots.h"
#include "engine/scene/JsonFile.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/TiledMapReader.h"
#include "game/GameTypes.h"

namespace game::fuzz {

/// Virtual path of the fuzzed map in error texts.
inline constexpr const char* kFuzzedMapFile = "fuzz/Fuzzed.tmj";

inline int TiledMapInput(const std::uint8_t* data, std::size_t size) {
    engine::WorldOptions options;
    options.headless = true;
    options.mute = true;
    options.quietLog = true;
    engine::World world(options);
    RegisterGameTypes(world.Types());
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    engine::JsonFile::Result parsed = engine::JsonFile::Parse(text, kFuzzedMapFile);
    if (!parsed.Ok()) return 0;
    // External tilesets resolve in a folder that holds none.
    engine::JsonFile::Result scene = engine::TiledMapReader::Translate(
        *parsed.json, kFuzzedMapFile, "fuzz-no-tilesets", engine::AssetRoots::Default(), &world.Types());
    if (scene.Ok() == !scene.error.empty() || (scene.Ok() && !scene.json)) __builtin_trap();
    if (!scene.Ok()) return 0;
    engine::Scene& s = world.GetScene();
    const std::size_t before = s.ObjectCount();
    const std::string error = world.Scenes().LoadSceneFromText(scene.json->dump(), kFuzzedMapFile);
    if (!error.empty() && s.ObjectCount() != before) __builtin_trap();
    return 0;
}

}  // namespace game::fuzz
