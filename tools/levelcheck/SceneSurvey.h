#pragma once

#include <filesystem>
#include <glm/glm.hpp>
#include <optional>
#include <string>
#include <vector>

namespace levelcheck {

/// Where the checker's worlds find their data (as the game's AssetLocation chooses it).
struct DataFolders {
    std::vector<std::filesystem::path> scenes;
    std::vector<std::filesystem::path> art;
};

/// An object of a scene the checker looks at: a coin or a goal.
struct PlacedObject {
    /// Object path from the scene's root ("Coins/Coin3").
    std::string path;
    /// World position after loading, world units.
    glm::vec3 position{0.0f};
    /// A coin's id (its settings key); empty for goals and coins without one.
    std::string id;
};

/// The rectangle the level's camera keeps its view inside, world units.
struct LevelBounds {
    glm::vec2 min{0.0f};
    glm::vec2 max{0.0f};
};

/// What a scene shows once loaded in a fresh headless game world, and what the
/// world logged while loading it and running its first frames.
struct SceneFindings {
    /// The loader's one line when it refused the file; nothing else is filled then.
    std::string loadError;
    /// The name the loaded scene goes by (the file's "name", else its file name).
    std::string activeName;
    std::vector<PlacedObject> coins;
    /// Objects with an EndLevel behaviour.
    std::vector<PlacedObject> goals;
    /// The FollowCamera bounds of the scene's CameraRig, or why there are none
    /// ("<object path>: <reason>").
    std::optional<LevelBounds> bounds;
    std::string noBoundsReason;
    /// Each warning or error logged, "warning while loading: TEXT" or "error in frame N: TEXT".
    std::vector<std::string> logProblems;
};

/// Loads one scene file into a fresh headless world with the game's behaviour types
/// and a new player's empty data directory, takes stock of it and runs its first
/// frames at the headless frame time.
class SceneSurvey {
public:
    static SceneFindings Survey(const std::filesystem::path& sceneFile, const DataFolders& folders, int frames);
};

}  // namespace levelcheck
