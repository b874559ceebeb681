/*
 * Plays an input script into a world, one fixed-length step at a time, with no window. Run drives
 * the loop: it passes the world a callback that hands over the input due in that frame, and calls
 * the observer after the step. The script position is shared state: the section playing, its base
 * frame, the next event and the releases still owed for taps. A scene load heard during a step may
 * move that position to the next section, which also drops input still held.
 */
#include "engine/app/HeadlessRunner.h"

#include "engine/app/World.h"
#include "engine/ui/UiSystem.h"

namespace engine {

namespace {

std::string Where(const std::string& source, int line) {
    return source.empty() ? "line " + std::to_string(line) : source + ":" + std::to_string(line);
}

}  // namespace

HeadlessRunner::HeadlessRunner(World& world, InputScript script) : world_(world), script_(std::move(script)) {}

// `ran` counts this call's frames while event times use the world's frame count, so a second
// Run(n) continues the script instead of replaying it.
std::uint64_t HeadlessRunner::Run(std::uint64_t frames) {
    Start();
    const bool toEnd = frames == 0;
    const bool sectioned = script_.HasSceneSections();
    if (toEnd && !sectioned) frames = script_.LastFrame() + 60;
    // Scene loads happen inside Step; the runner hears them only while it runs, so
    // it may be moved between runs.
    SceneLoadedSubscription loads = world_.Scenes().Subscribe(
        [this](const std::string& name) { SceneBecameActive(name, world_.GetTime().FrameCount()); });
    std::uint64_t ran = 0;
    while (!world_.QuitRequested()) {
        // The number of the frame about to be stepped: a world that has run 10 frames gets the
        // events due at 11.
        const std::uint64_t frame = world_.GetTime().FrameCount() + 1;
        if (toEnd && sectioned ? SectionedRunOver(frame) : ran >= frames) break;
        world_.Step(kFrameTime, [&](World&) { ApplyDue(frame); });
        ++ran;
        if (frameObserver_) frameObserver_(world_, frame);
    }
    // A quit during the last section leaves nothing unreached, so the warning needs a section
    // after the current one.
    if (world_.QuitRequested() && section_ + 1 < script_.Sections().size()) WarnUnreached("the run ended first");
    return ran;
}

void HeadlessRunner::Start() {
    if (started_) return;
    started_ = true;
    // A scene the run starts with became active before the run's first frame.
    const std::string& active = world_.Scenes().ActiveSceneName();
    if (!active.empty()) SceneBecameActive(active, world_.GetTime().FrameCount());
}

// Sections are taken strictly in script order: a scene other than the one the next section names
// changes nothing. The script's name goes through the build list first, and stands as written when
// the list has no canonical form.
void HeadlessRunner::SceneBecameActive(const std::string& name, std::uint64_t frame) {
    const std::size_t next = section_ + 1;
    if (next >= script_.Sections().size()) return;
    const std::string& wanted = script_.Sections()[next].scene;
    const std::string& canonical = world_.Scenes().BuildList().Canonical(wanted);
    if ((canonical.empty() ? wanted : canonical) == name) BeginSection(next, frame);
}

void HeadlessRunner::BeginSection(std::size_t index, std::uint64_t base) {
    const ScriptSection& old = script_.Sections()[section_];
    const ScriptSection& now = script_.Sections()[index];
    // Must come before the position is overwritten below, as it counts with the old section's
    // next_: 5 events with next_ at 3 report 2 as not played.
    if (next_ < old.events.size()) {
        const ScriptEvent& first = old.events[next_];
        const std::size_t left = old.events.size() - next_;
        world_.GetLog().Warning("input script " + Where(first.source, first.line) + ": " + std::to_string(left) +
                                (left == 1 ? " event was" : " events were") + " not played: scene \"" + now.scene +
                                "\" became active first");
    }
    section_ = index;
    base_ = base;
    next_ = 0;
    // A scene's section plays as the same script does when the run starts with the
    // scene: nothing held. Keys a level's script leaves down would otherwise run on
    // into the next level.
    world_.GetInput().ReleaseAll();
    if (UiSystem* ui = world_.Svc().ui) ui->ReleasePointers();
    pendingUps_.clear();
}

void HeadlessRunner::ApplyDue(std::uint64_t frame) {
    // Owed releases go first, so a control tapped at 10 and again at 11 gets its up before its
    // second down in frame 11.
    for (std::size_t i = 0; i < pendingUps_.size();) {
        if (pendingUps_[i].frame == frame) {
            const ScriptEvent up = pendingUps_[i].event;
            pendingUps_.erase(pendingUps_.begin() + static_cast<std::ptrdiff_t>(i));
            Apply(up);
        } else {
            ++i;
        }
    }
    const std::vector<ScriptEvent>& events = script_.Sections()[section_].events;
    while (next_ < events.size()) {
        const ScriptEvent& e = events[next_];
        const std::uint64_t due = base_ + e.frame;
        // Events of frames a world had run before this runner started never come.
        if (due > frame) break;
        ++next_;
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

bool HeadlessRunner::SectionedRunOver(std::uint64_t frame) {
    const std::vector<ScriptSection>& sections = script_.Sections();
    const ScriptSection& current = sections[section_];
    const bool eventsDone = next_ >= current.events.size() && pendingUps_.empty();
    const std::uint64_t lastDue = base_ + current.LastFrame();
    // With the last due frame at 100, frame 160 still runs and the run stops before 161.
    if (section_ + 1 == sections.size()) return eventsDone && frame > lastDue + 60;
    if (!eventsDone || frame <= lastDue + kSectionWaitFrames) return false;
    WarnUnreached("its scene did not become active within " + std::to_string(kSectionWaitFrames) + " frames of frame " +
                  std::to_string(lastDue));
    return true;
}

// Speaks once per runner. Callers make sure that a section follows the current one, since it is
// indexed unchecked.
void HeadlessRunner::WarnUnreached(const std::string& why) {
    if (warnedUnreached_) return;
    warnedUnreached_ = true;
    const ScriptSection& next = script_.Sections()[section_ + 1];
    world_.GetLog().Warning("input script " + Where(next.source, next.line) + ": @scene " + next.scene +
                            " was not reached: " + why);
}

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
        default:
            break;
    }
    // ApplyDue has split taps into a down and an up, so what is not a down here is an up.
    const bool down = e.action == A::Down;
    if (e.device == D::Key) {
        Key k = Input::KeyFromName(e.control);
        down ? in.KeyDown(k) : in.KeyUp(k);
    } else if (e.device == D::Pad) {
        PadButton b;
        if (Input::PadButtonFromName(e.control, b)) down ? in.PadButtonDown(b) : in.PadButtonUp(b);
    } else if (e.device == D::Button) {
        if (!buttonPresser_ || !buttonPresser_(world_, e.control, down))
            world_.GetLog().Error("input script " + Where(e.source, e.line) + ": no button \"" + e.control +
                                  "\" to press");
    }
}

}  // namespace engine
