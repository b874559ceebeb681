#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/app/DisplayLoop.h"
#include "engine/app/InputScript.h"
#include "engine/scene/SceneManager.h"

namespace engine {

class World;

/// Runs a world without a window on a simulated display, feeding it a scripted
/// input. Runs are exactly repeatable: same world, script, seed, display rate and
/// game speed, same result.
///
/// It takes the desktop loop's own path (DisplayLoop): display frames come at the
/// simulated refresh rate (60 Hz unless set), each runs the game frames the clock
/// has made due at the world's game speed. Frame-numbered events are game frames:
/// the events before the script's first `@scene` line are due at the world's frame
/// numbers; each `@scene` section starts counting when its scene becomes active
/// (InputScript has the rules). Time-stamped events are stamped at their real time
/// (from the run's start, or from the real time their section's first frame began)
/// and go through the loop's input timeline to the game frame the time falls in.
/// The runner may be moved until it first runs and may then run in pieces: Run(n)
/// several times continues where the last one stopped.
class HeadlessRunner {
public:
    /// Frame time of headless runs, s: the game frame.
    static constexpr float kFrameTime = static_cast<float>(FrameClock::kGameFrame);
    /// Display rates a simulated display may have, Hz.
    static constexpr double kMinRefreshRate = 20.0;
    static constexpr double kMaxRefreshRate = 500.0;
    /// Frames a run to the script's end (Run(0)) waits for the next section's scene
    /// after the events before it are done: two minutes.
    static constexpr std::uint64_t kSectionWaitFrames = 7200;
    /// Frames a run to the script's end goes on after its last event: one second.
    static constexpr std::uint64_t kTailFrames = 60;

    HeadlessRunner(World& world, InputScript script);

    /// Presses or releases a UI button by object path: set by whoever owns the UI.
    /// Returns false (and the runner logs an error) when there is no such button.
    using ButtonPresser = std::function<bool(World&, const std::string& path, bool down)>;
    void SetButtonPresser(ButtonPresser presser) { buttonPresser_ = std::move(presser); }

    /// Sets the simulated display's refresh rate (clamped to kMinRefreshRate ..
    /// kMaxRefreshRate); call before the first Run.
    void SetRefreshRate(double hertz);
    double RefreshRate() const { return refreshRate_; }

    /// Called after every game frame with the frame's number (traces, probes).
    using FrameObserver = std::function<void(World&, std::uint64_t frame)>;
    void SetFrameObserver(FrameObserver observer) { frameObserver_ = std::move(observer); }

    /// Runs `frames` frames, stopping early when the world asks to quit. 0 = to the
    /// script's end: without sections until its last event and kTailFrames more; with
    /// sections until the last section has begun and its last event is kTailFrames
    /// frames past, or until the next section's scene has not come kSectionWaitFrames after
    /// the events before it (a warning names the section). Returns the frames run.
    std::uint64_t Run(std::uint64_t frames);

    /// For a loop that steps the world itself (a window showing a replay): applies
    /// the events of the game frame being fed, which ends at real time `frameEnd` s
    /// on the loop's clock (time-stamped lines count from the loop's start). Call
    /// inside each game frame's event step; from the first call on the runner follows
    /// the scene loads and must not move.
    void FeedFrame(double frameEnd);
    /// True once a fed run is over as Run(0) would end it: the last section has begun
    /// and its last event is kTailFrames frames past.
    bool FeedFinished() const;

    /// The section playing now (index into the script's Sections(); 0 = the run's start).
    std::size_t CurrentSection() const { return section_; }
    /// Display frames begun so far.
    std::uint64_t DisplayFrames() const { return loop_.DisplayFrames(); }
    /// How far the last display frame was into the next game frame, 0..1: the alpha
    /// to draw it with.
    float DrawAlpha() const { return loop_.Alpha(); }

private:
    struct PendingUp {
        std::uint64_t frame;
        ScriptEvent event;
    };

    // Starts following the script; the world has run `framesBefore` frames.
    void Start(std::uint64_t framesBefore);
    void SceneBecameActive(const std::string& name, std::uint64_t frame);
    void BeginSection(std::size_t index, std::uint64_t base);
    void ApplyDue(std::uint64_t frame);
    // Pushes the time-stamped events of the section stamped up to `until` (real s).
    void DeliverTimed(double until);
    void PushTimed(const ScriptEvent& e, double time);
    /// Run(0) of a script with sections: true when it should stop before `frame`.
    bool SectionedRunOver(std::uint64_t frame);
    // Every time-stamped event of the section has been applied.
    bool TimedDone() const;
    std::uint32_t TimelineControl(const ScriptEvent& e);
    void WarnUnreached(const std::string& why);
    void Apply(const ScriptEvent& e);

    World& world_;
    InputScript script_;
    ButtonPresser buttonPresser_;
    FrameObserver frameObserver_;
    bool started_ = false;
    bool warnedUnreached_ = false;
    DisplayLoop loop_;
    double refreshRate_ = 60.0;
    // The section playing, the frame before its first frame, the real time its first
    // frame began, and its next frame-numbered and time-stamped events.
    std::size_t section_ = 0;
    std::uint64_t base_ = 0;
    double baseTime_ = 0.0;
    std::size_t next_ = 0;
    std::size_t nextTimed_ = 0;
    // Time-stamped events pushed onto the timeline and not yet applied; the last game
    // frame one was applied in.
    std::size_t timedInFlight_ = 0;
    std::uint64_t lastTimedFrame_ = 0;
    // Real time the game frame running now ends at.
    double frameEnd_ = 0.0;
    // Events of the section playing that were played or passed by.
    std::vector<bool> consumed_;
    // UI buttons' controls on the timeline, by object path.
    std::vector<std::string> buttonControls_;
    // Ups of taps already pressed.
    std::vector<PendingUp> pendingUps_;
    // Scene loads heard for FeedFrame's loop.
    SceneLoadedSubscription feedLoads_;
};

}  // namespace engine
