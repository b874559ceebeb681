/*
 * Assembles the title card for a level number from three sources: fixed wording, the name and tip
 * in the titles file, and the stored best time. Each source has a fallback, so a card is returned
 * even without assets, a log or a recorded time. The scene name, "Level" plus the number, is the
 * key for the titles, the picture and the best time alike.
 */
#include "game/ads/LevelTitleCard.h"

#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/assets/AssetLibrary.h"
#include "engine/core/Log.h"
#include "engine/core/Services.h"
#include "game/settings/BestTimes.h"
#include "game/settings/LevelTimer.h"

namespace game {

namespace {

using Json = nlohmann::json;

struct Titles {
    std::string title;
    std::string tip;
};

// The level's own name and tip, or empty ones when the data has none.
Titles ReadTitles(const std::string& scene, const engine::Services& services) {
    Titles titles;
    // With no asset library or no such file the titles stay empty and nothing is logged; only a
    // file that is found but malformed is reported.
    std::optional<std::filesystem::path> file =
        services.assets ? services.assets->Find(LevelTitleCard::kTitlesFile) : std::nullopt;
    if (!file) return titles;
    std::ifstream in(*file);
    // The false argument turns off parse exceptions, so bad input gives a discarded value, tested
    // first below. The later checks also depend on their order: indexing a const JSON object with
    // a missing key is undefined, so contains has to come before each lookup.
    const Json j = Json::parse(in, nullptr, false);
    std::string problem;
    if (j.is_discarded())
        problem = "invalid JSON";
    else if (!j.is_object() || !j.contains("levels") || !j["levels"].is_object())
        problem = "expected an object with \"levels\"";
    else if (j["levels"].contains(scene)) {
        const Json& level = j["levels"][scene];
        // A missing key yields a null default, which fails is_string just as a wrong type does.
        if (level.is_object() && level.value("title", Json()).is_string() && level.value("tip", Json()).is_string()) {
            titles.title = level["title"].get<std::string>();
            titles.tip = level["tip"].get<std::string>();
        } else {
            problem = "levels." + scene + ": expected {\"title\": text, \"tip\": text}";
        }
    }
    if (!problem.empty() && services.log) services.log->Error(file->string() + ": " + problem);
    return titles;
}

}  // namespace

std::string LevelTitleCard::ArtFor(const std::string& scene) { return "levelshot_" + scene + "/shot"; }

engine::AdCardContent LevelTitleCard::For(int level, const engine::Services& services) {
    const std::string scene = "Level" + std::to_string(level);
    const Titles titles = ReadTitles(scene, services);
    engine::AdCardContent card;
    card.art = ArtFor(scene);
    card.artSize = {kArtWidth, kArtHeight};
    card.badge = "Next level";
    card.headline = "Level " + std::to_string(level) + (titles.title.empty() ? "" : ": " + titles.title);
    card.tip = titles.tip.empty() ? "Every checkpoint you touch is where a lost life starts you again." : titles.tip;
    card.countdown = "Starts in {seconds}";
    // The card leads into the level: skipping it would only stop the player short.
    card.skippable = false;
    card.detail = "No best time yet";
    if (services.log) {
        // BestTimes needs a log to be built, so without one the "No best time yet" line stays.
        const BestTimes times(services.dataDir, *services.log);
        if (std::optional<double> best = times.Best(scene)) card.detail = "Best time " + LevelTimer::Format(*best);
    }
    return card;
}

}  // namespace game
