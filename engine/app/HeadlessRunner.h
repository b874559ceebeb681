#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/app/InputScript.h"

namespace engine {

class World;

/// Steps a world without a window at a fixed frame time, feeding it a scripted
/// input. Runs are exactly repeatable: same world, script and seed, same result.
///
/// The events before the script's first `@scene` line are due at the world's frame
/// numbers; each `@scene` section starts counting when its scene becomes active
/// (InputScript has the rules). The runner may be moved until it first runs and may
/// then run in pieces: Run(n) several times continues where the last one stopped.
class HeadlessRunner {
public:
    /// Frame time of headless runs, s.
    static constexpr float kFrameTime = 1.0f / 60.0f;
    /// Frames a run to the script's end (Run(0)) waits for the next section's scene
    /// after the events before it are done: two minutes.
    static constexpr std::uint64_t kSectionWaitFrames = 7200;

    HeadlessRunner(World& world, InputScript script);

    /// Presses or releases a UI button by object path: set by whoever owns the UI.
    /// Returns false (and the runner logs an error) when there is no such button.
    using ButtonPresser = std::function<bool(World&, const std::string& path, bool down)>;
    void SetButtonPresser(ButtonPresser presser) { buttonPresser_ = std::move(presser); }

    /// Called after every frame with the frame's number (traces, probes).
    using FrameObserver = std::function<void(World&, std::uint64_t frame)>;
    void SetFrameObserver(FrameObserver observer) { frameObserver_ = std::move(observer); }

    /// Runs `frames` frames, stopping early when the world asks to quit. 0 = to the
    /// script's end: without sections until its last event and 60 frames more; with
    /// sections until the last section has begun and its last event is 60 frames
    /// past, or until the next section's scene has not come kSectionWaitFrames after
    /// the events before it (a warning names the section). Returns the frames run.
    std::uint64_t Run(std::uint64_t frames);

    /// The section playing now (index into the script's Sections(); 0 = the run's start).
    std::size_t CurrentSection() const { return section_; }

private:
    struct PendingUp {
        std::uint64_t frame;
        ScriptEvent event;
    };

    void Start();
    void SceneBecameActive(const std::string& name, std::uint64_t frame);
    void BeginSection(std::size_t index, std::uint64_t base);
    void ApplyDue(std::uint64_t frame);
    /// Run(0) of a script with sections: true when it should stop before `frame`.
    bool SectionedRunOver(std::uint64_t frame);
    void WarnUnreached(const std::string& why);
    void Apply(const ScriptEvent& e);

    World& world_;
    InputScript script_;
    ButtonPresser buttonPresser_;
    FrameObserver frameObserver_;
    bool started_ = false;
    bool warnedUnreached_ = false;
    // The section playing, the frame before its first frame, and its next event.
    std::size_t section_ = 0;
    std::uint64_t base_ = 0;
    std::size_t next_ = 0;
    // Ups of taps already pressed.
    std::vector<PendingUp> pendingUps_;
};

}  // namespace engine
