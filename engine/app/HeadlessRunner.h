#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "engine/app/InputScript.h"

namespace engine {

class World;

/// Steps a world without a window at a fixed frame time, feeding it a scripted
/// input. Runs are exactly repeatable: same world, script and seed, same result.
class HeadlessRunner {
public:
    /// Frame time of headless runs, s.
    static constexpr float kFrameTime = 1.0f / 60.0f;

    HeadlessRunner(World& world, InputScript script);

    /// Presses or releases a UI button by object path: set by whoever owns the UI.
    /// Returns false (and the runner logs an error) when there is no such button.
    using ButtonPresser = std::function<bool(World&, const std::string& path, bool down)>;
    void SetButtonPresser(ButtonPresser presser) { buttonPresser_ = std::move(presser); }

    /// Called after every frame with the frame's number (traces, probes).
    using FrameObserver = std::function<void(World&, std::uint64_t frame)>;
    void SetFrameObserver(FrameObserver observer) { frameObserver_ = std::move(observer); }

    /// Runs `frames` frames (0 = until the script's last event and 60 frames more),
    /// stopping early when the world asks to quit. Returns the frames run.
    std::uint64_t Run(std::uint64_t frames);

private:
    void Apply(const ScriptEvent& e);

    World& world_;
    InputScript script_;
    ButtonPresser buttonPresser_;
    FrameObserver frameObserver_;
};

}  // namespace engine
