// A world reads the project's own words (layer names, the collision matrix) from
// project.json; what the file gets wrong is one error naming the file and the
// reason, and the engine's own table stays as it was.
#include <fstream>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/app/World.h"
#include "engine/core/Log.h"
#include "engine/physics/PhysicsWorld.h"
#include "tests/fixtures/TestPaths.h"

namespace {

using namespace engine;

struct ProjectWorld {
    testing_support::TempDir assets;
    std::unique_ptr<World> world;

    explicit ProjectWorld(const std::string& project) {
        std::ofstream(assets.Path() / "project.json", std::ios::binary) << project;
        WorldOptions o;
        o.captureLog = true;
        o.quietLog = true;
        o.assetRoots = {assets.Path()};
        world = std::make_unique<World>(o);
    }
    std::string File() const { return (assets.Path() / "project.json").string(); }
    std::vector<std::string> Errors() const {
        std::vector<std::string> out;
        for (const LogLine& line : world->GetLog().Captured())
            if (line.level == LogLevel::Error) out.push_back(line.text);
        return out;
    }
};

TEST(ProjectData, NamesTheProjectsLayersAndTheirMatrix) {
    ProjectWorld p(R"({"format": 1, "layers": {"6": "Walkers", "9": "Loot"}, "ignore": [["Loot", "Walkers"]]})");
    EXPECT_TRUE(p.Errors().empty());
    const Layers& layers = p.world->Physics().GetLayers();
    EXPECT_EQ(layers.NameToLayer("Walkers"), 6);
    EXPECT_FALSE(layers.Collides(6, 9));
    EXPECT_TRUE(layers.Collides(6, 0));
}

struct BadProject {
    const char* name;
    const char* json;
    const char* reason;
};

class BadProjectData : public ::testing::TestWithParam<BadProject> {};

TEST_P(BadProjectData, IsOneErrorWithThePathAndTheReasonAndChangesNothing) {
    ProjectWorld p(GetParam().json);
    const std::vector<std::string> errors = p.Errors();
    ASSERT_EQ(errors.size(), 1u) << ::testing::PrintToString(errors);
    EXPECT_EQ(errors[0].rfind(p.File() + ": ", 0), 0u) << errors[0];
    EXPECT_NE(errors[0].find(GetParam().reason), std::string::npos) << errors[0];
    const Layers& layers = p.world->Physics().GetLayers();
    EXPECT_EQ(layers.NameToLayer("Walkers"), -1);
    EXPECT_TRUE(layers.Collides(6, 6));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BadProjectData,
    ::testing::Values(
        BadProject{"UnknownLayerInTheMatrix", R"({"layers": {"6": "Walkers"}, "ignore": [["Walkers", "Ghosts"]]})",
                   "\"ignore\" entry 0: unknown layer \"Ghosts\""},
        BadProject{"OneNameForTwoLayers", R"({"layers": {"6": "Walkers", "7": "Walkers"}, "ignore": [[6, 6]]})",
                   "the name \"Walkers\" is given to layers 6 and 7"}),
    [](const ::testing::TestParamInfo<BadProject>& info) { return std::string(info.param.name); });

}  // namespace
