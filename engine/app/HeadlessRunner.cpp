#include "engine/app/HeadlessRunner.h"

#include "engine/app/World.h"

namespace engine {

HeadlessRunner::HeadlessRunner(World& world, InputScript script) : world_(world), script_(std::move(script)) {}

std::uint64_t HeadlessRunner::Run(std::uint64_t frames) {
    if (frames == 0) frames = script_.LastFrame() + 60;
    std::uint64_t ran = 0;
    while (ran < frames && !world_.QuitRequested()) {
        const std::uint64_t frame = world_.GetTime().FrameCount() + 1;
        world_.Step(kFrameTime, [&](World&) {
            for (const auto& e : script_.EventsAt(frame)) Apply(e);
        });
        ++ran;
        if (frameObserver_) frameObserver_(world_, frame);
    }
    return ran;
}

void HeadlessRunner::Apply(const ScriptEvent& e) {
    using A = ScriptEvent::Action;
    using D = ScriptEvent::Device;
    Input& in = world_.GetInput();
    switch (e.action) {
        case A::Quit: world_.Quit(); return;
        case A::FocusLost: world_.SetAppPaused(true); return;
        case A::FocusGained: world_.SetAppPaused(false); return;
        default: break;
    }
    const bool down = e.action == A::Down;
    if (e.device == D::Key) {
        Key k = Input::KeyFromName(e.control);
        down ? in.KeyDown(k) : in.KeyUp(k);
    } else if (e.device == D::Pad) {
        PadButton b;
        if (Input::PadButtonFromName(e.control, b)) down ? in.PadButtonDown(b) : in.PadButtonUp(b);
    } else if (e.device == D::Button) {
        if (!buttonPresser_ || !buttonPresser_(world_, e.control, down))
            world_.GetLog().Error("input script line " + std::to_string(e.line) + ": no button \"" + e.control +
                                  "\" to press");
    }
}

}  // namespace engine
