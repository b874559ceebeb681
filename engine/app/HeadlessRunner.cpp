/*
 * Plays an input script into a world, either on a simulated display that Run drives or inside a
 * loop that calls FeedFrame. Both entries share one path: Start notices a scene that is already
 * active, DeliverTimed queues time-stamped events on the loop's timeline, and ApplyDue plays the
 * frame-numbered ones. Both kinds of event end in Apply, which turns them into input, world or UI
 * calls. A scene load can switch the script to its next section, and BeginSection then resets the
 * cursors, bases and bookkeeping that the other methods read, so they hold for one section at a
 * time.
 */
#include "engine/app/HeadlessRunner.h"

#include <algorithm>
#include <cmath>

#include "engine/app/World.h"
#include "engine/ui/UiSystem.h"

namespace engine {

namespace {

std::string Where(const std::string& source, int line) {
    return source.empty() ? "line " + std::to_string(line) : source + ":" + std::to_string(line);
}

}  // namespace

HeadlessRunner::HeadlessRunner(World& world, InputScript script)
    : world_(world), script_(std::move(script)), loop_(world) {
    // consumed_ runs parallel to the events of the section playing. The script must have at least
    // one section, since the first is read unconditionally.
    consumed_.assign(script_.Sections().front().events.size(), false);
}

void HeadlessRunner::SetRefreshRate(double hertz) {
    // std::clamp would pass NaN through, because its comparisons are all false, so NaN is replaced
    // first. 10 Hz becomes 20 and 1000 Hz becomes 500.
    refreshRate_ = std::clamp(std::isnan(hertz) ? 60.0 : hertz, kMinRefreshRate, kMaxRefreshRate);
}

// The hooks carry the script into each game frame. `over` is set only by wantsFrame, which decides
// before a frame runs, so a run of n frames never starts frame n + 1.
std::uint64_t HeadlessRunner::Run(std::uint64_t frames) {
    Start(world_.GetTime().FrameCount());
    const bool toEnd = frames == 0;
    const bool sectioned = script_.HasSceneSections();
    const std::uint64_t firstFrame = world_.GetTime().FrameCount() + 1;
    // Scene loads happen inside Step; the runner hears them only while it runs, so
    // it may be moved between runs.
    SceneLoadedSubscription loads = world_.Scenes().Subscribe(
        [this](const std::string& name) { SceneBecameActive(name, world_.GetTime().FrameCount()); });
    std::uint64_t ran = 0;
    bool over = false;
    DisplayLoop::Hooks hooks;
    hooks.wantsFrame = [&] {
        const std::uint64_t frame = world_.GetTime().FrameCount() + 1;
        if (!toEnd) {
            over = ran >= frames;
        } else if (sectioned) {
            over = SectionedRunOver(frame);
        } else {
            // Until the last event and kTailFrames more.
            const std::uint64_t lastTimed = lastTimedFrame_ >= firstFrame ? lastTimedFrame_ - firstFrame + 1 : 0;
            // lastTimed is counted from this run's first frame, as `ran` is. With LastFrame() at
            // 100 and lastTimed at 120, the run ends once 180 frames have run.
            over = TimedDone() && ran >= std::max(script_.LastFrame(), lastTimed) + kTailFrames;
        }
        return !over;
    };
    hooks.deliver = [this](double end) {
        // Recorded before the frame runs: if a scene becomes active during it, BeginSection takes
        // this end as the moment the new section's first frame begins.
        frameEnd_ = end;
        DeliverTimed(end);
    };
    hooks.events = [this](World& w) { ApplyDue(w.GetTime().FrameCount()); };
    hooks.after = [&](World& w) {
        ++ran;
        if (frameObserver_) frameObserver_(w, w.GetTime().FrameCount());
    };
    // An earlier Run may have stopped between two game frames of one display frame: at 20 Hz about
    // three come due together, and Run(1) takes one. The rest must run before the display moves
    // on.
    if (loop_.HasDueFrames()) loop_.RunDue(hooks);
    while (!over && !world_.QuitRequested()) {
        // The time comes from the display frame count instead of a running sum, so rounding does
        // not build up and a later Run continues on the same clock. At 144 Hz the first display
        // frame is at 1/144 s.
        const double now = static_cast<double>(loop_.DisplayFrames() + 1) / refreshRate_;
        loop_.DisplayFrame(now, hooks);
    }
    if (world_.QuitRequested() && section_ + 1 < script_.Sections().size()) WarnUnreached("the run ended first");
    return ran;
}

void HeadlessRunner::FeedFrame(double frameEnd) {
    // Tested before Start sets started_, so the subscription is made once, on the first call.
    if (!started_)
        feedLoads_ = world_.Scenes().Subscribe(
            [this](const std::string& name) { SceneBecameActive(name, world_.GetTime().FrameCount()); });
    const std::uint64_t frame = world_.GetTime().FrameCount();
    // The frame being fed has begun: the run started with the one before it.
    Start(frame - 1);
    // Set after Start on purpose. A section begun there takes its base time from the previous
    // value, 0 on the first call, and not from the end of the frame being fed.
    frameEnd_ = frameEnd;
    DeliverTimed(frameEnd);
    for (TimedInput& e : loop_.Timeline().TakeFrame(frameEnd))
        if (e.apply) e.apply(world_);
    ApplyDue(frame);
}

// Uses the same end as SectionedRunOver does for the last section. That one tests the coming frame
// with >, this one the frame count with >=, which agree because the coming frame is the count plus
// one.
bool HeadlessRunner::FeedFinished() const {
    const std::vector<ScriptSection>& sections = script_.Sections();
    if (section_ + 1 < sections.size()) return false;
    const ScriptSection& current = sections[section_];
    const bool eventsDone = next_ >= current.events.size() && pendingUps_.empty() && TimedDone();
    const std::uint64_t lastDue = std::max(base_ + current.LastFrame(), lastTimedFrame_);
    return eventsDone && world_.GetTime().FrameCount() >= lastDue + kTailFrames;
}

// Only the first call acts. It covers a scene activated before the runner subscribed, for which no
// load would be heard.
void HeadlessRunner::Start(std::uint64_t framesBefore) {
    if (started_) return;
    started_ = true;
    // A scene the run starts with became active before the run's first frame.
    const std::string& active = world_.Scenes().ActiveSceneName();
    if (!active.empty()) SceneBecameActive(active, framesBefore);
}

// Only the section right after the current one can begin. A scene named by a later section does
// not skip ahead, and a load that matches nothing leaves the current section playing.
void HeadlessRunner::SceneBecameActive(const std::string& name, std::uint64_t frame) {
    const std::size_t next = section_ + 1;
    if (next >= script_.Sections().size()) return;
    const std::string& wanted = script_.Sections()[next].scene;
    // The script's name is resolved through the build list before comparing. An empty result falls
    // back to the name as written.
    const std::string& canonical = world_.Scenes().BuildList().Canonical(wanted);
    if ((canonical.empty() ? wanted : canonical) == name) BeginSection(next, frame);
}

void HeadlessRunner::BeginSection(std::size_t index, std::uint64_t base) {
    const ScriptSection& old = script_.Sections()[section_];
    const ScriptSection& now = script_.Sections()[index];
    // Counted before the state below is reset, while consumed_ still describes the old section.
    const auto unplayed = std::find(consumed_.begin(), consumed_.end(), false);
    if (unplayed != consumed_.end()) {
        const ScriptEvent& first = old.events[static_cast<std::size_t>(unplayed - consumed_.begin())];
        const auto left = static_cast<std::size_t>(std::count(consumed_.begin(), consumed_.end(), false));
        world_.GetLog().Warning("input script " + Where(first.source, first.line) + ": " + std::to_string(left) +
                                (left == 1 ? " event was" : " events were") + " not played: scene \"" + now.scene +
                                "\" became active first");
    }
    section_ = index;
    // Event frames count from here: if the scene became active in frame 120, an event for frame 1
    // is due in frame 121.
    base_ = base;
    baseTime_ = frameEnd_;
    next_ = 0;
    nextTimed_ = 0;
    timedInFlight_ = 0;
    consumed_.assign(now.events.size(), false);
    // Queued inputs hold indexes into the old section's events. Applied later, they would mark the
    // wrong entries of consumed_ and take timedInFlight_ below zero.
    loop_.Timeline().Clear();
    // A scene's section plays as the same script does when the run starts with the
    // scene: nothing held. Keys a level's script leaves down would otherwise run on
    // into the next level.
    world_.GetInput().ReleaseAll();
    if (UiSystem* ui = world_.Svc().ui) ui->ReleasePointers();
    pendingUps_.clear();
}

// Must run for every game frame in turn: a release is matched by its exact frame number, so one
// whose frame was skipped would stay pending.
void HeadlessRunner::ApplyDue(std::uint64_t frame) {
    // The releases due now, in the order of their taps, taken out in one pass: a
    // script may tap thousands of times in one frame.
    std::vector<PendingUp> due;
    std::vector<PendingUp> later;
    for (PendingUp& p : pendingUps_) (p.frame == frame ? due : later).push_back(std::move(p));
    pendingUps_ = std::move(later);
    // Releases go before the frame's new events. For taps of one key in frames 10 and 11, frame 11
    // first lifts the key and then presses it again.
    for (const PendingUp& p : due) Apply(p.event);
    const std::vector<ScriptEvent>& events = script_.Sections()[section_].events;
    while (next_ < events.size()) {
        const ScriptEvent& e = events[next_];
        // Time-stamped events belong to DeliverTimed's own cursor and are marked consumed when
        // applied, not here.
        if (e.seconds) {
            ++next_;
            continue;
        }
        // The loop stops at the first event due later, so it relies on frame-numbered events
        // standing in frame order.
        const std::uint64_t due = base_ + e.frame;
        // Events of frames a world had run before this runner started never come.
        if (due > frame) break;
        // Marked before the check for late events, so one that is passed by is not reported as
        // unplayed by BeginSection.
        consumed_[next_++] = true;
        if (due < frame) continue;
        if (e.action != ScriptEvent::Action::Tap) {
            Apply(e);
            continue;
        }
        ScriptEvent down = e;
        down.action = ScriptEvent::Action::Down;
        ScriptEvent up = e;
        up.action = ScriptEvent::Action::Up;
        pendingUps_.push_back({frame + 1, up});
        Apply(down);
    }
}

void HeadlessRunner::DeliverTimed(double until) {
    const std::vector<ScriptEvent>& events = script_.Sections()[section_].events;
    for (; nextTimed_ < events.size(); ++nextTimed_) {
        const ScriptEvent& e = events[nextTimed_];
        if (!e.seconds) continue;
        // In a section whose first frame began at 2.0 s, an event stamped 0.5 is due at 2.5 s.
        // Events past `until` wait, with the cursor left on them for the next call.
        const double time = baseTime_ + *e.seconds;
        if (time > until + InputTimeline::kSlack) break;
        if (e.action != ScriptEvent::Action::Tap) {
            PushTimed(e, time);
            continue;
        }
        // A tap's down and up share the time: the timeline puts the up on the next frame.
        ScriptEvent down = e;
        down.action = ScriptEvent::Action::Down;
        ScriptEvent up = e;
        up.action = ScriptEvent::Action::Up;
        PushTimed(down, time);
        PushTimed(up, time);
    }
}

void HeadlessRunner::PushTimed(const ScriptEvent& e, double time) {
    TimedInput in;
    in.time = time;
    // Keys, pad buttons and UI buttons are two-state controls; a pointer's events, as
    // a mouse's from the window, simply keep their order.
    const bool twoState = e.device == ScriptEvent::Device::Key || e.device == ScriptEvent::Device::Pad ||
                          e.device == ScriptEvent::Device::Button;
    if (twoState && (e.action == ScriptEvent::Action::Down || e.action == ScriptEvent::Action::Up)) {
        in.edge = e.action == ScriptEvent::Action::Down ? TimedInput::Edge::Down : TimedInput::Edge::Up;
        in.control = TimelineControl(e);
    }
    // Copied now because nextTimed_ will have moved on by the time the input is applied. Both
    // halves of a tap carry the same index.
    const std::size_t index = nextTimed_;
    in.apply = [this, e, index](World& w) {
        --timedInFlight_;
        lastTimedFrame_ = w.GetTime().FrameCount();
        if (index < consumed_.size()) consumed_[index] = true;
        Apply(e);
    };
    // Counts inputs, not script events, so a tap adds two. Each is taken off again when its apply
    // runs.
    ++timedInFlight_;
    loop_.Timeline().Push(std::move(in));
}

std::uint32_t HeadlessRunner::TimelineControl(const ScriptEvent& e) {
    // Keys by their number, pad buttons after them, UI buttons by path after those.
    constexpr std::uint32_t kPad = 0x100;
    constexpr std::uint32_t kButtons = 0x200;
    switch (e.device) {
        case ScriptEvent::Device::Key: return static_cast<std::uint32_t>(Input::KeyFromName(e.control));
        case ScriptEvent::Device::Pad: {
            PadButton b = PadButton::A;
            Input::PadButtonFromName(e.control, b);
            return kPad + static_cast<std::uint32_t>(b);
        }
        case ScriptEvent::Device::Button: {
            // A button's number is its place in a list that only grows, so it stays the same
            // across sections. The first path seen gets 0x200, the second 0x201.
            auto it = std::find(buttonControls_.begin(), buttonControls_.end(), e.control);
            if (it == buttonControls_.end()) it = buttonControls_.insert(buttonControls_.end(), e.control);
            return kButtons + static_cast<std::uint32_t>(it - buttonControls_.begin());
        }
        default: return 0;
    }
}

// An empty cursor is not enough: inputs already pushed may still wait on the timeline for a later
// frame, such as the release of a tap.
bool HeadlessRunner::TimedDone() const {
    const std::vector<ScriptEvent>& events = script_.Sections()[section_].events;
    const bool delivered = std::none_of(events.begin() + static_cast<std::ptrdiff_t>(nextTimed_), events.end(),
                                        [](const ScriptEvent& e) { return e.seconds.has_value(); });
    return delivered && timedInFlight_ == 0;
}

bool HeadlessRunner::SectionedRunOver(std::uint64_t frame) {
    const std::vector<ScriptSection>& sections = script_.Sections();
    const ScriptSection& current = sections[section_];
    const bool eventsDone = next_ >= current.events.size() && pendingUps_.empty() && TimedDone();
    const std::uint64_t lastDue = std::max(base_ + current.LastFrame(), lastTimedFrame_);
    // With the last event due in frame 300, frame 360 still runs and the run stops before 361.
    if (section_ + 1 == sections.size()) return eventsDone && frame > lastDue + kTailFrames;
    // While more sections follow, the wait starts from the last due frame: 300 gives a stop before
    // frame 7501.
    if (!eventsDone || frame <= lastDue + kSectionWaitFrames) return false;
    WarnUnreached("its scene did not become active within " + std::to_string(kSectionWaitFrames) + " frames of frame " +
                  std::to_string(lastDue));
    return true;
}

// Warns once per runner, since Run may be called again after the end. Callers make sure a next
// section exists.
void HeadlessRunner::WarnUnreached(const std::string& why) {
    if (warnedUnreached_) return;
    warnedUnreached_ = true;
    const ScriptSection& next = script_.Sections()[section_ + 1];
    world_.GetLog().Warning("input script " + Where(next.source, next.line) + ": @scene " + next.scene +
                            " was not reached: " + why);
}

// Taps do not arrive here whole: ApplyDue and DeliverTimed split them into a Down and an Up first.
void HeadlessRunner::Apply(const ScriptEvent& e) {
    using A = ScriptEvent::Action;
    using D = ScriptEvent::Device;
    Input& in = world_.GetInput();
    switch (e.action) {
        case A::Quit:
            world_.Quit();
            return;
        case A::FocusLost:
            world_.SetAppPaused(true);
            return;
        case A::FocusGained:
            world_.SetAppPaused(false);
            return;
        case A::Stick:
            in.SetPadStick({e.x, e.y});
            return;
        default:
            break;
    }
    const bool down = e.action == A::Down;
    if (e.device == D::Key) {
        Key k = Input::KeyFromName(e.control);
        if (e.action == A::Hold)
            in.KeyHold(k);
        else
            down ? in.KeyDown(k) : in.KeyUp(k);
    } else if (e.device == D::Pad) {
        PadButton b;
        // An unknown pad button name is ignored without a log entry, and `b` is not read.
        if (!Input::PadButtonFromName(e.control, b)) return;
        if (e.action == A::Hold)
            in.PadButtonHold(b);
        else
            down ? in.PadButtonDown(b) : in.PadButtonUp(b);
    } else if (e.device == D::Pointer) {
        const PointerEvent::Kind kind = down                  ? PointerEvent::Kind::Down
                                        : e.action == A::Move ? PointerEvent::Kind::Move
                                                              : PointerEvent::Kind::Up;
        in.Pointer({kind, e.pointer, {e.x, e.y}});
    } else if (e.device == D::Button) {
        // A presser that was never set is reported like a missing button, for the press and for
        // the release.
        if (!buttonPresser_ || !buttonPresser_(world_, e.control, down))
            world_.GetLog().Error("input script " + Where(e.source, e.line) + ": no button \"" + e.control +
                                  "\" to press");
    }
}

}  // namespace engine
