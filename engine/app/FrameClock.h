#pragma once

#include <array>

namespace engine {

/// Turns a display's real time into fixed-length game frames (the accumulator of the
/// desktop loop and of simulated displays).
///
/// A game frame always stands for kGameFrame seconds of game time; at game speed s
/// (the assist setting, 0 < s <= 1) one comes due every kGameFrame / s real seconds.
/// Each display frame calls Advance with the real time it started at and runs the
/// frames due, then draws Alpha() of the way into the next one. After a hitch at most
/// kMaxCatchUp frames run and the rest of the lag is dropped, so a stall never turns
/// into a burst of frames. Each due frame covers a stretch of real time ending at
/// DueFrameEnd(i): the platform events stamped up to then belong to it. The ends of
/// undisturbed frames are added up one frame at a time, so they are the same real
/// times at every display rate. All times are seconds on the caller's clock.
class FrameClock {
public:
    /// Game time of one game frame, s.
    static constexpr double kGameFrame = 1.0 / 60.0;
    /// Most game frames one display frame runs; older lag is dropped.
    static constexpr int kMaxCatchUp = 5;
    /// A frame this close to due counts as due, s (clock arithmetic rounds).
    static constexpr double kSlack = 1e-7;

    /// Starts at real time `start` with no lag.
    explicit FrameClock(double start = 0.0) { Restart(start); }
    /// Forgets the lag: the next frame is due one frame length after `now`.
    void Restart(double now);

    /// The display frame at real time `now` (not before the last call), at game speed
    /// `gameSpeed` (values outside 0.01..1 are clamped): the number of game frames due,
    /// 0..kMaxCatchUp.
    int Advance(double now, double gameSpeed);
    /// Real time at which the `index`-th frame due at the last Advance ends (0-based).
    double DueFrameEnd(int index) const { return ends_[index]; }
    /// Fraction of the next game frame's real length elapsed at the last Advance, 0..1.
    float Alpha() const { return alpha_; }
    /// Real length of one game frame at the last Advance's game speed, s.
    double FrameRealLength() const { return period_; }
    /// Real time dropped after hitches since the start, s.
    double DroppedSeconds() const { return dropped_; }

private:
    // Real time the last frame due ended at.
    double boundary_ = 0.0;
    double period_ = kGameFrame;
    double dropped_ = 0.0;
    float alpha_ = 0.0f;
    std::array<double, kMaxCatchUp> ends_{};
};

}  // namespace engine
