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
    enum class Action { Down, Up, Tap, Quit, FocusLost, FocusGained, Move, Hold, Stick };
    enum class Device { None, Key, Pad, Button, Pointer };
    /// Applied at the start of this frame of its section (its first frame = 1); 0 for
    /// a time-stamped event.
    std::uint64_t frame = 0;
    /// A time-stamped event: real seconds from its section's start. It is stamped at
    /// that real time and belongs to the game frame the time falls in.
    std::optional<double> seconds;
    Action action = Action::Tap;
    Device device = Device::None;
    /// Key or pad button name ("Space", "A"), or a UI button's object path.
    std::string control;
    /// Pointer events: the pointer's id (0 = the mouse) and its position in view
    /// pixels. Stick: the left stick's lean, each axis -1..1 after the dead zone.
    std::int64_t pointer = 0;
    float x = 0.0f;
    float y = 0.0f;
    /// Where the event is written: the script file (an included file's own path) and line.
    std::string source;
    int line = 0;
};

/// A stretch of a script whose frames count from one starting point: the run's first
/// frame, or the first frame of a scene (`@scene NAME`).
struct ScriptSection {
    /// The scene whose activation starts the section; empty for the run's start.
    std::string scene;
    /// Where the `@scene` line is written (empty source for the run's start).
    std::string source;
    int line = 0;
    std::vector<ScriptEvent> events;

    /// Frame-numbered events due at the start of `frame` of this section (taps
    /// expanded into down, then up a frame later).
    std::vector<ScriptEvent> EventsAt(std::uint64_t frame) const;
    /// The section's last frame with a frame-numbered event (a tap's up included); 0
    /// when there is none.
    std::uint64_t LastFrame() const;
    /// The latest time of a time-stamped event, s; 0 when there is none.
    double LastTime() const;
};

/// A replayable input script: one event or directive per line,
///
///     <when> down|up|tap key:<Key> | pad:<Button> | button:<object path>
///     <when> down|up|tap|move pointer:<id>@<x>,<y>
///     <when> hold key:<Key> | pad:<Button>
///     <when> stick <x>,<y>
///     <when> quit | focus-lost | focus-gained
///     @scene <scene name>
///     include <file>
///
/// '#' starts a comment. <when> is a game frame number (`120`) or a real time in
/// seconds with an "s" (`2.350s`, at most three decimals' worth of meaning). A
/// frame-numbered tap is a down in that frame and an up in the next. A time-stamped
/// event is stamped at that real time, as a platform event is, and goes to the game
/// frame the time falls in (at the run's display rate and game speed); a tap's down
/// and up share the time, so the up lands on the next game frame. Keys use
/// engine::Input's names (Space, Left, A, ...). Frames count from 1, times from 0;
/// neither may decrease within a section (each kind on its own). Frame-numbered
/// events of one frame apply in their order, so a down and an up of the same frame
/// are a press shorter than a frame. A pointer is the mouse (id 0) or a finger, at a
/// position in view pixels (1280x720, as the UI sees it; `move` drags it). `hold`
/// holds a key or pad button without a press, as one held since before the section
/// began. `stick` sets the left stick's lean after the dead zone, each axis -1..1,
/// until the next `stick` line.
///
/// Sections. The events before the first `@scene` line count frames from the run's
/// first frame. After `@scene NAME`, frames count from the frame NAME became the
/// active scene: frame 1 is the first frame the scene runs, the same numbering a
/// script sees when the scene is the one the run starts with (a scene already active
/// when the run starts counts as starting then). Sections are reached in order: each
/// begins when its scene next becomes active (by a load, a reload or a fallback)
/// after the section before it began; NAME may be a build-list alias. A section
/// begins with nothing held (keys, pad buttons, pointers and taps are let go), as a
/// run that starts with the scene does. Events of a section still due when the next
/// one begins are not played (a warning says so).
///
///     5 tap button:Canvas/StartMenu/Play
///     @scene cutScene
///     5 tap button:Canvas/Skip
///     @scene Level1
///     include level1.txt
///
/// `include FILE` reads FILE in place of its line: its lines join the current section
/// and may start sections of their own. FILE is relative to the folder of the script
/// that names it; absolute paths and ".." parts are refused, so a script reaches
/// nothing outside its own folder. Includes nest up to kMaxIncludeDepth deep, and a
/// script with all its includes stays within kMaxScriptBytes. Only scripts read from
/// a file (Load) may include.
class InputScript {
public:
    /// Scripts are small text files; anything larger (all includes together) is not a script.
    static constexpr std::uintmax_t kMaxScriptBytes = 4u << 20;
    static constexpr int kMaxIncludeDepth = 8;
    /// Latest time a line may name, s (over two years).
    static constexpr double kMaxSeconds = 7.0e7;

    InputScript();

    /// Parses `text`; on failure returns nullopt and sets `error` to one line
    /// naming `sourceName`, the line number and the reason. `include` is refused.
    static std::optional<InputScript> Parse(std::string_view text, const std::string& sourceName, std::string& error);
    /// Reads and parses a script file and the files it includes; errors name the file
    /// and line at fault and the include lines that led there.
    static std::optional<InputScript> Load(const std::filesystem::path& file, std::string& error);

    /// Every section in order; the first is the run's start (scene ""), possibly empty.
    const std::vector<ScriptSection>& Sections() const { return sections_; }
    /// True when the script has `@scene` sections.
    bool HasSceneSections() const { return sections_.size() > 1; }
    /// The events of the run's start (before any `@scene`), frames from the run's first frame.
    const std::vector<ScriptEvent>& Events() const { return sections_.front().events; }
    /// Events of the run's start due at `frame` (taps expanded into down, then up).
    std::vector<ScriptEvent> EventsAt(std::uint64_t frame) const { return sections_.front().EventsAt(frame); }
    /// The line that reads back as `e` (its frame, action and control; no comment).
    static std::string Line(const ScriptEvent& e);

    /// Frames the script needs at the least: the sum of every section's last frame (a
    /// section begins no earlier than the events before it end). Without sections,
    /// the last frame with a frame-numbered event.
    std::uint64_t LastFrame() const;

private:
    std::vector<ScriptSection> sections_;
};

}  // namespace engine
