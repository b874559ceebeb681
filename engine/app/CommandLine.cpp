/*
 * Turns the program's arguments into a CommandLine, or into a one-line error for the first one
 * that does not fit. Parse makes a single pass with one index, which its helper value moves past
 * an option's value; path and decimal build on value, so missing and empty values are refused in
 * one place. The rule about two options together waits until the pass is over, so their order does
 * not matter. Options only end up as fields for the caller to read, and Usage supplies the text
 * that describes them.
 */
#include "engine/app/CommandLine.h"

#include <charconv>
#include <cmath>

namespace engine {

namespace {
// Reads the whole string as an unsigned decimal. from_chars takes no sign or leading space for an
// unsigned type and stops at the first character it cannot use, so comparing p with the end is
// what refuses "12x"; an empty string or a number too large for 64 bits comes back as an error in
// ec.
bool ParseNumber(const std::string& s, std::uint64_t& out) {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size();
}
// A plain decimal number within [low, high].
bool ParseDecimal(const std::string& s, double low, double high, double& out) {
    // from_chars would take a leading minus, and "-0" would then pass for zero, so signs are
    // refused first.
    if (s.empty() || s.front() == '-' || s.front() == '+') return false;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out, std::chars_format::fixed);
    // The fixed format has no exponent, so "1e2" stops at the e and fails the end test. "inf" and
    // "nan" do parse, which is why isfinite is asked; both bounds are included.
    return ec == std::errc() && p == s.data() + s.size() && std::isfinite(out) && out >= low && out <= high;
}
}  // namespace

// Returns at the first error, dropping what was read so far. The pass starts at index 0, so args
// must not include the program's name, which would be refused as an unknown option. An option
// given twice keeps its last value: --seed 1 --seed 2 gives 2.
std::optional<CommandLine> CommandLine::Parse(const std::vector<std::string>& args, std::string& error) {
    CommandLine c;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) {
                error = "option " + a + " needs a value";
                return false;
            }
            // Moving i here keeps the loop from reading the value as an option of its own. The
            // reference a still names the option, so later messages can quote it.
            out = args[++i];
            // An empty name would quietly mean "none": the default data folder (the
            // player's real one) instead of the one meant, no script, no trace.
            if (out.empty()) {
                error = "option " + a + " needs a value, and \"\" is empty";
                return false;
            }
            return true;
        };
        std::string v;
        auto path = [&](std::filesystem::path& out) {
            if (!value(v)) return false;
            out = v;
            return true;
        };
        auto decimal = [&](double low, double high, const char* what, std::optional<double>& out) {
            // ParseDecimal may fill n and still refuse it, so out is set only after the check;
            // left unset, it means the option was not given.
            double n = 0.0;
            if (!value(v)) return false;
            if (!ParseDecimal(v, low, high, n)) {
                error = a + " needs " + what + ", got \"" + v + "\"";
                return false;
            }
            out = n;
            return true;
        };
        if (a == "--scene") {
            if (!value(c.scene)) return std::nullopt;
        } else if (a == "--data-dir") {
            if (!path(c.dataDir)) return std::nullopt;
        } else if (a == "--assets") {
            if (!path(c.assetsDir)) return std::nullopt;
        } else if (a == "--fullscreen") {
            c.fullscreen = true;
        } else if (a == "--mute") {
            c.mute = true;
        } else if (a == "--seed") {
            std::uint64_t n = 0;
            if (!value(v)) return std::nullopt;
            if (!ParseNumber(v, n)) {
                error = "--seed needs a whole number, got \"" + v + "\"";
                return std::nullopt;
            }
            // The optional tells --seed 0 apart from no --seed at all.
            c.seed = n;
        } else if (a == "--headless") {
            c.headless = true;
        } else if (a == "--frames") {
            if (!value(v)) return std::nullopt;
            // Parsed straight into the result, as a failure discards c anyway. An explicit 0 reads
            // the same as leaving the option out.
            if (!ParseNumber(v, c.frames)) {
                error = "--frames needs a whole number, got \"" + v + "\"";
                return std::nullopt;
            }
        } else if (a == "--input") {
            if (!path(c.inputScript)) return std::nullopt;
        } else if (a == "--screenshot") {
            if (!path(c.screenshot)) return std::nullopt;
        } else if (a == "--trace") {
            if (!path(c.trace)) return std::nullopt;
        } else if (a == "--refresh-rate") {
            // Both ends count: 20 and 500 pass, 19.9 does not. The limits are repeated in the
            // message and in Usage, and have to change together.
            if (!decimal(20.0, 500.0, "a rate in Hz from 20 to 500", c.refreshRate)) return std::nullopt;
        } else if (a == "--game-speed") {
            if (!decimal(0.5, 1.0, "a speed from 0.5 to 1", c.gameSpeed)) return std::nullopt;
        } else if (a == "--summary") {
            c.summary = true;
        } else if (a == "--watch") {
            c.watch = true;
        } else if (a == "--record") {
            if (!path(c.record)) return std::nullopt;
        } else if (a == "--replay") {
            if (!path(c.replay)) return std::nullopt;
        } else if (a == "--help" || a == "-h") {
            // Only sets a flag, like --version: the pass goes on, so a bad option after --help is
            // still an error.
            c.help = true;
        } else if (a == "--version") {
            c.version = true;
        } else {
            error = "unknown option \"" + a + "\" (see --help)";
            return std::nullopt;
        }
    }
    // An empty path here means the option was absent, since value refuses empty strings.
    if (!c.replay.empty() && !c.inputScript.empty()) {
        error = "--replay plays its own input; it cannot take --input too";
        return std::nullopt;
    }
    return c;
}

