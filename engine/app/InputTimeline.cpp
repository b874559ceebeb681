/*
 * Splits the waiting events into those the frame takes and those left for later, in one pass that
 * keeps arrival order in both lists.
 */
#include "engine/app/InputTimeline.h"

#include <algorithm>

namespace engine {

std::vector<TimedInput> InputTimeline::TakeFrame(double frameEnd) {
    std::vector<TimedInput> taken;
    std::vector<TimedInput> kept;
    // Controls that went down in this frame, and controls whose events wait.
    std::vector<std::uint32_t> wentDown;
    std::vector<std::uint32_t> waiting;
    auto has = [](const std::vector<std::uint32_t>& list, std::uint32_t c) {
        return std::find(list.begin(), list.end(), c) != list.end();
    };
    for (TimedInput& e : pending_) {
        const bool edge = e.edge != TimedInput::Edge::None;
        bool wait = e.time > frameEnd + kSlack;
        if (!wait && edge) {
            // Once an edge of a control waits, its later edges wait too, so they cannot overtake
            // it. With a down at 0.010, an up at 0.012 and the frame ending at 0.016, the down is
            // taken and the up stays.
            wait = has(waiting, e.control) || (e.edge == TimedInput::Edge::Up && has(wentDown, e.control));
        }
        if (wait) {
            if (edge && !has(waiting, e.control)) waiting.push_back(e.control);
            kept.push_back(std::move(e));
            continue;
        }
        if (e.edge == TimedInput::Edge::Down) wentDown.push_back(e.control);
        taken.push_back(std::move(e));
    }
    pending_ = std::move(kept);
    return taken;
}

}  // namespace engine
