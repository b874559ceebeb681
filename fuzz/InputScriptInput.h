#pragma once

// The input-script parser's fuzz entry: arbitrary bytes through the public
// engine::InputScript API, as text (Parse) and as a script file beside two fixed
// ones it may include (Load). A refused script says why; an accepted one keeps its
// promises (frames from 1 on and times from 0 on, each never decreasing within a
// section; keys and pad buttons that exist; a last frame no section runs past;
// pointer positions and stick leans that are numbers; every event written back as a
// line reads as itself), and a recording's header is refused with a reason or names
// a scene. Shared by the libFuzzer
// target and the corpus replay in the test suite.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <system_error>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>

#include "engine/app/InputScript.h"
#include "engine/app/RecordingHeader.h"
#include "engine/input/Input.h"

namespace game::fuzz {

/// Name of the fuzzed script in error texts.
inline constexpr const char* kFuzzedScriptFile = "fuzz/fuzzed.txt";

namespace detail {

inline void CheckScript(const std::optional<engine::InputScript>& script, const std::string& error) {
    if (!script) {
        if (error.empty()) __builtin_trap();
        return;
    }
    if (script->Sections().empty()) __builtin_trap();
    std::uint64_t total = 0;
    for (const engine::ScriptSection& section : script->Sections()) {
        std::uint64_t previous = 0;
        double previousTime = 0.0;
        for (const engine::ScriptEvent& e : section.events) {
            if (e.seconds) {
                const double t = *e.seconds;
                if (e.frame != 0 || !(t >= previousTime) || t > engine::InputScript::kMaxSeconds) __builtin_trap();
                previousTime = t;
            } else {
                if (e.frame == 0 || e.frame < previous) __builtin_trap();
                previous = e.frame;
            }
            engine::PadButton pad;
            if (e.device == engine::ScriptEvent::Device::Key &&
                engine::Input::KeyFromName(e.control) == engine::Key::None)
                __builtin_trap();
            if (e.device == engine::ScriptEvent::Device::Pad && !engine::Input::PadButtonFromName(e.control, pad))
                __builtin_trap();
            if ((e.device == engine::ScriptEvent::Device::Pointer || e.action == engine::ScriptEvent::Action::Stick) &&
                (!std::isfinite(e.x) || !std::isfinite(e.y)))
                __builtin_trap();
            if (e.action == engine::ScriptEvent::Action::Stick && (std::abs(e.x) > 1.0f || std::abs(e.y) > 1.0f))
                __builtin_trap();
            // What a recording writes of an event reads back as the same event.
            std::string lineError;
            auto again = engine::InputScript::Parse(engine::InputScript::Line(e), kFuzzedScriptFile, lineError);
            if (!again || again->Events().size() != 1) __builtin_trap();
            const engine::ScriptEvent& back = again->Events().front();
            if (back.action != e.action || back.device != e.device || back.frame != e.frame ||
                back.seconds != e.seconds ||
                back.pointer != e.pointer || back.x != e.x || back.y != e.y ||
                (e.device != engine::ScriptEvent::Device::Pointer && back.control != e.control))
                __builtin_trap();
        }
        const std::uint64_t last = section.LastFrame();
        if (last < previous || section.LastTime() != previousTime) __builtin_trap();
        total += last;
        if (total < last) __builtin_trap();
        for (const std::uint64_t frame : {std::uint64_t{1}, previous, last, last + 1})
            for (const engine::ScriptEvent& e : section.EventsAt(frame))
                if (e.action == engine::ScriptEvent::Action::Tap) __builtin_trap();
    }
    if (script->LastFrame() != total) __builtin_trap();
}

// A folder of this process for the script files, with two scripts to include: one
// that starts a section and one that includes the fuzzed script back. Removed at exit.
class ScriptFolder {
public:
    static const std::filesystem::path& Path() {
        static const ScriptFolder folder;
        return folder.path_;
    }

private:
    ScriptFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "emberleap-script-fuzz-XXXXXX").string();
        if (!mkdtemp(pattern.data())) __builtin_trap();
        path_ = pattern;
        std::ofstream(path_ / "part.txt") << "1 down key:Right\n@scene Level1\n2 tap key:Space\n";
        std::ofstream(path_ / "loop.txt") << "include script.txt\n";
    }
    ~ScriptFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    std::filesystem::path path_;
};

}  // namespace detail

inline int InputScriptInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string error;
    detail::CheckScript(engine::InputScript::Parse(text, kFuzzedScriptFile, error), error);
    // A recording's header: refused with a reason, or a scene to start.
    error.clear();
    const auto header = engine::RecordingHeader::Read(text, kFuzzedScriptFile, error);
    if (header && (header->scene.empty() || !error.empty())) __builtin_trap();

    const std::filesystem::path file = detail::ScriptFolder::Path() / "script.txt";
    std::ofstream(file, std::ios::binary | std::ios::trunc).write(text.data(), static_cast<std::streamsize>(size));
    error.clear();
    detail::CheckScript(engine::InputScript::Load(file, error), error);
    return 0;
}

}  // namespace game::fuzz