// The text is written by hand, so an option added to Parse has to be added here too.
std::string CommandLine::Usage() {
    return "Usage: emberleap [options]\n"
           "\n"
           "  --scene NAME        start in this scene instead of the main menu\n"
           "  --data-dir DIR      keep settings, saves and the log in DIR\n"
           "  --assets DIR        load game data from DIR first (or set EMBERLEAP_ASSETS)\n"
           "  --fullscreen        start in fullscreen (F11 or Alt+Enter toggles)\n"
           "  --mute              no sound\n"
           "  --watch             reload the level when its scene or map file (or a prefab\n"
           "                      it uses) changes on disk, or on F5, keeping the hero's\n"
           "                      place, health and coins; a file that fails keeps the\n"
           "                      level running and its error on screen\n"
           "  --seed N            seed the random numbers (repeatable runs)\n"
           "  --game-speed X      assist game speed for this run only, 0.5 to 1: game frames\n"
           "                      come at X times their pace, each one the same\n"
           "  --headless          run without a window: game frames of 1/60 s on scripted input\n"
           "  --refresh-rate HZ   refresh at HZ (20 to 500) instead of the display's rate;\n"
           "                      headless: simulate a display of HZ (default 60) that runs\n"
           "                      the game frames due at each refresh, as a window does\n"
           "  --frames N          headless: stop after N game frames\n"
           "  --input FILE        headless: replay the input script FILE (lines at a game\n"
           "                      frame, \"120 tap key:Space\", or a real time, \"2.350s ...\")\n"
           "  --screenshot FILE   headless: save the last display frame as a PNG\n"
           "  --summary           headless: print a JSON summary of the final state\n"
           "  --trace FILE        write that summary for every game frame to FILE\n"
           "  --record FILE       write every input of the run (window or headless) to FILE,\n"
           "                      an input script in game frames that replays the run:\n"
           "                      emberleap --headless --input FILE\n"
           "  --replay FILE       play a recording (a kept best run, or --record's file): its\n"
           "                      scene, seed and bindings, its input at the game's pace;\n"
           "                      live input is ignored, Esc or closing the window ends it;\n"
           "                      nothing of the player's progress is read or written\n"
           "  --version           print the version\n"
           "  --help              print this text\n"
           "\n"
           "Settings and control bindings are kept in config.json in the data directory\n"
           "(default $XDG_DATA_HOME/emberleap); gamepad mappings are read from the file\n"
           "named by SDL_GAMECONTROLLERCONFIG_FILE and from gamecontrollerdb.txt there.\n";
}

}  // namespace engine
