// A world reads the project's own words (layer names, the collision matrix, the
// controls players bind, the named buttons) from project.json; what the file gets
// wrong is one error naming the file and the reason, and the engine's own tables
// stay as they were.
#include <fstream>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/app/EngineConfig.h"
#include "engine/app/World.h"
#include "engine/core/Log.h"
#include "engine/physics/PhysicsWorld.h"
#include "tests/fixtures/TestPaths.h"

namespace {

using namespace engine;

// Writes a project.json into a temporary folder, builds a world over it and looks at what reached
// the physics layers, the bindings and the input. The world reads the file while it is being
// built, so a test finds the tables filled and the errors logged as soon as it has its
// ProjectWorld. A good project logs no error. A bad one logs a single error and leaves the tables
// as empty as if there were no file.
struct ProjectWorld {
    // Declared before the world, so the folder is still there while the world is being destroyed.
    testing_support::TempDir assets;
    std::unique_ptr<World> world;

    explicit ProjectWorld(const std::string& project) {
        // The temporary stream closes the file at the end of this statement; the world built below
        // would otherwise read it before the text is written out.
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
        // The captured log holds lines of other levels too, and only errors count against a
        // project.
        for (const LogLine& line : world->GetLog().Captured())
            if (line.level == LogLevel::Error) out.push_back(line.text);
        return out;
    }
};

TEST(ProjectData, NamesTheProjectsLayersAndTheirMatrix) {
    // The pair is given as Loot and Walkers, 9 and 6, but asked about as 6 and 9, so the order in
    // the file must not matter. Layer 0 is in no pair and goes on colliding.
    ProjectWorld p(R"({"format": 1, "layers": {"6": "Walkers", "9": "Loot"}, "ignore": [["Loot", "Walkers"]]})");
    EXPECT_TRUE(p.Errors().empty());
    const Layers& layers = p.world->Physics().GetLayers();
    EXPECT_EQ(layers.NameToLayer("Walkers"), 6);
    EXPECT_FALSE(layers.Collides(6, 9));
    EXPECT_TRUE(layers.Collides(6, 0));
}

// A made-up project: two controls, one that works the menus, a kept key, a button.
constexpr const char* kInputProject = R"({"input": {
    "controls": [
        {"name": "Walk", "title": "Walk on", "keys": ["Right"], "pad": ["DpadRight"], "stick": true},
        {"name": "Menu", "keys": ["Escape"], "pad": ["Start"], "whilePaused": true}
    ],
    "buttons": {"Hop": ["Space", "Up"]},
    "keptKeys": {"H": "always hops", "Escape": {"why": "goes back", "only": ["Menu"]}},
    "keptPadButtons": {"Back": "goes back"}}})";

TEST(ProjectData, DefinesTheControlsTheirDefaultsAndRulesAndTheNamedButtons) {
    ProjectWorld p(kInputProject);
    EXPECT_TRUE(p.Errors().empty()) << ::testing::PrintToString(p.Errors());
    const Bindings& bindings = p.world->Config().GetBindings();
    // This has to stop the test on a wrong count, since the next line reads the two controls
    // without checking that they were found.
    ASSERT_EQ(bindings.Controls().Count(), 2u);
    const ControlId walk = *bindings.Find("Walk"), menu = *bindings.Find("Menu");
    EXPECT_EQ(bindings.ControlTitle(walk), "Walk on");
    EXPECT_EQ(bindings.ControlTitle(menu), "Menu") << "the title defaults to the name";
    EXPECT_EQ(bindings.Keys(walk), (std::vector<Key>{Key::Right}));
    // The stick has no entry in "pad"; it comes from "stick": true and is described after the
    // listed button.
    EXPECT_EQ(bindings.Describe(walk, InputDevice::Gamepad), "D-pad \xE2\x86\x92 / stick");
    EXPECT_EQ(bindings.Describe(menu, InputDevice::Gamepad), "Start");
    // A kept key given as plain text is refused to every control, with that text as the reason.
    // One with an "only" list is refused to the controls outside it. An empty answer, as for Menu
    // and Escape, means the key may be bound.
    EXPECT_EQ(bindings.KeyRefusal(walk, Key::H), "H always hops; it cannot be bound");
    EXPECT_EQ(bindings.KeyRefusal(walk, Key::Escape), "Esc goes back; only Menu can use it");
    EXPECT_EQ(bindings.KeyRefusal(menu, Key::Escape), "");
    EXPECT_EQ(bindings.ButtonRefusal(menu, PadButton::Back), "Back goes back; it cannot be bound");
    EXPECT_FALSE(bindings.Find("Jump")) << "the engine names no control of its own";

    Input in;
    // A separate Input lets the test decide when a frame begins. It knows no named buttons of its
    // own, so it takes over the table the world read from the file.
    in.SetButtons(p.world->GetInput().Buttons());
    // The frame has to begin before the keys go down, so that they count as pressed in this frame.
    in.BeginFrame();
    // Up is the second key listed for Hop, so this shows that one key of several is enough.
    in.KeyDown(Key::Up);
    in.KeyDown(Key::Right);
    in.KeyDown(Key::Escape);
    EXPECT_TRUE(in.ButtonPressed("Hop"));
    // A name the project does not define reads as not held; it is no error.
    EXPECT_FALSE(in.ButtonHeld("Jump"));
    EXPECT_TRUE(bindings.Pressed(walk, in));
    // A paused game: only the control that works the menus answers.
    in.SuspendActions(true);
    EXPECT_FALSE(in.ButtonHeld("Hop"));
    EXPECT_FALSE(bindings.Held(walk, in));
    EXPECT_TRUE(bindings.Pressed(menu, in));
}

