// soak: plays simulated hours of Emberleap headless and judges the counts.
//
//   soak [--minutes N] [--level-minutes M] [--seed S]
//
// Exit status 0 when the counts stayed bounded, 1 when one grew or the flow got
// stuck, 2 on bad arguments. Under the sanitizers a leak at exit fails it too.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>
#include <system_error>

#include "tools/soak/SoakRun.h"

namespace {

// The whole text must be one decimal number in lo..hi. strtoll stops at the first character it
// can't use, so "12x" leaves end on the x and fails, and an empty text leaves end at its start. A
// number too big for long long comes back as the type's limit, which the range check turns down as
// long as lo and hi lie inside it. out is overwritten even when the result is false.
bool ReadNumber(const char* text, long long lo, long long hi, long long& out) {
    char* end = nullptr;
    out = std::strtoll(text, &end, 10);
    return end && *end == '\0' && end != text && out >= lo && out <= hi;
}

int Usage() {
    std::cerr << "usage: soak [--minutes N (1..1440, default 60)] [--level-minutes M (1..60, default 2)] "
                 "[--seed S]\n";
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    soak::SoakOptions options;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        long long value = 0;
        // Every option takes a value, so a last word with nothing after it gets the usage text.
        if (i + 1 >= argc) return Usage();
        const char* next = argv[++i];
        // A value out of range fails its branch and falls through to Usage, just like an unknown
        // name. A repeated option keeps its last value.
        if (arg == "--minutes" && ReadNumber(next, 1, 1440, value))
            options.minutes = static_cast<int>(value);
        else if (arg == "--level-minutes" && ReadNumber(next, 1, 60, value))
            options.levelMinutes = static_cast<int>(value);
        else if (arg == "--seed" && ReadNumber(next, 0, (1LL << 62), value))
            options.seed = static_cast<std::uint64_t>(value);
        else
            return Usage();
    }

    std::error_code ec;
    std::string pattern = (std::filesystem::temp_directory_path(ec) / "emberleap-soak-XXXXXX").string();
    // mkdtemp writes the chosen name over the X's in place, so pattern must be a mutable buffer
    // and holds the real directory afterwards. ec is tested first, so nothing is created when no
    // temporary path was found.
    if (ec || !mkdtemp(pattern.data())) {
        std::cerr << "soak: cannot make a temporary data directory under " << pattern << "\n";
        return 1;
    }
    options.dataDir = pattern;

    const auto started = std::chrono::steady_clock::now();
    bool ran = false;
    std::vector<std::string> failures;
    {
        // The inner scope destroys the run, and the world it owns, before its data directory is
        // deleted below.
        soak::SoakRun run(options);
        std::cout << "soak: " << options.minutes << " simulated minutes (" << options.minutes * soak::SoakRun::kFramesPerMinute
                  << " frames of 1/60 s), " << options.levelMinutes << " min a level visit, seed " << options.seed
                  << ", levels:";
        for (const std::string& l : run.Levels()) std::cout << ' ' << l;
        std::cout << std::endl;
        ran = run.Run(std::cout);
        // A stopped run is still judged, so both kinds of failure can be listed.
        if (!ran) failures.push_back("the run stopped: " + run.Error());
        for (const std::string& f : run.Report().Judge(std::cout, run.RoundMinutes())) failures.push_back(f);
        const soak::SoakInput::Stats& in = run.InputStats();
        std::cout << "\nplay: " << run.LevelVisits() << " level visits, " << run.Report().Samples().size()
                  << " samples; " << in.directionChanges << " direction changes, " << in.jumps << " jumps, "
                  << in.dashes << " dashes, " << in.attacks << " attacks, " << in.pauses << " pauses, " << in.restarts
                  << " restarts, " << in.buttonPresses << " button presses (" << in.missedPresses
                  << " found no button); " << run.FlowFallbacks() << " flow steps done by operation after a missed press\n";
        for (const std::string& note : run.FallbackNotes()) std::cout << "  " << note << "\n";
        for (const auto& [path, count] : in.missedByPath)
            std::cout << "  no button to press " << count << " times: " << path << "\n";
    }
    // Passing ec keeps a failed cleanup from throwing; the exit status depends on failures alone.
    std::filesystem::remove_all(options.dataDir, ec);
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::printf("wall time: %.1f s\n", seconds);
    if (!failures.empty()) {
        for (const std::string& f : failures) std::cout << "SOAK FAILED: " << f << "\n";
        return 1;
    }
    std::cout << "soak passed\n";
    return 0;
}
