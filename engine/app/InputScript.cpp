#include "engine/app/InputScript.h"

#include <charconv>
#include <fstream>
#include <sstream>

#include "engine/input/Input.h"

namespace engine {

namespace {
// Scripts are small text files; anything larger is not a script.
constexpr std::uintmax_t kMaxScriptBytes = 4u << 20;

std::vector<std::string> Words(std::string_view line) {
    std::vector<std::string> out;
    std::istringstream in{std::string(line)};
    for (std::string w; in >> w;) out.push_back(w);
    return out;
}
}  // namespace

std::optional<InputScript> InputScript::Parse(std::string_view text, const std::string& sourceName,
                                              std::string& error) {
    InputScript script;
    std::uint64_t lastFrame = 0;
    int lineNo = 0;
    std::size_t pos = 0;
    while (pos <= text.size()) {
        std::size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(pos, end - pos);
        pos = end + 1;
        ++lineNo;
        if (auto hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
        auto words = Words(line);
        if (words.empty()) {
            if (end == text.size()) break;
            continue;
        }
        auto fail = [&](const std::string& why) {
            error = sourceName + ":" + std::to_string(lineNo) + ": " + why;
            return std::nullopt;
        };
        ScriptEvent e;
        e.line = lineNo;
        const std::string& f = words[0];
        auto [ptr, ec] = std::from_chars(f.data(), f.data() + f.size(), e.frame);
        if (ec != std::errc() || ptr != f.data() + f.size() || e.frame == 0)
            return fail("expected a frame number of 1 or more, got \"" + f + "\"");
        if (e.frame < lastFrame) return fail("frame " + f + " comes before frame " + std::to_string(lastFrame));
        lastFrame = e.frame;
        if (words.size() < 2) return fail("missing action after the frame number");
        const std::string& action = words[1];
        if (action == "quit" || action == "focus-lost" || action == "focus-gained") {
            if (words.size() != 2) return fail("\"" + action + "\" takes no control");
            e.action = action == "quit" ? ScriptEvent::Action::Quit
                       : action == "focus-lost" ? ScriptEvent::Action::FocusLost
                                                : ScriptEvent::Action::FocusGained;
            script.events_.push_back(e);
            continue;
        }
        if (action == "down") e.action = ScriptEvent::Action::Down;
        else if (action == "up") e.action = ScriptEvent::Action::Up;
        else if (action == "tap") e.action = ScriptEvent::Action::Tap;
        else return fail("unknown action \"" + action + "\" (down, up, tap, quit, focus-lost, focus-gained)");
        if (words.size() != 3) return fail("expected one control after \"" + action + "\"");
        const std::string& control = words[2];
        auto colon = control.find(':');
        if (colon == std::string::npos) return fail("control \"" + control + "\" needs a kind: key:, pad: or button:");
        std::string kind = control.substr(0, colon);
        e.control = control.substr(colon + 1);
        if (e.control.empty()) return fail("control \"" + control + "\" has no name");
        if (kind == "key") {
            if (Input::KeyFromName(e.control) == Key::None) return fail("unknown key \"" + e.control + "\"");
            e.device = ScriptEvent::Device::Key;
        } else if (kind == "pad") {
            PadButton b;
            if (!Input::PadButtonFromName(e.control, b)) return fail("unknown pad button \"" + e.control + "\"");
            e.device = ScriptEvent::Device::Pad;
        } else if (kind == "button") {
            e.device = ScriptEvent::Device::Button;
        } else {
            return fail("unknown control kind \"" + kind + "\" (key, pad, button)");
        }
        script.events_.push_back(e);
    }
    return script;
}

std::optional<InputScript> InputScript::Load(const std::filesystem::path& file, std::string& error) {
    std::error_code ec;
    auto size = std::filesystem::file_size(file, ec);
    if (ec) {
        error = file.string() + ": cannot read input script: " + ec.message();
        return std::nullopt;
    }
    if (size > kMaxScriptBytes) {
        error = file.string() + ": input script is larger than 4 MiB";
        return std::nullopt;
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = file.string() + ": cannot open input script";
        return std::nullopt;
    }
    std::stringstream buffer;
    buffer << in.rdbuf();
    return Parse(buffer.str(), file.string(), error);
}

std::vector<ScriptEvent> InputScript::EventsAt(std::uint64_t frame) const {
    std::vector<ScriptEvent> out;
    for (const auto& e : events_) {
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

std::uint64_t InputScript::LastFrame() const {
    std::uint64_t last = 0;
    for (const auto& e : events_) last = std::max(last, e.frame + (e.action == ScriptEvent::Action::Tap ? 1 : 0));
    return last;
}

}  // namespace engine
