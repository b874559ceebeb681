// levelcheck [--assets DIR] [--frames N] [SCENE...]
//
// Checks the scenes of the build list (or the scenes named) before anyone plays
// them: each scene file must exist and load (no unresolved reference, no missing
// prefab), and run its first frames without a warning or an error; a level needs
// camera bounds with its coins and goal inside them, and every coin of all the
// scenes a unique id. Prints one OK line per sound scene and one line per problem,
// "<scene file>: <object path>: <what is wrong>"; exits 1 when there is a problem.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/app/AssetLocation.h"
#include "engine/scene/AssetRoots.h"
#include "engine/scene/SceneList.h"
#include "tools/levelcheck/LevelChecker.h"

namespace {

// Enough frames for every behaviour's first frame and the hand-overs that follow it.
constexpr int kDefaultFrames = 10;
constexpr int kMaxFrames = 100000;

struct Options {
    std::filesystem::path assetsDir;
    int frames = kDefaultFrames;
    std::vector<std::string> scenes;
};

int Usage(const std::string& why) {
    if (!why.empty()) std::fprintf(stderr, "levelcheck: %s\n", why.c_str());
    std::fprintf(stderr,
                 "usage: levelcheck [--assets DIR] [--frames N] [SCENE...]\n"
                 "  checks every scene of the build list (or the SCENEs named): it loads, runs N frames\n"
                 "  (default %d) without warnings or errors, a level has camera bounds with its coins\n"
                 "  and goal inside, and coin ids are unique across all the scenes checked.\n"
                 "  --assets DIR is searched before the game's own data, as the game does.\n",
                 kDefaultFrames);
    return 2;
}

bool ParseFrames(const std::string& text, int& out) {
    if (text.empty() || text.size() > 6) return false;
    for (char c : text)
        if (c < '0' || c > '9') return false;
    out = std::stoi(text);
    return out >= 1 && out <= kMaxFrames;
}

bool ParseArguments(int argc, char** argv, Options& out, std::string& why) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--assets" || arg == "--frames") {
            if (++i >= argc) {
                why = arg + " needs a value";
                return false;
            }
            if (arg == "--assets") {
                out.assetsDir = argv[i];
            } else if (!ParseFrames(argv[i], out.frames)) {
                why = std::string("--frames needs a whole number from 1 to ") + std::to_string(kMaxFrames) +
                      ", got \"" + argv[i] + "\"";
                return false;
            }
        } else if (!arg.empty() && arg[0] == '-') {
            if (arg != "--help" && arg != "-h") why = "unknown option \"" + arg + "\"";
            return false;
        } else {
            out.scenes.push_back(arg);
        }
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    std::string why;
    if (!ParseArguments(argc, argv, options, why)) return Usage(why);

    std::string error;
    auto folders =
        engine::AssetLocation::Choose(options.assetsDir, std::getenv(engine::AssetLocation::kEnvironmentVariable),
                                      engine::AssetLocation::RunningExecutable(), error);
    if (!folders) {
        std::fprintf(stderr, "levelcheck: %s\n", error.c_str());
        return 2;
    }
    if (options.scenes.empty()) {
        const engine::AssetRoots roots(folders->scenes);
        const auto buildFile = roots.Locate(engine::AssetRoots::SceneFile("build"));
        if (!buildFile) {
            std::fprintf(stderr, "levelcheck: no scenes/build.json in %s\n", roots.Describe().c_str());
            return 2;
        }
        engine::SceneList list;
        if (!list.Load(*buildFile, error)) {
            std::fprintf(stderr, "levelcheck: %s\n", error.c_str());
            return 2;
        }
        options.scenes = list.Scenes();
    }

    levelcheck::LevelChecker checker({folders->scenes, folders->art}, options.frames);
    for (const std::string& scene : options.scenes) checker.Check(scene);

    std::size_t problems = 0, faulty = 0;
    const std::vector<levelcheck::SceneVerdict> verdicts = checker.Finish();
    for (const levelcheck::SceneVerdict& v : verdicts) {
        if (v.problems.empty()) {
            std::printf("%s: OK (%s)\n", v.file.c_str(), v.summary.c_str());
            continue;
        }
        ++faulty;
        problems += v.problems.size();
        for (const std::string& p : v.problems) std::fprintf(stderr, "%s\n", p.c_str());
    }
    std::fflush(stdout);
    if (problems == 0) return 0;
    std::fprintf(stderr, "levelcheck: %zu problem%s in %zu of %zu scenes\n", problems, problems == 1 ? "" : "s", faulty,
                 verdicts.size());
    return 1;
}
