#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// One scripted input event of a headless run.
struct ScriptEvent {
    enum class Action { Down, Up, Tap, Quit, FocusLost, FocusGained };
    enum class Device { None, Key, Pad, Button };
    std::uint64_t frame = 0;  // applied at the start of this frame (first frame = 1)
    Action action = Action::Tap;
    Device device = Device::None;
    /// Key or pad button name ("Space", "A"), or a UI button's object path.
    std::string control;
    int line = 0;
};

/// A replayable input script: one event per line,
///
///     <frame> down|up|tap key:<Key> | pad:<Button> | button:<object path>
///     <frame> quit | focus-lost | focus-gained
///
/// '#' starts a comment. A tap is a down in that frame and an up in the next.
/// Frames must not decrease. Keys use engine::Input's names (Space, Left, A, ...).
class InputScript {
public:
    /// Parses `text`; on failure returns nullopt and sets `error` to one line
    /// naming `sourceName`, the line number and the reason.
    static std::optional<InputScript> Parse(std::string_view text, const std::string& sourceName,
                                            std::string& error);
    static std::optional<InputScript> Load(const std::filesystem::path& file, std::string& error);

    const std::vector<ScriptEvent>& Events() const { return events_; }
    /// Events due at the start of `frame` (taps expanded into down, then up a frame later).
    std::vector<ScriptEvent> EventsAt(std::uint64_t frame) const;
    std::uint64_t LastFrame() const;

private:
    std::vector<ScriptEvent> events_;
};

}  // namespace engine
