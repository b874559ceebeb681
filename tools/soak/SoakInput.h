#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "engine/input/Input.h"

namespace soak {

/// A seeded random player for one level: holds directions for a while, taps jump,
/// dash and attack (keys and on-screen buttons), pauses and resumes (key or pause
/// button) and now and then restarts from the pause panel. Same seed, same play.
class SoakInput {
public:
    /// Presses (down) or releases (up) a UI button by object path; false when the
    /// scene has no such button to press.
    using ButtonPress = std::function<bool(const std::string& path, bool down)>;

    struct Stats {
        std::uint64_t directionChanges = 0;
        std::uint64_t jumps = 0;
        std::uint64_t dashes = 0;
        std::uint64_t attacks = 0;
        std::uint64_t pauses = 0;
        std::uint64_t restarts = 0;
        std::uint64_t buttonPresses = 0;
        /// Presses of buttons the scene did not have (or had hidden) at the time.
        std::uint64_t missedPresses = 0;
        std::map<std::string, std::uint64_t> missedByPath;
    };

    explicit SoakInput(std::uint64_t seed);

    /// One level frame of play: call from the frame's event feed. `gamePaused`: the
    /// time scale is 0 (a pause this player did not intend is resumed after a while).
    void PlayFrame(engine::Input& in, const ButtonPress& press, bool gamePaused);
    /// Lets go of everything (leaving a level); a pending release still goes out.
    void ReleaseAll(engine::Input& in, const ButtonPress& press);
    bool Paused() const { return paused_; }
    /// Presses a button now and releases it on the next frame; false when the scene
    /// had no such button to press.
    bool Tap(const std::string& path, const ButtonPress& press);
    const Stats& Counts() const { return stats_; }

private:
    bool Chance(double p) { return std::bernoulli_distribution(p)(rng_); }
    int Frames(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }
    void TapKey(engine::Input& in, engine::Key key);
    void ReleasePending(engine::Input& in, const ButtonPress& press);
    void Steer(engine::Input& in);
    void PauseOrResume(engine::Input& in, const ButtonPress& press, bool gamePaused);

    std::mt19937_64 rng_;
    Stats stats_;
    engine::Key held_ = engine::Key::None;
    int holdLeft_ = 0;
    bool paused_ = false;
    int pauseLeft_ = 0;
    int unexpectedPause_ = 0;
    std::vector<engine::Key> keysToRelease_;
    std::vector<std::string> buttonsToRelease_;
};

}  // namespace soak
