#include "tools/levelcheck/LevelChecker.h"

#include <cctype>
#include <cstdio>
#include <filesystem>
#include <optional>

#include "tools/levelsource/CoinIdEditor.h"

namespace levelcheck {

namespace {

std::string Point(const glm::vec3& p) {
    char text[64];
    std::snprintf(text, sizeof text, "(%g, %g)", p.x, p.y);
    return text;
}

std::string Box(const LevelBounds& b) { return Point(glm::vec3(b.min, 0.0f)) + ".." + Point(glm::vec3(b.max, 0.0f)); }

// Edges count as inside: with bounds (0, 0)..(40, 12) a coin at x = 40 passes and one at 40.5 does
// not. z is ignored.
bool Inside(const glm::vec3& p, const LevelBounds& b) {
    return p.x >= b.min.x && p.x <= b.max.x && p.y >= b.min.y && p.y <= b.max.y;
}

std::string Count(std::size_t n, const char* one, const char* many) {
    return std::to_string(n) + " " + (n == 1 ? one : many);
}

}  // namespace

// roots_ is built from folders_, not from the moved-from parameter, so folders_ must stay declared
// before roots_.
LevelChecker::LevelChecker(DataFolders folders, int frames)
    : folders_(std::move(folders)), roots_(folders_.scenes), frames_(frames) {}

// The prefix alone is not enough: "Level" fails on size, "Level12" passes, "Level2b" fails at the
// b.
bool LevelChecker::IsLevelName(const std::string& name) {
    const std::string prefix = "Level";
    if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0) return false;
    for (std::size_t i = prefix.size(); i < name.size(); ++i)
        if (!std::isdigit(static_cast<unsigned char>(name[i]))) return false;
    return true;
}

void LevelChecker::Check(const std::string& name) {
    SceneVerdict verdict;
    verdict.name = name;
    verdict.file = engine::AssetRoots::SceneFile(name);
    if (name.empty() || name.find('/') != std::string::npos || !engine::AssetRoots::IsSafeName(name)) {
        verdict.problems.push_back(verdict.file + ": \"" + name + "\" is not a scene name");
        verdicts_.push_back(std::move(verdict));
        return;
    }
    // The file the game loads: in each folder in turn, a Tiled map before a JSON scene.
    std::optional<std::filesystem::path> located;
    // One folder at a time, so a JSON scene in an earlier folder beats a Tiled map in a later one;
    // searching all roots for the map first would reverse that.
    for (const auto& folder : roots_.Folders()) {
        const engine::AssetRoots one({folder});
        located = one.Locate(engine::AssetRoots::SceneMapFile(name));
        if (!located) located = one.Locate(verdict.file);
        if (located) break;
    }
    if (!located) {
        verdict.problems.push_back(verdict.file + ": no such scene file for \"" + name + "\" (looked in " +
                                   roots_.Describe() + ")");
        verdicts_.push_back(std::move(verdict));
        return;
    }
    verdict.file = located->lexically_normal().string();
    const std::string at = verdict.file + ": ";
    const SceneFindings found = SceneSurvey::Survey(*located, folders_, frames_);
    // Nothing else is filled after a load error, so the name and coin checks below would have
    // nothing real to judge.
    if (!found.loadError.empty()) {
        // The loader's line names the file at fault, which may be a prefab's.
        const bool named = found.loadError.compare(0, at.size(), at) == 0;
        verdict.problems.push_back(named ? found.loadError : at + found.loadError);
        verdicts_.push_back(std::move(verdict));
        return;
    }
    if (found.activeName != name)
        verdict.problems.push_back(at + "the file calls its scene \"" + found.activeName +
                                   "\", but it is loaded as \"" + name + "\"");
    for (const std::string& logged : found.logProblems) verdict.problems.push_back(at + logged);

    // Scenes that are not levels hand in their coins too, under the same file string that Finish
    // matches on.
    levelsource::CoinIdReport coins;
    for (const PlacedObject& coin : found.coins) coins.coins.push_back({coin.path, coin.id});
    coinIds_.Add(verdict.file, coins);

    // Worded as a success although problems may already be listed; main prints the summary only
    // for a verdict without any.
    const std::string clean = Count(static_cast<std::size_t>(frames_), "frame", "frames") + " without warnings";
    if (IsLevelName(name)) {
        CheckLevel(found, verdict);
        verdict.summary = Count(found.coins.size(), "coin", "coins") + ", " +
                          Count(found.goals.size(), "goal", "goals") +
                          (found.bounds ? " inside " + Box(*found.bounds) : std::string()) + ", " + clean;
    } else {
        verdict.summary = "not a level, " + clean;
    }
    verdicts_.push_back(std::move(verdict));
}

// Needs verdict.file to be final, since it heads the lines. A missing goal does not end the
// checks, but without bounds there is nothing to hold positions against.
void LevelChecker::CheckLevel(const SceneFindings& found, SceneVerdict& verdict) const {
    const std::string at = verdict.file + ": ";
    if (found.goals.empty()) verdict.problems.push_back(at + "the level has no goal (no object with EndLevel)");
    if (!found.bounds) {
        verdict.problems.push_back(at + found.noBoundsReason);
        return;
    }
    const LevelBounds& b = *found.bounds;
    for (const PlacedObject& coin : found.coins)
        if (!Inside(coin.position, b))
            verdict.problems.push_back(at + coin.path + ": coin at " + Point(coin.position) +
                                       " is outside the level bounds " + Box(b));
    for (const PlacedObject& goal : found.goals)
        if (!Inside(goal.position, b))
            verdict.problems.push_back(at + goal.path + ": goal at " + Point(goal.position) +
                                       " is outside the level bounds " + Box(b));
}

// Works on a copy, so a second call does not add the coin lines twice.
std::vector<SceneVerdict> LevelChecker::Finish() const {
    std::vector<SceneVerdict> out = verdicts_;
    for (const std::string& problem : coinIds_.Problems()) {
        SceneVerdict* owner = nullptr;
        // The comparison takes in the ": " (hence the + 2), so a file whose name merely begins
        // another's does not claim its lines.
        for (SceneVerdict& v : out)
            if (problem.compare(0, v.file.size() + 2, v.file + ": ") == 0) owner = &v;
        // Every line starts with a checked file; should one not, it still counts.
        if (!owner && !out.empty()) owner = &out.back();
        if (owner) owner->problems.push_back(problem);
    }
    return out;
}

}  // namespace levelcheck
