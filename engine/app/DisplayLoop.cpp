/*
 * Runs the game frames that real time has made due: DisplayFrame sets due_ and next_ from the
 * clock, and RunDue, which can also be called alone, works them off.
 */
#include "engine/app/DisplayLoop.h"

#include "engine/app/World.h"

namespace engine {

int DisplayLoop::DisplayFrame(double now, const Hooks& hooks) {
    ++displayFrames_;
    due_ = clock_.Advance(now, world_.GameSpeed());
    next_ = 0;
    return RunDue(hooks);
}

int DisplayLoop::RunDue(const Hooks& hooks) {
    int ran = 0;
    while (next_ < due_ && !world_.QuitRequested()) {
        // Stopping before next_ moves leaves this frame due, so a later RunDue resumes with it.
        if (hooks.wantsFrame && !hooks.wantsFrame()) break;
        const double end = clock_.DueFrameEnd(next_++);
        if (hooks.deliver) hooks.deliver(end);
        // Has to follow deliver, or events just pushed for this frame would miss it.
        std::vector<TimedInput> input = timeline_.TakeFrame(end);
        world_.Step(static_cast<float>(FrameClock::kGameFrame), [&](World& w) {
            for (TimedInput& e : input)
                if (e.apply) e.apply(w);
            if (hooks.events) hooks.events(w);
        });
        ++ran;
        ++gameFrames_;
        if (hooks.after) hooks.after(world_);
    }
    return ran;
}

}  // namespace engine
