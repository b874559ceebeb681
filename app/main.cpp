// The emberleap executable: the game's behaviours on the engine, in a window or
// headless for tests and replays.
#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/app/CommandLine.h"
#include "engine/app/HeadlessRunner.h"
#include "engine/app/World.h"
#include "engine/store/DataDirectory.h"
#include "game/GameSummary.h"
#include "game/GameTypes.h"

namespace {

int RunHeadless(engine::World& world, const engine::CommandLine& cl) {
    engine::InputScript script;
    if (!cl.inputScript.empty()) {
        std::string error;
        auto loaded = engine::InputScript::Load(cl.inputScript, error);
        if (!loaded) {
            std::fprintf(stderr, "emberleap: %s\n", error.c_str());
            return 2;
        }
        script = std::move(*loaded);
    }
    engine::HeadlessRunner runner(world, std::move(script));
    std::uint64_t frames = runner.Run(cl.frames);
    world.Quit();
    if (cl.summary) {
        nlohmann::ordered_json s = game::DescribeRun(world);
        s["frames"] = frames;
        std::cout << s.dump() << std::endl;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string error;
    auto cl = engine::CommandLine::Parse(args, error);
    if (!cl) {
        std::fprintf(stderr, "emberleap: %s\n", error.c_str());
        return 2;
    }
    if (cl->help) {
        std::cout << engine::CommandLine::Usage();
        return 0;
    }
    if (cl->version) {
        std::cout << "emberleap " << EMBERLEAP_VERSION << "\n";
        return 0;
    }

    engine::WorldOptions options;
    options.headless = cl->headless;
    options.dataDir = cl->dataDir.empty() ? engine::DataDirectory::Default() : cl->dataDir;
    options.seed = cl->seed.value_or(0);
    options.mute = cl->mute || cl->headless;
    engine::World world(options);
    game::RegisterGameTypes(world.Types());

    if (cl->headless) return RunHeadless(world, *cl);
    std::fprintf(stderr, "emberleap: the windowed game needs the display module\n");
    return 1;
}
