#pragma once

// The scene and prefab loader's fuzz entry: arbitrary bytes are loaded as a scene
// file and then built as a prefab file (or bare object) in a headless world that
// knows every engine and game type, so the game's field codecs and the real
// prefabs of assets/prefabs (which fuzzed instances may name and override) are
// read too. Shared by the libFuzzer target and the corpus replay in the test suite.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/app/World.h"
#include "engine/core/Scene.h"
#include "engine/scene/SceneManager.h"
#include "game/GameTypes.h"

namespace game::fuzz {

/// Virtual path of the fuzzed file in error texts.
inline constexpr const char* kFuzzedSceneFile = "fuzz/Fuzzed.json";

inline int SceneFileInput(const std::uint8_t* data, std::size_t size) {
    engine::WorldOptions options;
    options.headless = true;
    options.mute = true;
    // No data directory: the settings store stays in memory and nothing is written.
    options.quietLog = true;
    engine::World world(options);
    RegisterGameTypes(world.Types());
    engine::Scene& scene = world.GetScene();
    const std::string text(reinterpret_cast<const char*>(data), size);

    // A refused file leaves nothing behind and runs no hook.
    const std::size_t before = scene.ObjectCount();
    const std::string error = world.Scenes().LoadSceneFromText(text, kFuzzedSceneFile);
    if (!error.empty() && scene.ObjectCount() != before) __builtin_trap();

    const std::size_t loaded = scene.ObjectCount();
    if (!world.Scenes().InstantiateFromText(text, kFuzzedSceneFile) && scene.ObjectCount() != loaded)
        __builtin_trap();
    return 0;
}

}  // namespace game::fuzz
