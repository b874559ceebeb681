#pragma once

#include <string>

#include "engine/ads/AdCardContent.h"

namespace engine {
struct Services;
}

namespace game {

/// The card of the level-end advert: the title card of level N, "Level" followed by
/// N. It shows the level's number and name, a picture of it (the atlas
/// "levelshot_LevelN", painted at build time from the level itself), the player's
/// best time there and a tip, with the countdown to its start. The names and tips
/// are data, kTitlesFile: {"format": 1, "levels": {"Level2": {"title": "...",
/// "tip": "..."}}}; a level it does not name is still "Level N" with a general tip.
/// A bad file is reported once per card with its path and reason.
class LevelTitleCard {
public:
    static constexpr const char* kTitlesFile = "levels.json";
    /// Size of the level's picture on the card, reference pixels (16:9).
    static constexpr float kArtWidth = 640.0f;
    static constexpr float kArtHeight = 360.0f;

    /// The title card of level `level`, from the services' assets, data directory
    /// (best times) and log; any of them may be missing.
    static engine::AdCardContent For(int level, const engine::Services& services);

    /// "levelshot_Level2/shot": the sprite of a level's picture.
    static std::string ArtFor(const std::string& scene);
};

}  // namespace game
