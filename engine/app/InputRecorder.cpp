/*
 * Turns the input a world receives into script text, one section per active scene. Between
 * BeginFeed and EndFeed the listener callbacks each build a ScriptEvent and pass it to Add, which
 * stamps the section's frame on it and gathers it in frame_. EndFeed turns that batch into lines
 * through InputScript::Line, appends them to lines_ and hands them to Emit, which writes to the
 * stream if one is open. A scene becoming active replaces header_ and empties lines_, so both
 * describe the current section alone.
 */
#include "engine/app/InputRecorder.h"

#include <algorithm>

#include "engine/app/World.h"

namespace engine {

InputRecorder::InputRecorder(World& world) : world_(world) {
    loads_ = world_.Scenes().Subscribe([this](const std::string& name) { SceneBecameActive(name); });
    // Build and seed are set here so that SectionRecording has them even before a scene becomes
    // active.
    header_.build = RecordingHeader::ThisBuild();
    header_.seed = world_.Options().seed;
}

// Without this the input would keep a pointer to a destroyed listener. It needs world_ and its
// input to be alive still.
InputRecorder::~InputRecorder() { world_.GetInput().SetListener(nullptr); }

RecordingHeader InputRecorder::HeaderNow() const {
    RecordingHeader header;
    header.build = RecordingHeader::ThisBuild();
    header.scene = scene_;
    header.seed = world_.Options().seed;
    header.gameSpeed = world_.GameSpeed();
    header.gameSpeedForRun = world_.GameSpeedOverridden();
    const Bindings& bindings = world_.Config().GetBindings();
    if (!bindings.IsDefault()) header.bindings = bindings.ToJson();
    // The snapshot from SceneBuilding wins, because the store may have changed while the scene was
    // built. It is null when no build was noted since the last section, and then the store's
    // present content is taken.
    header.store = storeAtBuild_.is_null() ? world_.Store().ToJson() : storeAtBuild_;
    return header;
}

void InputRecorder::SceneBuilding() { storeAtBuild_ = world_.Store().ToJson(); }

// The order matters: HeaderNow reads scene_ and storeAtBuild_, so the name is set before it and
// the snapshot dropped after it. Clearing heldWritten_ makes the next BeginFeed write the held
// controls again for the new section.
void InputRecorder::SceneBecameActive(const std::string& name) {
    scene_ = name;
    base_ = world_.GetTime().FrameCount();
    header_ = HeaderNow();
    storeAtBuild_ = nullptr;
    lines_.clear();
    heldWritten_ = false;
    Emit("@scene " + name + "\n");
}

std::uint64_t InputRecorder::SectionFrame() const {
    // With base_ at 100, world frame 101 is section frame 1 and frame 160 is 60. Frame 100 itself
    // also gives 1, since a script has no frame 0.
    const std::uint64_t now = world_.GetTime().FrameCount();
    // Input fed before any frame of the section belongs to its first.
    return now > base_ ? now - base_ : 1;
}

void InputRecorder::BeginFeed() {
    // Set before WriteHeldState, so that Add gathers the hold lines with the frame's other events
    // instead of sending each at once.
    feeding_ = true;
    if (!heldWritten_) WriteHeldState();
}

void InputRecorder::WriteHeldState() {
    heldWritten_ = true;
    const Input& in = world_.GetInput();
    ScriptEvent e;
    e.frame = SectionFrame();
    e.action = ScriptEvent::Action::Hold;
    e.device = ScriptEvent::Device::Key;
    for (int i = 1; i < static_cast<int>(Key::Count); ++i)
        if (in.Held(static_cast<Key>(i))) {
            e.control = std::string(Input::KeyName(static_cast<Key>(i)));
            Add(e);
        }
    e.device = ScriptEvent::Device::Pad;
    for (int i = 0; i < static_cast<int>(PadButton::Count); ++i)
        if (in.PadHeld(static_cast<PadButton>(i))) {
            e.control = std::string(Input::PadButtonName(static_cast<PadButton>(i)));
            Add(e);
        }
    // A centred stick needs no line, because a replayed section starts with it centred.
    if (in.PadStick() != glm::vec2(0.0f)) {
        ScriptEvent stick;
        stick.frame = e.frame;
        stick.action = ScriptEvent::Action::Stick;
        stick.x = in.PadStick().x;
        stick.y = in.PadStick().y;
        Add(stick);
    }
}

void InputRecorder::EndFeed() {
    feeding_ = false;
    if (frame_.empty()) return;
    std::string text;
    for (const ScriptEvent& e : frame_) text += InputScript::Line(e) + "\n";
    frame_.clear();
    lines_ += text;
    Emit(text);
}

void InputRecorder::Add(ScriptEvent e) {
    e.frame = SectionFrame();
    // As the input keeps them (Input::Pointer): a pointer's moves in a row, the last.
    if (e.action == ScriptEvent::Action::Move && !frame_.empty() && frame_.back().action == e.action &&
        frame_.back().device == ScriptEvent::Device::Pointer && frame_.back().pointer == e.pointer) {
        // Just the last gathered event is compared. Moves of pointer 1, 1, 2, 1 in one frame
        // therefore leave three lines: 1, 2, 1.
        frame_.back() = e;
        return;
    }
    frame_.push_back(std::move(e));
    // Outside a frame's platform events (nothing should come there) the line goes at once.
    if (!feeding_) EndFeed();
}

void InputRecorder::AppPaused(bool paused) {
    ScriptEvent e;
    e.action = paused ? ScriptEvent::Action::FocusLost : ScriptEvent::Action::FocusGained;
    Add(e);
}

void InputRecorder::QuitAsked() {
    ScriptEvent e;
    e.action = ScriptEvent::Action::Quit;
    Add(e);
}

namespace {
ScriptEvent::Action ActionOf(InputListener::Change change) {
    switch (change) {
        case InputListener::Change::Down: return ScriptEvent::Action::Down;
        case InputListener::Change::Up: return ScriptEvent::Action::Up;
        case InputListener::Change::Hold: break;
    }
    return ScriptEvent::Action::Hold;
}
}  // namespace

void InputRecorder::AddControl(ScriptEvent::Device device, std::string_view name, Change change) {
    ScriptEvent e;
    e.action = ActionOf(change);
    e.device = device;
    e.control = std::string(name);
    Add(e);
}

void InputRecorder::KeyChanged(Key k, Change change) { AddControl(ScriptEvent::Device::Key, Input::KeyName(k), change); }

void InputRecorder::PadButtonChanged(PadButton b, Change change) {
    AddControl(ScriptEvent::Device::Pad, Input::PadButtonName(b), change);
}

void InputRecorder::PadStickChanged(glm::vec2 stick) {
    ScriptEvent e;
    e.action = ScriptEvent::Action::Stick;
    e.x = stick.x;
    e.y = stick.y;
    Add(e);
}

void InputRecorder::PointerArrived(const PointerEvent& p) {
    // A pointer moving with nothing pressed (a mouse hovering) only tints what it is
    // over: left out, a long hover would make a recording too large to read back.
    const auto down = std::find(pointersDown_.begin(), pointersDown_.end(), p.id);
    if (p.kind == PointerEvent::Kind::Move && down == pointersDown_.end()) return;
    // The iterator found above may be invalid after push_back. That does no harm, since the Up
    // test below fails first for a Down event.
    if (p.kind == PointerEvent::Kind::Down && down == pointersDown_.end()) pointersDown_.push_back(p.id);
    if (p.kind == PointerEvent::Kind::Up && down != pointersDown_.end()) pointersDown_.erase(down);
    ScriptEvent e;
    e.action = p.kind == PointerEvent::Kind::Down ? ScriptEvent::Action::Down
               : p.kind == PointerEvent::Kind::Up ? ScriptEvent::Action::Up
                                                  : ScriptEvent::Action::Move;
    e.device = ScriptEvent::Device::Pointer;
    e.pointer = p.id;
    e.x = p.position.x;
    e.y = p.position.y;
    Add(e);
}

std::string InputRecorder::SectionRecording(std::uint64_t endAfter) const {
    std::string text = header_.Text() + "@scene " + scene_ + "\n" + lines_;
    if (endAfter == 0) return text;
    ScriptEvent end;
    // At section frame 120 with endAfter 30, the quit line names frame 150.
    end.frame = SectionFrame() + endAfter;
    end.action = ScriptEvent::Action::Quit;
    return text + "# the run ended " + std::to_string(endAfter) + " frames before this\n" + InputScript::Line(end) +
           "\n";
}

bool InputRecorder::StreamTo(const std::filesystem::path& file, std::string& error) {
    stream_.emplace(OutputFile::Create(file));
    if (!stream_->Ok()) {
        error = "the recording: " + stream_->Error();
        // Dropping the failed stream turns later Emit calls into no-ops.
        stream_.reset();
        return false;
    }
    // The section so far goes out first, so that lines emitted later continue a recording that
    // already has its header.
    Emit(SectionRecording());
    return true;
}

bool InputRecorder::EndStream(std::string& error) {
    error.clear();
    if (!stream_) return true;
    const bool whole = stream_->Close();
    if (!whole) error = "the recording: " + stream_->Error();
    stream_.reset();
    return whole;
}

void InputRecorder::Emit(const std::string& text) {
    // A stream that has failed is kept rather than reset, so that EndStream can still report its
    // error.
    if (!stream_ || !stream_->Ok()) return;
    if (stream_->Write(text)) return;
    world_.GetLog().Error("the recording: " + stream_->Error() + "; the rest of the run is not recorded");
}

}  // namespace engine
