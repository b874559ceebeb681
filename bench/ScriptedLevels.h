#pragma once

// The levels a benchmark replays: every "LevelN" of the build list that has a scene
// file and an input script (tests/e2e/scripts/levelN.txt), so new levels join the
// benchmarks as soon as both exist.
#include <cctype>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/app/InputScript.h"
#include "engine/scene/AssetRoots.h"
#include "engine/scene/SceneList.h"

namespace bench {

/// The input script that skips the opening cutscene, as the playthrough tests use it,
/// and the frames it runs; it leaves a new player's store as the first level expects.
inline constexpr const char* kCutsceneSkipScript = "5 tap button:Canvas/Skip\n";
inline constexpr std::uint64_t kCutsceneFrames = 90;
inline constexpr const char* kCutsceneScene = "cutScene";

/// Where the playthrough scripts live (tests/e2e/scripts of the source tree).
inline std::filesystem::path ScriptsDir() { return EMBERLEAP_BENCH_SCRIPTS; }

/// A level and the scripted run of it that the playthrough test makes.
struct ScriptedLevel {
    std::string name;
    std::filesystem::path sceneFile;
    engine::InputScript script;
    /// Frames of one run: "frames" of the level's expectation file beside the script,
    /// else up to the script's last event and a second more.
    std::uint64_t frames = 0;
};

inline std::string LowerCase(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

inline bool IsLevelName(const std::string& name) {
    const std::string prefix = "Level";
    if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0) return false;
    for (std::size_t i = prefix.size(); i < name.size(); ++i)
        if (!std::isdigit(static_cast<unsigned char>(name[i]))) return false;
    return true;
}

/// Frames of a scripted run: the expectation file's "frames" when it has a positive
/// one, else the script's end as a headless run counts it.
inline std::uint64_t RunFrames(const engine::InputScript& script, const std::filesystem::path& expectationFile) {
    std::ifstream in(expectationFile);
    if (in) {
        const nlohmann::json expect = nlohmann::json::parse(in, nullptr, false);
        if (expect.is_object() && expect.contains("frames") && expect["frames"].is_number_unsigned() &&
            expect["frames"].get<std::uint64_t>() > 0)
            return expect["frames"].get<std::uint64_t>();
    }
    return script.LastFrame() + 60;
}

/// The scripted levels in build order. Levels whose script does not parse are left
/// out, each with a line in `problems`.
inline std::vector<ScriptedLevel> FindScriptedLevels(std::string& problems) {
    std::vector<ScriptedLevel> levels;
    const engine::AssetRoots roots = engine::AssetRoots::Default();
    const auto buildFile = roots.Locate(engine::AssetRoots::SceneFile("build"));
    if (!buildFile) {
        problems += "no scenes/build.json in " + roots.Describe() + "\n";
        return levels;
    }
    engine::SceneList list;
    std::string error;
    if (!list.Load(*buildFile, error)) {
        problems += error + "\n";
        return levels;
    }
    for (const std::string& name : list.Scenes()) {
        if (!IsLevelName(name)) continue;
        const auto sceneFile = roots.Locate(engine::AssetRoots::SceneFile(name));
        const std::filesystem::path scriptFile = ScriptsDir() / (LowerCase(name) + ".txt");
        if (!sceneFile || !std::filesystem::exists(scriptFile)) continue;
        auto script = engine::InputScript::Load(scriptFile, error);
        if (!script) {
            problems += error + "\n";
            continue;
        }
        ScriptedLevel level;
        level.name = name;
        level.sceneFile = *sceneFile;
        level.frames = RunFrames(*script, ScriptsDir() / (LowerCase(name) + ".json"));
        level.script = std::move(*script);
        levels.push_back(std::move(level));
    }
    return levels;
}

}  // namespace bench
