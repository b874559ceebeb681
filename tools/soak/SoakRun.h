#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "tools/soak/SoakInput.h"
#include "tools/soak/SoakReport.h"

namespace engine {
class World;
}

namespace soak {

/// How long and how to play.
struct SoakOptions {
    /// Simulated minutes of 3600 frames of 1/60 s.
    int minutes = 60;
    /// Simulated minutes in one level before going back to the main menu.
    int levelMinutes = 2;
    std::uint64_t seed = 1;
    /// The run's data directory (settings store, save files); it must exist.
    std::filesystem::path dataDir;
};

/// Plays the game headless through its own flow, in one world: the main menu's
/// level select opens each level of the build that has a scene file in turn, a
/// random player plays it for a while, and the pause panel goes back to the menu.
/// Every simulated minute the counts go to the report.
class SoakRun {
public:
    static constexpr int kFramesPerMinute = 3600;

    explicit SoakRun(SoakOptions options);
    ~SoakRun();

    /// Runs the whole soak; false when the flow got stuck (the reason is in `Error`).
    bool Run(std::ostream& progress);
    const SoakReport& Report() const { return report_; }
    /// Minutes of the first round over every level (menu visits included).
    int RoundMinutes() const { return static_cast<int>(levels_.size()) * options_.levelMinutes + 1; }
    const std::vector<std::string>& Levels() const { return levels_; }
    const SoakInput::Stats& InputStats() const { return input_.Counts(); }
    std::uint64_t LevelVisits() const { return levelVisits_; }
    std::uint64_t FlowFallbacks() const { return flowFallbacks_; }
    /// The first fallbacks: where the flow did not follow a press.
    const std::vector<std::string>& FallbackNotes() const { return fallbackNotes_; }
    const std::string& Error() const { return error_; }

private:
    void Frame();
    void InMenu(engine::Input& in);
    void InLevel(engine::Input& in);
    void Leave(engine::Input& in);
    bool Press(const std::string& path, bool down);
    void Sample(int minute);
    void Fallback(const std::string& what);

    SoakOptions options_;
    std::unique_ptr<engine::World> world_;
    SoakInput input_;
    SoakReport report_;
    std::vector<std::string> levels_;
    std::size_t nextLevel_ = 0;
    int highestLevel_ = 0;
    std::string scene_;
    // Frames since the active scene last changed, and since the level was entered
    // from the menu (a restart does not reset it).
    std::uint64_t sceneFrames_ = 0;
    std::uint64_t levelFrames_ = 0;
    std::uint64_t leaveFrames_ = 0;
    bool leaving_ = false;
    std::uint64_t menuLoads_ = 0;
    std::uint64_t levelVisits_ = 0;
    std::uint64_t flowFallbacks_ = 0;
    std::vector<std::string> fallbackNotes_;
    std::uint64_t frame_ = 0;
    std::size_t loggedBefore_ = 0;
    std::size_t warningsBefore_ = 0;
    std::size_t errorsBefore_ = 0;
    std::string error_;
};

}  // namespace soak
