// The level checker (tools/levelcheck) on the build's own scenes and on small broken
// levels made for the purpose, one fault each.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "engine/scene/AssetRoots.h"
#include "engine/scene/SceneList.h"
#include "tests/e2e/E2eRun.h"
#include "tests/fixtures/TestPaths.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// One finished run of the checker. The exit code stays -1 when the command could not be started or
// did not end by a normal exit, so a crash cannot pass for the 0 or 1 the tests expect.
struct CheckRun {
    int exitCode = -1;
    std::vector<std::string> out;
    std::vector<std::string> err;
    std::string errText;
};

// Empty lines are dropped, so the tests can count entries and index them as messages; a trailing
// newline adds no entry.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        if (!line.empty()) lines.push_back(line);
    return lines;
}

// The pipe carries standard output only, so standard error is sent to a file in the scratch folder
// and read back afterwards. The arguments are pasted into a shell command without quotes: one
// string may hold several arguments, but a path with a space would be split.
CheckRun RunLevelcheck(const fs::path& scratch, const std::string& args) {
    const fs::path errFile = scratch / "levelcheck-stderr.txt";
    const std::string cmd = (testing_support::BinDir() / "levelcheck").string() + " " + args + " 2>" + errFile.string();
    CheckRun r;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return r;
    std::string out;
    char buf[4096];
    while (std::size_t n = fread(buf, 1, sizeof buf, p)) out.append(buf, n);
    // Closing the pipe waits for the checker to end, so the error file is complete before it is
    // read below. The result is a wait status, not the exit code, and has to be unpacked first.
    const int status = pclose(p);
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    r.out = Lines(out);
    r.errText = e2e::ReadText(errFile);
    r.err = Lines(r.errText);
    return r;
}

TEST(LevelCheck, EverySceneOfTheBuildListPasses) {
    testing_support::TempDir dir;
    const CheckRun r = RunLevelcheck(dir.Path(), "");
    EXPECT_EQ(r.exitCode, 0) << r.errText;
    engine::SceneList list;
    std::string error;
    const auto buildFile = engine::AssetRoots::Default().Locate("scenes/build.json");
    ASSERT_TRUE(buildFile);
    ASSERT_TRUE(list.Load(*buildFile, error)) << error;
    // This must stop the test on a mismatch, because the loop uses the index of an output line to
    // look up the scene at the same place in the build list.
    ASSERT_EQ(r.out.size(), list.Scenes().size()) << r.errText;
    for (std::size_t i = 0; i < r.out.size(); ++i) {
        // The leading slash and the ".json" ending pin the whole file name, so a scene whose name
        // merely ends or begins with this one does not match.
        const std::string file = "/scenes/" + list.Scenes()[i] + ".json: OK (";
        EXPECT_NE(r.out[i].find(file), std::string::npos) << r.out[i];
    }
}

// A small sound level: two coins with ids, a goal and camera bounds around them.
json SoundLevel(const std::string& name) {
    // The id goes in as an override on the prefab's Coin component. Ids are built from the level
    // name, such as Level901-coin-1, so two levels with different names share none until a test
    // makes them clash.
    auto coin = [](const char* objectName, double x, const std::string& id) {
        return json{
            {"prefab", "Coin"}, {"name", objectName}, {"position", {x, 1}}, {"overrides", {{".:Coin", {{"id", id}}}}}};
    };
    // The fault cases reach into this structure by position: EndLevel is the Goal's component 2,
    // and VirtualCamera is child 1 of CameraRig with FollowCamera as its component 0. Reordering
    // these lists would put a fault in the wrong place.
    return json{
        {"format", 1},
        {"name", name},
        {"objects",
         json::array(
             {{{"prefab", "GameEventsManager"}, {"name", "GameEventsManager"}},
              {{"prefab", "AdsKeeper"}, {"name", "AdsKeeper"}},
              {{"prefab", "SoundManager"}, {"name", "SoundManager"}},
              {{"name", "Ground"},
               {"layer", "Ground"},
               {"components", json::array({{{"type", "BoxCollider"}, {"size", {40, 1}}}})}},
              {{"name", "Coins"},
               {"children", json::array({coin("Coin1", 3, name + "-coin-1"), coin("Coin2", 5, name + "-coin-2")})}},
              {{"name", "Goal"},
               {"position", {20, 1}},
               {"components", json::array({{{"type", "BoxCollider"}, {"isTrigger", true}, {"size", {1, 2}}},
                                           {{"type", "RewardedAdsLevelEnd"}},
                                           {{"type", "EndLevel"}}})}},
              {{"name", "CameraRig"},
               {"children",
                json::array({{{"name", "MainCamera"},
                              {"tag", "MainCamera"},
                              {"position", {0, 0, -10}},
                              {"components", json::array({{{"type", "Camera"}, {"orthographicSize", 5.625}}})}},
                             {{"name", "VirtualCamera"},
                              {"components", json::array({{{"type", "FollowCamera"},
                                                           {"useBounds", true},
                                                           {"boundsMin", {-2, -2}},
                                                           {"boundsMax", {30, 12}}}})}}})}}})}};
}

