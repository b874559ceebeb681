#pragma once

#include <optional>

namespace engine {

/// Paces the windowed loop so motion stays even at any refresh rate (60 Hz, 144 Hz).
///
/// With vsync, presenting waits for the display; the timer's noise around that is
/// removed by counting a frame that took about a whole number of refresh periods as
/// exactly that many. Without vsync the loop waits itself, for deadlines that advance
/// by whole periods from the first frame (so waits never drift), catching up at most
/// one period after a slow frame. Times in seconds on the caller's clock.
class FramePacer {
public:
    /// Frames within this much of a whole number of periods count as exactly that many, s.
    static constexpr double kSnapTolerance = 0.002;
    /// Below this much left before a deadline the loop spins instead of sleeping, s.
    static constexpr double kSpinTime = 0.002;

    /// `fixedRate`, Hz, when given, is the rate to keep whatever the display reports
    /// (a run asked to refresh at a rate of its own, which then waits itself).
    explicit FramePacer(bool vsynced, std::optional<double> fixedRate = std::nullopt)
        : vsynced_(vsynced), fixedRate_(fixedRate) {}

    bool Vsynced() const { return vsynced_; }
    /// The display's refresh rate, Hz; 0 or less keeps 60 Hz. A fixed rate wins.
    void SetRefreshRate(double hertz);
    /// One refresh period, s.
    double Period() const { return period_; }

    /// The frame time to simulate for a frame measured at `measured` seconds.
    double FrameDelta(double measured) const;
    /// Without vsync: when the frame that started at `frameStart` should end.
    double NextDeadline(double frameStart);
    /// How long to sleep at `now` before the deadline (the last kSpinTime is spun).
    static double SleepBefore(double deadline, double now);

private:
    bool vsynced_;
    std::optional<double> fixedRate_;
    double period_ = 1.0 / 60.0;
    double deadline_ = -1.0;
};

}  // namespace engine