// One broken project. The name becomes part of the test's name, and the reason is a piece of the
// expected message, without the path in front of it.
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
    // Searching backwards from position 0 can match only at the start, so this asks whether the
    // error begins with the path.
    EXPECT_EQ(errors[0].rfind(p.File() + ": ", 0), 0u) << errors[0];
    EXPECT_NE(errors[0].find(GetParam().reason), std::string::npos) << errors[0];
    // Nothing from a bad file may be kept, not even its good parts. In the first case the name
    // Walkers for layer 6 is valid and only the matrix is wrong, yet the name must stay unknown.
    const Layers& layers = p.world->Physics().GetLayers();
    EXPECT_EQ(layers.NameToLayer("Walkers"), -1);
    // The case with one name for two layers also asks for layer 6 to ignore itself, which must not
    // be carried out.
    EXPECT_TRUE(layers.Collides(6, 6));
    // Several cases hold a valid control before the bad one, and the case with two controls named
    // Walk has a valid button as well. None of these may get through.
    EXPECT_EQ(p.world->Config().GetBindings().Controls().Count(), 0u);
    EXPECT_TRUE(p.world->GetInput().Buttons().empty());
}

// The last argument names each test after its case. GoogleTest accepts only letters, digits and
// underscores there, and each name just once. Entry numbers in the messages count from 0, so a
// clash between the first and third control reads "entries 0 and 2".
INSTANTIATE_TEST_SUITE_P(
    Cases, BadProjectData,
    ::testing::Values(
        BadProject{"UnknownLayerInTheMatrix", R"({"layers": {"6": "Walkers"}, "ignore": [["Walkers", "Ghosts"]]})",
                   "\"ignore\" entry 0: unknown layer \"Ghosts\""},
        BadProject{"OneNameForTwoLayers", R"({"layers": {"6": "Walkers", "7": "Walkers"}, "ignore": [[6, 6]]})",
                   "the name \"Walkers\" is given to layers 6 and 7"},
        BadProject{"OneNameForTwoControls",
                   R"({"input": {"controls": [{"name": "Walk"}, {"name": "Hop"}, {"name": "Walk"}], "buttons": {"Hop": ["H"]}}})",
                   "\"input\": \"controls\" entry 2: the name \"Walk\" is given to entries 0 and 2"},
        BadProject{"UnknownKeyInADefault", R"({"input": {"controls": [{"name": "Walk", "keys": ["Right", "Hyper"]}]}})",
                   "\"input\": \"controls\" entry 0: \"keys\": unknown key \"Hyper\""},
        BadProject{"AMisspeltMemberOfAControl", R"({"input": {"controls": [{"name": "Walk", "stik": true}]}})",
                   "\"input\": \"controls\" entry 0: unknown member \"stik\""},
        BadProject{"ADefaultTwoControlsShare",
                   R"({"input": {"controls": [{"name": "Walk", "pad": ["A"]}, {"name": "Hop", "pad": ["A"]}]}})",
                   "\"input\": \"controls\" entry 1 (\"Hop\"): pad button A is already \"Walk\"'s"},
        BadProject{"AKeptKeyAsADefault",
                   R"({"input": {"controls": [{"name": "Walk", "keys": ["H"]}], "keptKeys": {"H": "always hops"}}})",
                   "\"input\": \"controls\" entry 0 (\"Walk\"): key H is kept: always hops"},
        BadProject{"AKeptKeyForAnUnknownControl",
                   R"({"input": {"controls": [{"name": "Walk"}], "keptKeys": {"Escape": {"why": "goes back", "only": ["Menu"]}}}})",
                   "\"input\": \"keptKeys\": \"Escape\": \"only\": string \"Menu\" is not one of the controls"},
        BadProject{"AButtonOnAnUnknownKey", R"({"input": {"controls": [{"name": "Walk"}], "buttons": {"Hop": ["Spacebar"]}}})",
                   "\"input\": \"buttons\": \"Hop\": string \"Spacebar\" is not a key name"}),
    [](const ::testing::TestParamInfo<BadProject>& info) { return std::string(info.param.name); });

}  // namespace
