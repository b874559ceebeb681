#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/app/InputScript.h"
#include "engine/app/RecordingHeader.h"
#include "engine/input/Input.h"
#include "engine/scene/SceneManager.h"
#include "engine/store/OutputFile.h"

namespace engine {

class World;

/// Writes down every input the platform gives a world, in the world's frames, as an
/// input script that replays the run (InputScript's grammar under a RecordingHeader).
///
/// Only what arrives in a frame's platform-event step counts (World::Step's
/// `feedEvents`): keys, pad buttons and the stick, pointer and touch events by
/// position (moves only while pressed: a hovering mouse changes nothing but tints),
/// focus lost and regained (the app-paused notification), a quit. What the
/// game does to its own input (an advert card taking the keys, a script's section
/// letting go) happens again in the replay by itself. Every scene that becomes active
/// starts an `@scene` section, the first scene too, so a replay lines the input up with
/// each scene's first frame however long its loading took; the section opens with
/// `hold` lines for what is still held then, as a replayed section begins with nothing
/// held. Moves of one pointer in a row within a frame are kept as the last of them.
///
/// The header also keeps the settings store as each scene began to build, so a
/// replay starts from the same coins, lives and level index.
///
/// The world owns one and keeps the current section in memory; StreamTo also writes
/// the whole recording to a file as it goes.
class InputRecorder : public InputListener {
public:
    explicit InputRecorder(World& world);
    ~InputRecorder() override;
    InputRecorder(const InputRecorder&) = delete;
    InputRecorder& operator=(const InputRecorder&) = delete;

    /// Writes the recording to `file` from now on: a header naming the current
    /// section's scene, that section so far, then every frame's lines as the frame's
    /// events end (written straight through, so a crash keeps what came before). False
    /// with `error` when the file cannot be created. A later write error is logged
    /// once and ends the file's recording; EndStream reports it.
    bool StreamTo(const std::filesystem::path& file, std::string& error);
    /// Closes the file StreamTo opened. False, with `error` ("the recording: cannot
    /// write <file>: <reason>"), when any of it could not be written: the file is not
    /// the whole run.
    bool EndStream(std::string& error);

    /// The current section as a recording of its own: a header naming its scene, the
    /// seed and the bindings at its start, then its lines; with `endAfter` frames, a
    /// `quit` that many frames past the frame running now ends its replay there.
    std::string SectionRecording(std::uint64_t endAfter = 0) const;
    /// The scene of the current section ("" before any scene became active).
    const std::string& SectionScene() const { return scene_; }

    // ---- World side ----
    /// A frame's platform events begin / end (the listener is set in between).
    void BeginFeed();
    void EndFeed();
    /// A scene is about to be built: the store it starts from is noted.
    void SceneBuilding();
    /// The app-paused notification is sent during the platform events.
    void AppPaused(bool paused);
    /// A quit is asked for during the platform events.
    void QuitAsked();

    // InputListener
    void KeyChanged(Key k, Change change) override;
    void PadButtonChanged(PadButton b, Change change) override;
    void PadStickChanged(glm::vec2 stick) override;
    void PointerArrived(const PointerEvent& e) override;

private:
    void SceneBecameActive(const std::string& name);
    void WriteHeldState();
    void Add(ScriptEvent e);
    // A key's or pad button's change.
    void AddControl(ScriptEvent::Device device, std::string_view name, Change change);
    void Emit(const std::string& text);
    RecordingHeader HeaderNow() const;
    std::uint64_t SectionFrame() const;

    World& world_;
    SceneLoadedSubscription loads_;
    // The current section: its scene, the frame before its first, its header, its lines.
    std::string scene_;
    std::uint64_t base_ = 0;
    RecordingHeader header_;
    std::string lines_;
    // The store as the scene being loaded began to build.
    nlohmann::json storeAtBuild_;
    // The section's held state has been written (at its first frame).
    bool heldWritten_ = false;
    // The events of the frame being fed, written when it ends.
    std::vector<ScriptEvent> frame_;
    bool feeding_ = false;
    // Pointers pressed and not yet let go (only their moves matter).
    std::vector<std::int64_t> pointersDown_;
    std::optional<OutputFile> stream_;
};

}  // namespace engine