// Only root objects are searched. The reference points into the level's own array, so use it
// before adding or removing objects. An unknown name throws, which fails the test instead of
// leaving the level unbroken.
json& Object(json& level, const std::string& name) {
    for (json& o : level["objects"])
        if (o.value("name", "") == name) return o;
    throw std::runtime_error("no object " + name);
}

void Remove(json& level, const std::string& name) {
    json& objects = level["objects"];
    for (auto it = objects.begin(); it != objects.end(); ++it)
        if (it->value("name", "") == name) {
            // Erasing invalidates the iterator, hence the immediate return. Only the first match
            // goes, and an unknown name changes nothing.
            objects.erase(it);
            return;
        }
}

// The index counts from zero, so 1 means Coin2. An index past the end would grow the array with
// nulls rather than fail.
json& Coin(json& level, int index) { return Object(level, "Coins")["children"][index]; }

// GoogleTest builds a new fixture for each test, so scenes written by one test are not seen by
// another. Write puts levels under the data folder that Check hands to the checker as its asset
// root.
class BrokenLevels : public testing::Test {
protected:
    // Writes `level` as scenes/<its name>.json of the fixture data folder.
    std::string Write(const json& level) {
        const fs::path file = dir_.Path() / "data" / "scenes" / (level["name"].get<std::string>() + ".json");
        fs::create_directories(file.parent_path());
        // The temporary stream closes at the end of this statement, so the file is fully written
        // before the checker opens it.
        std::ofstream(file) << level.dump(2);
        // The tests compare this text with the path the checker prints, so redundant separators
        // and dots are removed.
        return file.lexically_normal().string();
    }
    CheckRun Check(const std::string& scenes) {
        return RunLevelcheck(dir_.Path(), "--assets " + (dir_.Path() / "data").string() + " " + scenes);
    }

    testing_support::TempDir dir_;
};

TEST_F(BrokenLevels, TheSoundFixtureLevelPasses) {
    const std::string file = Write(SoundLevel("Level900"));
    const CheckRun r = Check("Level900");
    EXPECT_EQ(r.exitCode, 0) << r.errText;
    ASSERT_EQ(r.out.size(), 1u) << r.errText;
    EXPECT_EQ(r.out[0], file + ": OK (2 coins, 1 goal inside (-2, -2)..(30, 12), 10 frames without warnings)");
}

