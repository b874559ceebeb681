#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/UiText.h"

namespace game {

/// Times one run of a level (one per level scene; the newest is `instance`): after
/// the level's first frame it adds up the frame time, so a pause, a hit-stop and
/// the assist speed count as game time, not wall-clock time. The run ends when the
/// level's goal advances the level index (the goal stores it + 1), or by Finish();
/// the time then goes into the level's best times (BestTimes, keyed by the scene
/// name). A restart reloads the scene and starts a new run.
class LevelTimer : public engine::Behaviour {
public:
    /// The newest timer of `world`, or null.
    static const engine::Ref<LevelTimer>& instance(engine::Services& world);

    /// Optional running display ("1:23.45").
    engine::Ref<engine::UiText> label;

    static void Describe(engine::TypeBuilder& t);

    /// Ends the run now and records it (once).
    void Finish();

    /// Seconds of game time so far (or of the finished run).
    double Elapsed() const { return elapsed_; }
    bool Running() const { return running_; }
    bool Finished() const { return finished_; }
    /// The level's best before this run, once finished (nothing for a first clear).
    std::optional<double> PreviousBest() const { return previousBest_; }
    /// The finished run beat the best (or was the first).
    bool NewBest() const { return newBest_; }
    /// The new best run's input was kept for watching again (BestRunRecording).
    bool RunKept() const { return runKept_; }
    const std::string& Level() const { return level_; }

    /// "1:23.45" (minutes, seconds, hundredths; the hundredths are cut, not rounded).
    static std::string Format(double seconds);

    void OnCreated() override;
    void OnDestroyed() override;
    void OnFirstFrame() override;
    void OnFrame() override;

private:
    int LevelIndex() const;
    void UpdateLabel();
    void KeepRun();

    double elapsed_ = 0.0;
    bool running_ = false;
    bool finished_ = false;
    bool newBest_ = false;
    bool runKept_ = false;
    int startIndex_ = 0;
    std::uint64_t firstFrame_ = 0;
    std::optional<double> previousBest_;
    std::string level_;
};

}  // namespace game
