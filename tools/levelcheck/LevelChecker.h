#pragma once

#include <string>
#include <vector>

#include "engine/scene/AssetRoots.h"
#include "tools/levelcheck/SceneSurvey.h"
#include "tools/levelsource/CoinIdCheck.h"

namespace levelcheck {

/// The verdict on one scene: its file and every problem found in it.
struct SceneVerdict {
    std::string name;
    /// The scene file as found, or where it was looked for.
    std::string file;
    /// One line each, "<file>: <object path>: <what is wrong>".
    std::vector<std::string> problems;
    /// What was checked, for the OK line.
    std::string summary;
};

/// Checks the scenes of a build one by one and their coin ids all together: each
/// scene must exist, load, and run its first frames without a warning or an error;
/// a level ("Level" + number) must have camera bounds with its coins and goals inside
/// them, a goal, and coins with ids no other coin of any checked scene has.
class LevelChecker {
public:
    LevelChecker(DataFolders folders, int frames);

    /// Checks scene `name` (a build-list name, or any scene file's name).
    void Check(const std::string& name);
    /// The verdicts in the order checked, with the coin ids checked across them all.
    std::vector<SceneVerdict> Finish() const;

    /// True for the scenes the game's flow treats as levels.
    static bool IsLevelName(const std::string& name);

private:
    void CheckLevel(const SceneFindings& found, SceneVerdict& verdict) const;

    DataFolders folders_;
    engine::AssetRoots roots_;
    int frames_;
    std::vector<SceneVerdict> verdicts_;
    levelsource::CoinIdCheck coinIds_;
};

}  // namespace levelcheck
