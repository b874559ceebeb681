#include "engine/app/FrameClock.h"

#include <algorithm>
#include <cmath>

namespace engine {

void FrameClock::Restart(double now) {
    boundary_ = now;
    alpha_ = 0.0f;
}

int FrameClock::Advance(double now, double gameSpeed) {
    const double speed = std::clamp(std::isnan(gameSpeed) ? 1.0 : gameSpeed, 0.01, 1.0);
    period_ = kGameFrame / speed;
    int due = 0;
    double end = boundary_;
    while (due < kMaxCatchUp && now + kSlack >= end + period_) {
        end += period_;
        ends_[static_cast<std::size_t>(due++)] = end;
    }
    if (due == kMaxCatchUp && now + kSlack >= end + period_) {
        // A hitch: the frames that could not run are dropped, and what happened during
        // them belongs to the last frame that runs.
        const double rest = std::fmod(now - end, period_);
        dropped_ += now - end - rest;
        end = now - rest;
        ends_[kMaxCatchUp - 1] = end;
    }
    boundary_ = end;
    alpha_ = static_cast<float>(std::clamp((now - boundary_) / period_, 0.0, 1.0));
    return due;
}

}  // namespace engine
