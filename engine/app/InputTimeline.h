#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace engine {

class World;

/// One platform event stamped with the real time it happened at.
struct TimedInput {
    /// What the event does to a two-state control (a key, a pad button).
    enum class Edge : std::uint8_t { None, Down, Up };
    /// Real time of the event, s, on the clock of the loop's FrameClock.
    double time = 0.0;
    Edge edge = Edge::None;
    /// Which control the edge belongs to (any number unique to it; unused for None).
    std::uint32_t control = 0;
    /// Applies the event to the world; called inside the event step of its game frame.
    std::function<void(World&)> apply;
};

/// Platform events waiting for their game frames, in arrival order.
///
/// A game frame takes the events stamped up to its end (kSlack included). A control that goes down in a
/// frame keeps its next up (and whatever of that control follows) for the next
/// frame, so a press and release quicker than a game frame still shows as a press
/// on one frame and a release on the next.
class InputTimeline {
public:
    /// An event this close after a frame's end still belongs to it, s (so events on a
    /// frame boundary land alike whatever rounding the frame ends carry).
    static constexpr double kSlack = 1e-7;

    void Push(TimedInput input) { pending_.push_back(std::move(input)); }
    /// Takes the events of the game frame ending at real time `frameEnd`, in order.
    std::vector<TimedInput> TakeFrame(double frameEnd);
    /// Forgets every waiting event (a focus loss lets go of everything anyway).
    void Clear() { pending_.clear(); }
    bool Empty() const { return pending_.empty(); }

private:
    std::vector<TimedInput> pending_;
};

}  // namespace engine
