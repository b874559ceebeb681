/*
 * Parses input scripts into sections of events, writes single events back as script lines, and
 * answers which events fall on a frame. Parse and Load both hand their text to a ScriptReader,
 * whose Read splits it into lines and sends each to Scene, Include or Event. Include calls Read
 * again for the named file, so the reader's state (current section, last frame and time, bytes
 * used, open files) carries on across files. The first bad line ends the whole read with one
 * message naming its file and line, and the half-filled script is dropped. Line writes the same
 * grammar that Event reads, so a change to one needs the matching change in the other.
 */
#include "engine/app/InputScript.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <fstream>
#include <sstream>

#include "engine/input/Input.h"

namespace engine {

namespace {

namespace fs = std::filesystem;

// Scene names of `@scene` lines: the plain names scene files have.
constexpr std::size_t kMaxSceneName = 64;
// Latest frame a line may name (over two years at 60 frames a second): the sums of
// section lengths and a run's tail of frames then stay far from overflowing.
constexpr std::uint64_t kMaxFrame = 4294967295u;

// Splits at whitespace of any kind, so the carriage return of a Windows line ending disappears as
// well. No word returned is empty, which lets Read look at a word's first character unchecked.
std::vector<std::string> Words(std::string_view line) {
    std::vector<std::string> out;
    std::istringstream in{std::string(line)};
    for (std::string w; in >> w;) out.push_back(w);
    return out;
}

// Pointer positions stay within a sane distance of the view; sticks within -1..1.
constexpr float kMaxCoordinate = 1.0e6f;

// The whole text must be the number: from_chars stops at the "x" of "1.5x", so ptr falls short of
// the end and the text is refused. from_chars also accepts "inf" and "nan", which isfinite turns
// away. On failure `out` may already have been changed.
bool ParseFloat(std::string_view text, float& out) {
    if (text.empty() || text.front() == '+') return false;
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && ptr == text.data() + text.size() && std::isfinite(out) &&
           std::abs(out) <= kMaxCoordinate;
}

// "<x>,<y>"
bool ParsePair(std::string_view text, float& x, float& y) {
    // The split is at the first comma, so "1,2,3" leaves "2,3" for y, and ParseFloat refuses that.
    const std::size_t comma = text.find(',');
    if (comma == std::string_view::npos) return false;
    return ParseFloat(text.substr(0, comma), x) && ParseFloat(text.substr(comma + 1), y);
}

// "<id>@<x>,<y>"
bool ParsePointer(std::string_view text, std::int64_t& id, float& x, float& y) {
    const std::size_t at = text.find('@');
    if (at == std::string_view::npos || at == 0) return false;
    const std::string_view number = text.substr(0, at);
    if (number.front() == '+') return false;
    auto [ptr, ec] = std::from_chars(number.data(), number.data() + number.size(), id);
    return ec == std::errc() && ptr == number.data() + number.size() && ParsePair(text.substr(at + 1), x, y);
}

std::string FormatFloat(float value) {
    char text[32];
    auto [ptr, ec] = std::to_chars(text, text + sizeof text, value);
    return ec == std::errc() ? std::string(text, ptr) : std::string("0");
}

// "2.35s": the shortest plain decimal that reads back as the same time.
std::string FormatSeconds(double seconds) {
    // A plain decimal of the smallest double runs to a few hundred digits.
    char text[512];
    // The fixed format is needed because When refuses exponents: 0.0000001 must come out with all
    // its zeros, not as "1e-07".
    auto [ptr, ec] = std::to_chars(text, text + sizeof text, seconds, std::chars_format::fixed);
    return (ec == std::errc() ? std::string(text, ptr) : std::string("0")) + "s";
}

// Dots and slashes are refused, so a scene name cannot carry a path or an extension. The cast to
// unsigned char is needed because isalnum is undefined for negative char values.
bool IsPlainSceneName(const std::string& name) {
    if (name.empty() || name.size() > kMaxSceneName) return false;
    return std::all_of(name.begin(), name.end(),
                       [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-'; });
}

// Why an include name may not be followed, or "".
std::string IncludeNameProblem(const std::string& name) {
    // The three tests differ on Windows, where "C:file" has a root name and "/file" a root
    // directory although neither is absolute.
    const fs::path path(name);
    if (path.is_absolute() || path.has_root_name() || path.has_root_directory())
        return "absolute paths are not allowed; name a file beside the script";
    // Whole path parts are compared, so "sub/../x" is refused while a file called "a..b" is fine.
    for (const fs::path& part : path)
        if (part == "..") return "\"..\" is not allowed; name a file in the script's folder or below it";
    if (!path.has_filename()) return "names a folder, not a file";
    return {};
}

// Reads a script file of at most `budget` bytes; nothing, with `why`, when it cannot.
std::optional<std::string> ReadScriptFile(const fs::path& file, std::uintmax_t budget, bool tooLargeIsTotal,
                                          std::string& why) {
    // The error_code form reports a missing file through `ec` instead of throwing.
    std::error_code ec;
    const auto size = fs::file_size(file, ec);
    if (ec) {
        why = "cannot read input script: " + ec.message();
        return std::nullopt;
    }
    // The size is checked before anything is read into memory. A file of exactly `budget` bytes
    // still passes, and so does an empty one when the budget is 0.
    if (size > budget) {
        why =
            tooLargeIsTotal ? "the script and its includes are larger than 4 MiB" : "input script is larger than 4 MiB";
        return std::nullopt;
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        why = "cannot open input script";
        return std::nullopt;
    }
    std::stringstream buffer;
    // For an empty file this inserts nothing and sets the buffer's fail bit, but str() still
    // returns "", so an empty script is a valid result and not a failure.
    buffer << in.rdbuf();
    return buffer.str();
}

// Reads script text line by line into sections, following includes depth first.
class ScriptReader {
public:
    // `sections` must outlive the reader and already hold one section, since Event appends to the
    // last one without checking.
    ScriptReader(std::vector<ScriptSection>& sections, bool canInclude)
        : sections_(sections), canInclude_(canInclude) {}

    /// Counts `bytes` of top-level text against the budget.
    void Charge(std::uintmax_t bytes) { bytes_ += bytes; }
    // Marks a file as being read, so that an include leading back to it is found to be a loop.
    void Open(const fs::path& file) { open_.push_back(Identity(file)); }

    bool Read(std::string_view text, const std::string& source, const fs::path& folder, int depth, std::string& error);

private:
    // Holds a reference to the source name passed to Read, so a Line must not be kept beyond that
    // call.
    struct Line {
        const std::string& source;
        int number;
    };

    bool Event(const std::vector<std::string>& words, const Line& at, std::string& error);
    bool Scene(const std::vector<std::string>& words, const Line& at, std::string& error);
    bool Include(const std::vector<std::string>& words, const Line& at, const fs::path& folder, int depth,
                 std::string& error);
    bool Fail(const Line& at, const std::string& why, std::string& error) const;
    static fs::path Identity(const fs::path& file);

    std::vector<ScriptSection>& sections_;
    // False for text that came without a file, and so without a folder to look for includes in.
    bool canInclude_;
    bool When(const std::string& word, ScriptEvent& e, const Line& at, std::string& error);

    // The current section's last frame and time: neither may go back within a section.
    std::uint64_t lastFrame_ = 0;
    // Kept apart from lastFrame_, as frames and seconds are not compared with each other: "100",
    // "0.5s", "100" is a valid order of lines.
    double lastSeconds_ = 0.0;
    // Bytes of the top-level text and of each include read so far. A file included twice counts
    // twice.
    std::uintmax_t bytes_ = 0;
    // The files being read, outermost first (an include of one of them is a loop).
    std::vector<fs::path> open_;
    // The include lines that led to the file being read, outermost first.
    std::vector<std::string> trail_;
};

bool ScriptReader::Fail(const Line& at, const std::string& why, std::string& error) const {
    error = at.source + ":" + std::to_string(at.number) + ": " + why;
    if (!trail_.empty()) {
        error += " (included from ";
        for (std::size_t i = trail_.size(); i-- > 0;) error += trail_[i] + (i > 0 ? ", " : "");
        error += ")";
    }
    return false;
}

// Resolving links and dots makes different spellings of one path compare equal. If that fails, the
// path is only tidied as text.
fs::path ScriptReader::Identity(const fs::path& file) {
    std::error_code ec;
    fs::path canonical = fs::weakly_canonical(file, ec);
    return ec ? file.lexically_normal() : canonical;
}

// Reads one file's lines into the shared sections. The section state belongs to the reader and not
// to this call, so an included file continues its parent's section, and an @scene inside it stays
// in force for the parent's lines after the include.
bool ScriptReader::Read(std::string_view text, const std::string& source, const fs::path& folder, int depth,
                        std::string& error) {
    int lineNo = 0;
    std::size_t pos = 0;
    // The test is <= so that an empty last line is visited too. For "1 quit\n", 7 characters long,
    // the newline at 6 moves pos to 7; the second pass finds an empty line ending at 7 and stops.
    // A last line without a newline sets pos to one past the size, which ends the loop.
    while (pos <= text.size()) {
        std::size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(pos, end - pos);
        pos = end + 1;
        ++lineNo;
        // Cuts at the first "#" wherever it stands, so no name in a script can contain one.
        if (auto hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
        const auto words = Words(line);
        if (words.empty()) {
            if (end == text.size()) break;
            continue;
        }
        const Line at{source, lineNo};
        bool ok = true;
        // "@scene" is tested before the general "@" case, which reports other directives as
        // unknown instead of letting them fail as bad frame numbers.
        if (words[0] == "@scene")
            ok = Scene(words, at, error);
        else if (words[0] == "include")
            ok = Include(words, at, folder, depth, error);
        else if (words[0][0] == '@')
            ok = Fail(at, "unknown directive \"" + words[0] + "\" (@scene)", error);
        else
            ok = Event(words, at, error);
        if (!ok) return false;
    }
    return true;
}

bool ScriptReader::Scene(const std::vector<std::string>& words, const Line& at, std::string& error) {
    if (words.size() != 2) return Fail(at, "@scene takes one scene name", error);
    if (!IsPlainSceneName(words[1])) return Fail(at, "\"" + words[1] + "\" is not a scene name", error);
    ScriptSection section;
    section.scene = words[1];
    section.source = at.source;
    section.line = at.number;
    // A scene named twice gets two sections, in script order.
    sections_.push_back(std::move(section));
    // Frames and times are counted from the section's start, so a line after this may name frame 1
    // again.
    lastFrame_ = 0;
    lastSeconds_ = 0.0;
    return true;
}

bool ScriptReader::Include(const std::vector<std::string>& words, const Line& at, const fs::path& folder, int depth,
                           std::string& error) {
    if (words.size() != 2) return Fail(at, "include takes one file name", error);
    const std::string& name = words[1];
    const std::string what = "include \"" + name + "\": ";
    if (!canInclude_) return Fail(at, what + "only a script read from a file may include others", error);
    if (std::string problem = IncludeNameProblem(name); !problem.empty()) return Fail(at, what + problem, error);
    // The top-level script has depth 0 and its includes depth 1. A file at depth kMaxIncludeDepth
    // is still read but cannot include another.
    if (depth + 1 > InputScript::kMaxIncludeDepth)
        return Fail(at, what + "includes nest deeper than " + std::to_string(InputScript::kMaxIncludeDepth), error);
    const fs::path file = folder / fs::path(name);
    const fs::path identity = Identity(file);
    // open_ holds just the chain of files being read now, so including one file twice in a row is
    // allowed, while a file that includes b, which includes the first again, is refused.
    if (std::find(open_.begin(), open_.end(), identity) != open_.end())
        return Fail(at, what + "the file includes itself", error);
    std::string why;
    // The min keeps the unsigned subtraction from wrapping when bytes_ is already past the limit;
    // `left` is then 0.
    const std::uintmax_t left = InputScript::kMaxScriptBytes - std::min(bytes_, InputScript::kMaxScriptBytes);
    std::optional<std::string> text = ReadScriptFile(file, left, true, why);
    if (!text) return Fail(at, what + file.string() + ": " + why, error);
    bytes_ += text->size();
    open_.push_back(identity);
    // Pushed before Read and popped after it, so that errors inside the included file are worded
    // while this include line is still on the trail.
    trail_.push_back(at.source + ":" + std::to_string(at.number));
    // Passing the file's own folder makes its includes relative to it and not to the top-level
    // script.
    const bool ok = Read(*text, file.string(), file.parent_path(), depth + 1, error);
    trail_.pop_back();
    open_.pop_back();
    return ok;
}

// Reads a line's first word into either e.seconds or e.frame. Whether e.seconds is set is what
// later tells the two kinds of event apart.
bool ScriptReader::When(const std::string& f, ScriptEvent& e, const Line& at, std::string& error) {
    // A lone "s" fails the length test and is refused below as a frame number, so `number` is not
    // empty when front() is called.
    if (f.size() > 1 && f.back() == 's') {
        // Plain decimals only: no sign, no exponent, no "inf" or "nan".
        const std::string number = f.substr(0, f.size() - 1);
        const bool plain = std::isdigit(static_cast<unsigned char>(number.front())) &&
                           std::all_of(number.begin(), number.end(), [](char c) {
                               return std::isdigit(static_cast<unsigned char>(c)) || c == '.';
                           });
        double seconds = 0.0;
        auto [ptr, ec] = std::from_chars(number.data(), number.data() + number.size(), seconds,
                                         std::chars_format::fixed);
        // "1.2.3" passes the plain test, but from_chars stops at its second dot and leaves ptr
        // short of the end.
        if (!plain || ec != std::errc() || ptr != number.data() + number.size())
            return Fail(at, "expected a time in seconds such as 2.350s, got \"" + f + "\"", error);
        if (seconds > InputScript::kMaxSeconds)
            return Fail(at, "time " + f + " is past the last time a script may name (70000000s)", error);
        // An equal time is allowed, so several events can share one moment.
        if (seconds < lastSeconds_)
            return Fail(at, "time " + f + " comes before an earlier line's time", error);
        lastSeconds_ = seconds;
        e.seconds = seconds;
        return true;
    }
    auto [ptr, ec] = std::from_chars(f.data(), f.data() + f.size(), e.frame);
    // A minus sign or a number too large for 64 bits sets ec. Zero parses well but is refused on
    // its own, since a section's frames start at 1.
    if (ec != std::errc() || ptr != f.data() + f.size() || e.frame == 0)
        return Fail(at, "expected a frame number of 1 or more or a time such as 2.350s, got \"" + f + "\"", error);
    if (e.frame > kMaxFrame)
        return Fail(at, "frame " + f + " is past the last frame a script may name (" + std::to_string(kMaxFrame) + ")",
                    error);
    if (e.frame < lastFrame_)
        return Fail(at, "frame " + f + " comes before frame " + std::to_string(lastFrame_), error);
    lastFrame_ = e.frame;
    return true;
}

// Checks one event line completely before adding it to the last section, so an event stored there
// has a known action and, where one is needed, a control. Actions without a control, the stick and
// pointers each return early; keys, pad buttons and UI buttons share the end of the method.
bool ScriptReader::Event(const std::vector<std::string>& words, const Line& at, std::string& error) {
    ScriptEvent e;
    e.source = at.source;
    e.line = at.number;
    if (!When(words[0], e, at, error)) return false;
    if (words.size() < 2)
        return Fail(at, std::string("missing action after the ") + (e.seconds ? "time" : "frame number"), error);
    const std::string& action = words[1];
    if (action == "quit" || action == "focus-lost" || action == "focus-gained") {
        if (words.size() != 2) return Fail(at, "\"" + action + "\" takes no control", error);
        e.action = action == "quit"         ? ScriptEvent::Action::Quit
                   : action == "focus-lost" ? ScriptEvent::Action::FocusLost
                                            : ScriptEvent::Action::FocusGained;
        sections_.back().events.push_back(e);
        return true;
    }
    if (action == "stick") {
        if (words.size() != 3) return Fail(at, "\"stick\" takes one lean <x>,<y>", error);
        // ParsePair alone would let values up to a million through, so each axis is checked
        // against the stick's range here.
        if (!ParsePair(words[2], e.x, e.y) || std::abs(e.x) > 1.0f || std::abs(e.y) > 1.0f)
            return Fail(at, "stick lean \"" + words[2] + "\" is not <x>,<y> with each axis from -1 to 1", error);
        e.action = ScriptEvent::Action::Stick;
        sections_.back().events.push_back(e);
        return true;
    }
    if (action == "down")
        e.action = ScriptEvent::Action::Down;
    else if (action == "up")
        e.action = ScriptEvent::Action::Up;
    else if (action == "tap")
        e.action = ScriptEvent::Action::Tap;
    else if (action == "move")
        e.action = ScriptEvent::Action::Move;
    else if (action == "hold")
        e.action = ScriptEvent::Action::Hold;
    else
        return Fail(at,
                    "unknown action \"" + action +
                        "\" (down, up, tap, move, hold, stick, quit, focus-lost, focus-gained)",
                    error);
    if (words.size() != 3) return Fail(at, "expected one control after \"" + action + "\"", error);
    const std::string& control = words[2];
    // Only the first colon splits, so "button:menu:play" has the kind "button" and the name
    // "menu:play".
    auto colon = control.find(':');
    if (colon == std::string::npos)
        return Fail(at, "control \"" + control + "\" needs a kind: key:, pad:, button: or pointer:", error);
    std::string kind = control.substr(0, colon);
    e.control = control.substr(colon + 1);
    if (e.control.empty()) return Fail(at, "control \"" + control + "\" has no name", error);
    if (kind == "pointer") {
        if (e.action == ScriptEvent::Action::Hold) return Fail(at, "a pointer cannot be held; press it with down", error);
        if (!ParsePointer(e.control, e.pointer, e.x, e.y))
            return Fail(at, "pointer \"" + e.control + "\" is not <id>@<x>,<y> (view pixels)", error);
        e.device = ScriptEvent::Device::Pointer;
        sections_.back().events.push_back(e);
        return true;
    }
    // Pointers have returned above, so a move that gets here names a key, pad button or UI button.
    if (e.action == ScriptEvent::Action::Move) return Fail(at, "only a pointer moves", error);
    if (e.action == ScriptEvent::Action::Hold && kind == "button")
        return Fail(at, "a UI button cannot be held; press it with down", error);
    if (kind == "key") {
        if (Input::KeyFromName(e.control) == Key::None) return Fail(at, "unknown key \"" + e.control + "\"", error);
        e.device = ScriptEvent::Device::Key;
    } else if (kind == "pad") {
        // Only needed for the lookup; the event keeps the button's name in e.control.
        PadButton b;
        if (!Input::PadButtonFromName(e.control, b)) return Fail(at, "unknown pad button \"" + e.control + "\"", error);
        e.device = ScriptEvent::Device::Pad;
    } else if (kind == "button") {
        // The name is not checked here, so a misspelt UI button still parses.
        e.device = ScriptEvent::Device::Button;
    } else {
        return Fail(at, "unknown control kind \"" + kind + "\" (key, pad, button, pointer)", error);
    }
    sections_.back().events.push_back(e);
    return true;
}

}  // namespace

// Starts with one section, which takes the events that come before the first @scene and gives
// Event a last section to append to.
InputScript::InputScript() : sections_(1) {}

// Reads text held in memory. Includes are refused, and sourceName serves only to name the text in
// messages and events.
std::optional<InputScript> InputScript::Parse(std::string_view text, const std::string& sourceName,
                                              std::string& error) {
    InputScript script;
    ScriptReader reader(script.sections_, false);
    if (!reader.Read(text, sourceName, {}, 0, error)) return std::nullopt;
    return script;
}

std::optional<InputScript> InputScript::Load(const std::filesystem::path& file, std::string& error) {
    std::string why;
    std::optional<std::string> text = ReadScriptFile(file, kMaxScriptBytes, false, why);
    if (!text) {
        error = file.string() + ": " + why;
        return std::nullopt;
    }
    InputScript script;
    ScriptReader reader(script.sections_, true);
    // Both calls must come before Read: Charge makes the includes share the size limit with this
    // file, and Open lets an include of the script itself be caught.
    reader.Charge(text->size());
    reader.Open(file);
    if (!reader.Read(*text, file.string(), file.parent_path(), 0, error)) return std::nullopt;
    return script;
}

// Gives the line without its line break. A key event Down on frame 12 with the control "A" becomes
// "12 down key:A"; quit, focus and stick events return before the device is looked at.
std::string InputScript::Line(const ScriptEvent& e) {
    using A = ScriptEvent::Action;
    using D = ScriptEvent::Device;
    std::string line = (e.seconds ? FormatSeconds(*e.seconds) : std::to_string(e.frame)) + " ";
    switch (e.action) {
        case A::Quit: return line + "quit";
        case A::FocusLost: return line + "focus-lost";
        case A::FocusGained: return line + "focus-gained";
        case A::Stick: return line + "stick " + FormatFloat(e.x) + "," + FormatFloat(e.y);
        case A::Down: line += "down "; break;
        case A::Up: line += "up "; break;
        case A::Tap: line += "tap "; break;
        case A::Move: line += "move "; break;
        case A::Hold: line += "hold "; break;
    }
    switch (e.device) {
        case D::Key: return line + "key:" + e.control;
        case D::Pad: return line + "pad:" + e.control;
        case D::Button: return line + "button:" + e.control;
        case D::Pointer:
            // Built from the numbers and not from e.control, so an event that was never parsed
            // from text, such as a recorded one, can be written too.
            return line + "pointer:" + std::to_string(e.pointer) + "@" + FormatFloat(e.x) + "," + FormatFloat(e.y);
        case D::None: break;
    }
    return line;
}

// Sections play one after another, so their lengths add up: sections ending at frames 120 and 30
// give 150. Events timed in seconds add nothing.
std::uint64_t InputScript::LastFrame() const {
    std::uint64_t total = 0;
    for (const ScriptSection& s : sections_) total += s.LastFrame();
    return total;
}

// Splits each tap into a press and a release one frame later: a tap on frame 10 gives Down at 10
// and Up at 11. Results keep the script's order, so if a later line presses the same key on frame
// 11, the tap's Up still comes before that Down.
std::vector<ScriptEvent> ScriptSection::EventsAt(std::uint64_t frame) const {
    std::vector<ScriptEvent> out;
    for (const auto& e : events) {
        // An event timed in seconds has no frame from the script to compare with.
        if (e.seconds) continue;
        if (e.action == ScriptEvent::Action::Tap) {
            if (e.frame == frame) {
                ScriptEvent down = e;
                down.action = ScriptEvent::Action::Down;
                out.push_back(down);
            } else if (e.frame + 1 == frame) {
                ScriptEvent up = e;
                up.action = ScriptEvent::Action::Up;
                out.push_back(up);
            }
        } else if (e.frame == frame) {
            out.push_back(e);
        }
    }
    return out;
}

std::uint64_t ScriptSection::LastFrame() const {
    std::uint64_t last = 0;
    for (const auto& e : events)
        if (!e.seconds) last = std::max(last, e.frame + (e.action == ScriptEvent::Action::Tap ? 1 : 0));
    return last;
}

// The counterpart of LastFrame for events timed in seconds; 0 when the section has none.
double ScriptSection::LastTime() const {
    double last = 0.0;
    for (const auto& e : events)
        if (e.seconds) last = std::max(last, *e.seconds);
    return last;
}

}  // namespace engine
