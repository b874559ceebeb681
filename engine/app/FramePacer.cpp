#include "engine/app/FramePacer.h"

#include <algorithm>
#include <cmath>

namespace engine {

void FramePacer::SetRefreshRate(double hertz) {
    if (fixedRate_) hertz = *fixedRate_;
    const double period = 1.0 / (hertz > 0.0 ? hertz : 60.0);
    if (period != period_) deadline_ = -1.0;
    period_ = period;
}

double FramePacer::FrameDelta(double measured) const {
    if (measured <= 0.0) return 0.0;
    const double periods = std::max(1.0, std::round(measured / period_));
    return std::fabs(measured - periods * period_) < kSnapTolerance ? periods * period_ : measured;
}

double FramePacer::NextDeadline(double frameStart) {
    deadline_ = deadline_ < 0.0 ? frameStart + period_ : deadline_ + period_;
    // A frame that started after its own deadline (the one before took more than a
    // whole extra period) starts a new beat instead of rushing to catch up.
    if (deadline_ <= frameStart) deadline_ = frameStart + period_;
    return deadline_;
}

double FramePacer::SleepBefore(double deadline, double now) { return std::max(0.0, deadline - now - kSpinTime); }

}  // namespace engine