TEST_F(BrokenLevels, EachFaultIsOneLineNamingTheFileAndTheObject) {
    struct Case {
        const char* fault;
        std::function<void(json&)> breakIt;
        // The problem line after "<scene file>: ", or its start when the loader words it.
        std::string expected;
        bool wholeLine;
    };
    // These numbers repeat the camera bounds set in SoundLevel and must change with them.
    const std::string bounds = " is outside the level bounds (-2, -2)..(30, 12)";
    const Case cases[] = {
        {"missing prefab",
         [](json& l) {
             l["objects"].push_back({{"prefab", "NoSuchPrefab"}, {"name", "Ghost"}});
         },
         "Ghost: ", false},
        {"bad reference", [](json& l) { Object(l, "Goal")["components"][2]["player"] = "Nobody/Here"; },
         "Goal: EndLevel.player: reference \"Nobody/Here\" does not resolve", false},
        {"duplicate id", [](json& l) { Coin(l, 1)["overrides"][".:Coin"]["id"] = "Level901-coin-1"; },
         "Coins/Coin2: coin id \"Level901-coin-1\" is already used by FILE: Coins/Coin1", true},
        {"coin without id", [](json& l) { Coin(l, 1).erase("overrides"); }, "Coins/Coin2: coin has no id", true},
        {"coin out of bounds",
         [](json& l) {
             // One unit past the right bound of 30, while the height of 1 stays inside, so only x
             // is at fault.
             Coin(l, 1)["position"] = {31, 1};
         },
         "Coins/Coin2: coin at (31, 1)" + bounds, true},
        {"goal out of bounds",
         [](json& l) {
             Object(l, "Goal")["position"] = {20, -3};
         },
         "Goal: goal at (20, -3)" + bounds, true},
        {"missing bounds", [](json& l) { Remove(l, "CameraRig"); },
         "CameraRig: no such root object, so the level has no camera bounds", true},
        {"bounds switched off",
         [](json& l) { Object(l, "CameraRig")["children"][1]["components"][0]["useBounds"] = false; },
         "CameraRig/VirtualCamera: FollowCamera.useBounds is off, so the level has no camera bounds", true},
        {"no goal", [](json& l) { Remove(l, "Goal"); }, "the level has no goal (no object with EndLevel)", true},
        {"warning while running",
         [](json& l) {
             // This fault shows only once the scene runs, so the case proves that a runtime
             // warning also fails the check.
             l["objects"].push_back({{"name", "Edge"}, {"components", json::array({{{"type", "FolowCam"}}})}});
         },
         "warning in frame 1: FolowCam on \"Edge\" has no camera to follow", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fault);
        // Each case starts from a fresh level, and writing it replaces the previous case's file of
        // the same name, so faults do not add up.
        json level = SoundLevel("Level901");
        c.breakIt(level);
        const std::string file = Write(level);
        const CheckRun r = Check("Level901");
        EXPECT_EQ(r.exitCode, 1) << r.errText;
        EXPECT_TRUE(r.out.empty()) << r.out.front();
        std::string expected = file + ": " + c.expected;
        // The table cannot know the temporary path, so FILE stands in for it where a message names
        // a second file.
        if (auto at = expected.find("FILE"); at != std::string::npos) expected.replace(at, 4, file);
        bool found = false;
        for (const std::string& line : r.err)
            found = found || (c.wholeLine ? line == expected : line.rfind(expected, 0) == 0);
        EXPECT_TRUE(found) << "expected " << expected << "\ngot:\n" << r.errText;
        // Without this stop, an empty list would make the back() call below invalid and the size
        // minus one wrap around.
        ASSERT_FALSE(r.err.empty());
        // The last line is the summary and is not itself a problem: two lines give "1 problem",
        // three give "2 problems".
        EXPECT_EQ(r.err.back(), "levelcheck: " + std::to_string(r.err.size() - 1) + " problem" +
                                    (r.err.size() == 2 ? "" : "s") + " in 1 of 1 scenes");
    }
}

TEST_F(BrokenLevels, CoinIdsAreCheckedAcrossScenesAndMissingFilesAreNamed) {
    const std::string first = Write(SoundLevel("Level902"));
    json copy = SoundLevel("Level903");
    // The clash exists only between the two files: Level903's first coin takes the id of
    // Level902's second. The scene checked first keeps its OK line and the later one is blamed.
    Coin(copy, 0)["overrides"][".:Coin"]["id"] = "Level902-coin-2";
    const std::string second = Write(copy);
    const CheckRun r = Check("Level902 Level903 Level904");
    EXPECT_EQ(r.exitCode, 1);
    ASSERT_EQ(r.out.size(), 1u) << r.errText;
    EXPECT_EQ(r.out[0].rfind(first + ": OK (", 0), 0u) << r.out[0];
    const std::vector<std::string> expected = {
        second + ": Coins/Coin1: coin id \"Level902-coin-2\" is already used by " + first + ": Coins/Coin2",
        "scenes/Level904.json: no such scene file for \"Level904\" (looked in ",
        "levelcheck: 2 problems in 2 of 3 scenes",
    };
    ASSERT_EQ(r.err.size(), expected.size()) << r.errText;
    EXPECT_EQ(r.err[0], expected[0]);
    // Only the start is compared, since the rest names the folders searched.
    EXPECT_EQ(r.err[1].rfind(expected[1], 0), 0u) << r.err[1];
    EXPECT_EQ(r.err[2], expected[2]);
}

}  // namespace

namespace {

// A component left without its path must not count as a fault, unlike the camera follower above,
// whose missing camera raises a warning.
TEST_F(BrokenLevels, APathFollowerWithoutAPathIsNoFault) {
    json level = SoundLevel("Level902");
    level["objects"].push_back({{"name", "Idle"}, {"components", json::array({{{"type", "FollowPath"}}})}});
    const std::string file = Write(level);
    const CheckRun r = Check("Level902");
    EXPECT_EQ(r.exitCode, 0) << r.errText;
    ASSERT_EQ(r.out.size(), 1u) << r.errText;
    EXPECT_NE(r.out[0].find(": OK ("), std::string::npos) << r.out[0];
}

}  // namespace
