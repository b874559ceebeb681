#pragma once

#include <cstdint>
#include <functional>

#include "engine/app/FrameClock.h"
#include "engine/app/InputTimeline.h"

namespace engine {

class World;

/// The game-frame half of the desktop loop, the same for a window and for a
/// simulated display: at each display frame it runs the game frames real time has
/// made due (FrameClock), each a World::Step of FrameClock::kGameFrame fed with the
/// platform events stamped within it (InputTimeline). Drawing, Alpha() of the way
/// into the next game frame, is the caller's, after DisplayFrame returns.
class DisplayLoop {
public:
    /// What the driver of the loop adds to each game frame; every hook is optional.
    struct Hooks {
        /// Asked before each game frame; false ends the run (no more game frames).
        std::function<bool()> wantsFrame;
        /// Before each game frame, with the real time it ends at, s: push the events
        /// stamped up to then onto the timeline.
        std::function<void(double frameEnd)> deliver;
        /// Inside the frame's event step, after its stamped events.
        std::function<void(World&)> events;
        /// After each game frame.
        std::function<void(World&)> after;
    };

    /// A loop whose clock starts at real time `start`, s.
    explicit DisplayLoop(World& world, double start = 0.0) : world_(world), clock_(start) {}

    FrameClock& Clock() { return clock_; }
    const FrameClock& Clock() const { return clock_; }
    InputTimeline& Timeline() { return timeline_; }

    /// The display frame that starts at real time `now`, s: runs the game frames due
    /// at the world's game speed, stopping early when the world asks to quit or
    /// `wantsFrame` says no. Returns the game frames run.
    int DisplayFrame(double now, const Hooks& hooks = {});
    /// Runs the frames of the last display frame that an earlier `wantsFrame` held
    /// back (a run continued in pieces). Returns the game frames run.
    int RunDue(const Hooks& hooks = {});
    /// True while frames of the last display frame are still to run.
    bool HasDueFrames() const { return next_ < due_; }
    /// Display frames begun so far.
    std::uint64_t DisplayFrames() const { return displayFrames_; }
    /// Game frames run so far.
    std::uint64_t GameFrames() const { return gameFrames_; }
    /// How far into the next game frame to draw, 0..1 (FrameClock::Alpha).
    float Alpha() const { return clock_.Alpha(); }

private:
    World& world_;
    FrameClock clock_;
    InputTimeline timeline_;
    // The frames due at the last display frame, and the next of them to run.
    int due_ = 0;
    int next_ = 0;
    std::uint64_t displayFrames_ = 0;
    std::uint64_t gameFrames_ = 0;
};

}  // namespace engine
