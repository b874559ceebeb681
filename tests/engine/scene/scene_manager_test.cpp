// Scene management: the build list, direct and background loads, refusal and
// fallback, aliases, persistent objects, the load-time hook order and the
// scene-loaded notification.

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/app/World.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/TypeRegistry.h"
#include "engine/scene/SceneList.h"
#include "engine/scene/SceneManager.h"
#include "tests/fixtures/TestPaths.h"

namespace {

namespace fs = std::filesystem;
using namespace engine;

// Writes every hook it gets into a shared journal, tagged with its label.
class Probe : public Behaviour {
public:
    // One journal is shared by all Probe instances, so entries from different objects interleave
    // in the exact order the hooks ran. Being static, it also outlives each World.
    static inline std::vector<std::string> journal;
    std::string label;
    void OnCreated() override { journal.push_back(label + ":created"); }
    void OnEnabled() override { journal.push_back(label + ":enabled"); }
    void OnFirstFrame() override { journal.push_back(label + ":first"); }
    void OnDestroyed() override { journal.push_back(label + ":destroyed"); }
    // Exposes the label under the same key the scene JSON uses, so a component such as {"type":
    // "Probe", "label": "sign"} tags its journal entries with "sign".
    static void Describe(TypeBuilder& t) { t.Field("label", &Probe::label); }
};

constexpr float kFrame = 1.0f / 60.0f;

fs::path FixtureRoot() { return testing_support::TestDataDir() / "fixtures" / "scenes"; }

// Creates missing parent folders first, because an ofstream does not create directories. Binary
// mode keeps the bytes exactly as given, and an existing file is replaced.
void WriteFile(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}

// Builds a scene of one object whose name and Probe label are the same string.
// SceneWith("MainMenu", "Menu") gives scene MainMenu holding object Menu with a Probe labelled
// Menu. The arguments are pasted in unescaped, so a quote or backslash in them would break the
// JSON.
std::string SceneWith(const std::string& name, const std::string& label) {
    return R"({"format": 1, "name": ")" + name + R"(", "objects": [{"name": ")" + label +
           R"(", "components": [{"type": "Probe", "label": ")" + label + R"("}]}]})";
}

// Each test builds its own World through MakeWorld, then checks results through the journal, the
// captured log and lookups by object path.
class SceneManagerTest : public ::testing::Test {
protected:
    // The journal is static, so entries left by an earlier test in the same process would
    // otherwise show up in this one.
    void SetUp() override { Probe::journal.clear(); }

    // The World reads scenes/build.json under the given roots while it is being constructed, so
    // errors in the list are already in the captured log when this returns. No scene is loaded
    // yet.
    std::unique_ptr<World> MakeWorld(std::vector<fs::path> roots = {FixtureRoot()}, bool headless = true) {
        WorldOptions o;
        o.captureLog = true;
        o.quietLog = true;
        o.headless = headless;
        o.sceneRoots = std::move(roots);
        auto w = std::make_unique<World>(o);
        // Must come before any scene that uses Probe is loaded, because an unregistered behaviour
        // type makes the whole scene load fail.
        w->Types().Register<Probe>("Probe");
        return w;
    }

    // Collects the text of error lines only, in log order, since the World was made or the log was
    // last cleared. Tests that count errors after a setup load call ClearCaptured first.
    static std::vector<std::string> Errors(World& w) {
        std::vector<std::string> out;
        for (const auto& line : w.GetLog().Captured())
            if (line.level == LogLevel::Error) out.push_back(line.text);
        return out;
    }

    static bool Has(World& w, const std::string& path) { return w.GetScene().FindByPath(path) != nullptr; }
};

TEST_F(SceneManagerTest, BuildListComesFromData) {
    auto w = MakeWorld();
    EXPECT_TRUE(Errors(*w).empty());
    SceneManager& m = w->Scenes();
    EXPECT_EQ(m.SceneCount(), 5);
    EXPECT_EQ(m.BuildList().NameAt(0), "MainMenu");
    EXPECT_EQ(m.BuildList().NameAt(1), "Level1");
    // With five scenes the valid indices are 0 to 4, so 5 is the first one past the end.
    // Out-of-range lookups in either direction give an empty name.
    EXPECT_EQ(m.BuildList().NameAt(5), "");
    EXPECT_EQ(m.BuildList().NameAt(-1), "");
    EXPECT_EQ(m.BuildList().IndexOf("Level2"), 2);
    // The listed spelling is "cutScene" and "Cutscene" is an alias for it, so both give index 4.
    // Matching is case-sensitive, which is why the all-lowercase form gives -1.
    EXPECT_EQ(m.BuildList().IndexOf("cutScene"), 4);
    EXPECT_EQ(m.BuildList().IndexOf("Cutscene"), 4);
    EXPECT_EQ(m.BuildList().IndexOf("cutscene"), -1);
    EXPECT_TRUE(m.BuildList().Contains("Cutscene"));
    EXPECT_FALSE(m.BuildList().Contains("Level9"));
    // Until a first load, the active name is empty and the active index is -1.
    EXPECT_EQ(m.ActiveSceneName(), "");
    EXPECT_EQ(m.ActiveSceneIndex(), -1);
}

// Parses the game's own build.json with a bare SceneList, without a World, so a change to the
// shipped list that moves a scene is caught here.
TEST_F(SceneManagerTest, TheGamesBuildListHasTheMenuLevelsAndCutscene) {
    SceneList list;
    std::string error;
    ASSERT_TRUE(list.Load(fs::path(EMBERLEAP_SOURCE_ASSETS) / "scenes" / "build.json", error)) << error;
    EXPECT_EQ(list.NameAt(0), "MainMenu");
    // MainMenu takes index 0, so each level's number equals its build index: Level1 is 1 and
    // Level5 is 5.
    for (int n = 1; n <= 5; ++n) EXPECT_EQ(list.IndexOf("Level" + std::to_string(n)), n);
    EXPECT_EQ(list.IndexOf("cutScene"), list.IndexOf("Cutscene"));
    // Two missing names would both give -1 and pass the equality above, so this check proves that
    // the scene is really there.
    EXPECT_GE(list.IndexOf("cutScene"), 0);
}

TEST_F(SceneManagerTest, RefusesBadBuildLists) {
    struct Case {
        const char* text;
        // A fragment to look for inside the single logged error, not the whole message.
        const char* expected;
    };
    const std::vector<Case> cases = {
        {R"({"format": 1, "scenes": ["A", "A"]})", "scenes: element 1: scene \"A\" is listed twice"},
        {R"({"format": 1, "scenes": ["A", 3]})", "scenes: element 1: expected a scene name"},
        {R"({"format": 1, "scenes": ["../etc"]})", "invalid scene name \"../etc\""},
        {R"({"format": 1, "scenes": ["A"], "aliases": {"B": "C"}})", "aliases: \"B\": scene \"C\" is not in the list"},
        {R"({"format": 1, "scenes": ["A", "B"], "aliases": {"B": "A"}})", "the alias is itself a listed scene"},
        {R"({"format": 3, "scenes": []})", "format: unsupported format"},
        {R"({"format": 1, "scenes": [], "levels": 2})", "unknown member \"levels\""},
        {R"({"format": 1, "scenes": )", "invalid JSON"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Declared before the World, so it is destroyed after it, and each case starts from an
        // empty folder.
        testing_support::TempDir temp;
        WriteFile(temp.Path() / "scenes" / "build.json", c.text);
        auto w = MakeWorld({temp.Path()});
        auto errors = Errors(*w);
        // An ASSERT, not an EXPECT, because errors[0] is read next and would be out of bounds on
        // an empty vector.
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find("build.json: "), std::string::npos) << errors[0];
        EXPECT_NE(errors[0].find(c.expected), std::string::npos) << errors[0];
        // A bad list is dropped as a whole. The first case has a valid "A" before the duplicate,
        // yet the count is 0 and loading "A" is refused.
        EXPECT_EQ(w->Scenes().SceneCount(), 0);
        EXPECT_FALSE(w->Scenes().LoadScene("A"));
    }
    testing_support::TempDir empty;
    auto w = MakeWorld({empty.Path()});
    auto errors = Errors(*w);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("scenes/build.json: file not found"), std::string::npos) << errors[0];
}

TEST_F(SceneManagerTest, InitialLoadRunsHooksThenNotifiesThenFirstFrameNextFrame) {
    auto w = MakeWorld();
    // The token has to be kept in a variable, since destroying it unsubscribes. The entry records
    // both the name passed in and the active name at that moment, which proves that the active
    // scene is switched before subscribers are told.
    auto token = w->Scenes().Subscribe([&](const std::string& name) {
        Probe::journal.push_back("loaded:" + name + ":" + w->Scenes().ActiveSceneName());
    });
    // LoadInitial does its work before it returns: the journal below is complete without any Step.
    // Each object gets created and enabled before the next object starts, and the notification
    // comes last.
    ASSERT_TRUE(w->Scenes().LoadInitial("Level1"));
    EXPECT_EQ(Probe::journal, (std::vector<std::string>{"Player:created", "Player:enabled", "Feet:created",
                                                        "Feet:enabled", "Keeper:created", "Keeper:enabled",
                                                        "Exit:created", "Exit:enabled", "loaded:Level1:Level1"}));
    EXPECT_EQ(w->Scenes().ActiveSceneName(), "Level1");
    EXPECT_EQ(w->Scenes().ActiveSceneIndex(), 1);
    GameObject* player = w->GetScene().FindByPath("Player");
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(player->Tag(), "Player");
    EXPECT_EQ(player->Layer(), 6);
    // Cleared so that the next comparison holds only what the first Step produces.
    Probe::journal.clear();
    w->Step(kFrame);
    EXPECT_EQ(Probe::journal,
              (std::vector<std::string>{"Player:first", "Feet:first", "Keeper:first", "Exit:first"}));
}

TEST_F(SceneManagerTest, RequestedLoadHappensAtTheEndOfTheFrame) {
    auto w = MakeWorld();
    ASSERT_TRUE(w->Scenes().LoadInitial("MainMenu"));
    std::vector<std::string> loads;
    auto token = w->Scenes().Subscribe([&](const std::string& name) { loads.push_back(name); });
    // Lets the menu's first-frame hook run now, so that it does not appear among the entries
    // compared after the load.
    w->Step(kFrame);
    Probe::journal.clear();

    // A true result means that the request was accepted, not that the scene is loaded. The old
    // scene stays active and intact until the Step below ends.
    ASSERT_TRUE(w->Scenes().LoadScene("Level2"));
    EXPECT_TRUE(w->Scenes().LoadPending());
    EXPECT_EQ(w->Scenes().ActiveSceneName(), "MainMenu");
    EXPECT_TRUE(Has(*w, "Menu"));
    w->Step(kFrame);
    EXPECT_EQ(w->Scenes().ActiveSceneName(), "Level2");
    EXPECT_FALSE(Has(*w, "Menu"));
    EXPECT_TRUE(Has(*w, "Goal"));
    // The old scene is destroyed before the new one is created. "Goal:first" is absent because the
    // load happens at the end of the frame, so that hook waits for the next Step.
    EXPECT_EQ(Probe::journal, (std::vector<std::string>{"Menu:destroyed", "Goal:created", "Goal:enabled"}));
    EXPECT_EQ(loads, (std::vector<std::string>{"Level2"}));
    Probe::journal.clear();
    w->Step(kFrame);
    EXPECT_EQ(Probe::journal, (std::vector<std::string>{"Goal:first"}));

    // By build index; the last request of a frame wins.
    ASSERT_TRUE(w->Scenes().LoadScene(1));
    // Replaces the request for index 1 made just before. Level1 is never loaded, so loads gains
    // only "MainMenu".
    ASSERT_TRUE(w->Scenes().LoadScene(0));
    w->Step(kFrame);
    EXPECT_EQ(w->Scenes().ActiveSceneName(), "MainMenu");
    EXPECT_EQ(loads, (std::vector<std::string>{"Level2", "MainMenu"}));
    EXPECT_TRUE(Errors(*w).empty());
}

TEST_F(SceneManagerTest, RefusesNamesTheBuildDoesNotHold) {
    auto w = MakeWorld();
    ASSERT_TRUE(w->Scenes().LoadInitial("Level1"));
    // Drops anything logged during setup, so that the five refusals below can be counted and
    // indexed from 0.
    w->GetLog().ClearCaptured();
    EXPECT_FALSE(w->Scenes().LoadScene("Level9"));
    EXPECT_FALSE(w->Scenes().LoadScene(9));
    EXPECT_FALSE(w->Scenes().LoadScene(-1));
    // Refusal gives a null handle, so callers must check it before use. The lowercase name fails
    // because lookup is case-sensitive.
    EXPECT_EQ(w->Scenes().LoadSceneAsync("level1"), nullptr);
    EXPECT_FALSE(w->Scenes().LoadInitial(""));
    EXPECT_FALSE(w->Scenes().LoadPending());
    auto errors = Errors(*w);
    // One error for each of the five refused calls, in call order, including the null async
    // request and the empty initial name.
    ASSERT_EQ(errors.size(), 5u);
    EXPECT_EQ(errors[0], "cannot load scene \"Level9\": it is not in the build list");
    EXPECT_EQ(errors[1], "cannot load scene number 9: the build list has 5 scenes");
    // Running a frame shows that no refused request was left queued to act later.
    w->Step(kFrame);
    EXPECT_EQ(w->Scenes().ActiveSceneName(), "Level1");
    EXPECT_TRUE(Has(*w, "Player"));
}

TEST_F(SceneManagerTest, BothCutsceneSpellingsReachTheSameScene) {
    auto w = MakeWorld();
    for (const char* name : {"Cutscene", "cutScene"}) {
        SCOPED_TRACE(name);
        // Going back to the menu on each pass makes the second spelling cause a real change of
        // scene. Otherwise cutScene would still be active from the first pass.
        ASSERT_TRUE(w->Scenes().LoadInitial("MainMenu"));
        ASSERT_TRUE(w->Scenes().LoadScene(name));
        w->Step(kFrame);
        EXPECT_EQ(w->Scenes().ActiveSceneName(), "cutScene");
        EXPECT_EQ(w->Scenes().ActiveSceneIndex(), 4);
        EXPECT_TRUE(Has(*w, "Narrator"));
    }
    auto async = w->Scenes().LoadSceneAsync("Cutscene");
    ASSERT_NE(async, nullptr);
    // The alias is resolved when the request is made: the handle already reports the listed
    // spelling before any frame has run.
    EXPECT_EQ(async->SceneName(), "cutScene");
}

TEST_F(SceneManagerTest, AFailedLoadLogsOnceAndFallsBackToTheMainMenu) {
    auto w = MakeWorld();
    ASSERT_TRUE(w->Scenes().LoadInitial("Level2"));
    std::vector<std::string> loads;
    auto token = w->Scenes().Subscribe([&](const std::string& name) { loads.push_back(name); });
    w->GetLog().ClearCaptured();
    Probe::journal.clear();
    // Accepted because "Broken" is in the build list. Its contents are refused only when the load
    // is carried out at the end of the frame.
    ASSERT_TRUE(w->Scenes().LoadScene("Broken"));
    w->Step(kFrame);
    auto errors = Errors(*w);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("scenes/Broken.json: Bad: unknown behaviour type \"NoSuchBehaviour\""),
              std::string::npos)
        << errors[0];
    EXPECT_EQ(w->Scenes().ActiveSceneName(), "MainMenu");
    EXPECT_TRUE(Has(*w, "Menu"));
    EXPECT_FALSE(Has(*w, "Fine"));
    EXPECT_FALSE(Has(*w, "Goal"));
    // Only the scene that really became active is announced, so subscribers never hear of
    // "Broken".
    EXPECT_EQ(loads, (std::vector<std::string>{"MainMenu"}));
    // The refused scene's objects never came alive.
    for (const std::string& e : Probe::journal) EXPECT_NE(e, "Fine:created");

    // The game goes on: later loads work.
    ASSERT_TRUE(w->Scenes().LoadScene("Level1"));
    w->Step(kFrame);
    EXPECT_EQ(w->Scenes().ActiveSceneName(), "Level1");
}

TEST_F(SceneManagerTest, WithoutAUsableMainMenuAFailedLoadLeavesAnEmptyScene) {
    struct Case {
        const char* title;
        std::string build;
        std::string menu;  // empty: no MainMenu file
        const char* load;
        // How many errors the load should log. A refused scene logs one, and a failed fallback to
        // MainMenu adds another, so "Broken" with a missing menu file gives 2. With no MainMenu in
        // the list, or when MainMenu itself was the scene asked for, there is no second attempt
        // and the count is 1.
        std::size_t errors;
    };
    const std::string levelOnly = R"({"format": 1, "scenes": ["Level1", "Broken"]})";
    const std::string withMenu = R"({"format": 1, "scenes": ["MainMenu", "Level1", "Broken"]})";
    const std::vector<Case> cases = {
        {"no MainMenu in the build", levelOnly, "", "Broken", 1},
        {"MainMenu itself refused", withMenu, R"({"format": 1, "objects": [{"name": "M", "oops": 1}]})", "MainMenu", 1},
        {"MainMenu file missing", withMenu, "", "Broken", 2},
        {"scene file missing, MainMenu refused", withMenu, "{", "Level1", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        testing_support::TempDir temp;
        WriteFile(temp.Path() / "scenes" / "build.json", c.build);
        WriteFile(temp.Path() / "scenes" / "Broken.json", R"({"format": 1, "objects": [{"name": "B", "x": 1}]})");
        if (!c.menu.empty()) WriteFile(temp.Path() / "scenes" / "MainMenu.json", c.menu);
        auto w = MakeWorld({temp.Path()});
        // Something for the failed load to clear away: the object count of 0 below shows that the
        // old contents go even when nothing replaces them.
        GameObject& old = w->GetScene().CreateObject("Old");
        (void)old;
        std::vector<std::string> loads;
        auto token = w->Scenes().Subscribe([&](const std::string& name) { loads.push_back(name); });
        ASSERT_TRUE(w->Scenes().LoadScene(c.load));
        w->Step(kFrame);
        EXPECT_EQ(Errors(*w).size(), c.errors);
        EXPECT_EQ(w->GetScene().ObjectCount(), 0u);
        EXPECT_TRUE(loads.empty());
        // Still running: frames go on and another load can be asked for.
        w->Step(kFrame);
        EXPECT_TRUE(w->Scenes().LoadScene(c.load));
    }
}

TEST_F(SceneManagerTest, PersistentObjectsSurviveLoads) {
    auto w = MakeWorld();
    ASSERT_TRUE(w->Scenes().LoadInitial("Level1"));
    GameObject* keeper = w->GetScene().FindByPath("Keeper");
    ASSERT_NE(keeper, nullptr);
    // A Ref tests false once its object has been destroyed, so it can be checked after the load,
    // when a raw pointer might dangle.
    Ref<GameObject> keeperRef(keeper);
    Ref<GameObject> playerRef(w->GetScene().FindByPath("Player"));
    GameObject& marked = w->GetScene().CreateObject("MarkedAtRuntime");
    // Only the parent is marked below, yet the child must survive too: persistence covers
    // everything under the marked object.
    w->GetScene().CreateObject("Child", &marked.GetTransform());
    w->GetScene().MarkPersistent(marked);
    Probe::journal.clear();

    ASSERT_TRUE(w->Scenes().LoadScene("Level2"));
    w->Step(kFrame);
    EXPECT_EQ(w->Scenes().ActiveSceneName(), "Level2");
    EXPECT_TRUE(keeperRef);
    EXPECT_FALSE(playerRef);
    EXPECT_TRUE(Has(*w, "MarkedAtRuntime/Child"));
    for (const std::string& e : Probe::journal) EXPECT_NE(e, "Keeper:destroyed");

    // Loading the scene that made it again brings a second copy (the game's own
    // singletons decide which one stays).
    ASSERT_TRUE(w->Scenes().LoadScene("Level1"));
    w->Step(kFrame);
    // The first Player was destroyed with Level1, so only the newly loaded one exists. Keeper
    // persisted, so its survivor and the fresh copy make 2.
    EXPECT_EQ(w->GetScene().FindAllWithTag("Player").size(), 1u);
    int keepers = 0;
    for (GameObject* r : w->GetScene().Roots()) keepers += r->Name() == "Keeper";
    EXPECT_EQ(keepers, 2);
}

TEST_F(SceneManagerTest, PacedAsyncLoadTakesAFixedNumberOfFrames) {
    // The second pass repeats the load in a fresh World to check that the frame count is the same
    // each time.
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        auto w = MakeWorld();
        ASSERT_TRUE(w->Scenes().LoadInitial("MainMenu"));
        w->Step(kFrame);
        std::vector<std::string> loads;
        auto token = w->Scenes().Subscribe([&](const std::string& name) { loads.push_back(name); });

        auto load = w->Scenes().LoadSceneAsync("Level1");
        ASSERT_NE(load, nullptr);
        std::vector<float> seen{load->Progress()};
        int frames = 0;
        // The limit of 100 ends the loop if the load never finishes, so the frame count check
        // fails instead of the test hanging.
        while (!load->IsDone() && frames < 100) {
            // The old scene lives until activation; the new one is not there yet.
            EXPECT_EQ(w->Scenes().ActiveSceneName(), "MainMenu");
            EXPECT_TRUE(Has(*w, "Menu"));
            EXPECT_FALSE(Has(*w, "Player"));
            EXPECT_GE(load->Progress(), 0.0f);
            EXPECT_LE(load->Progress(), 0.9f);
            w->Step(kFrame);
            ++frames;
            seen.push_back(load->Progress());
        }
        // The expected list holds the starting value plus one value per Step: 5 values, so 4
        // frames, which makes kPacedFrames 3. Progress climbs by 0.3 over three frames to 0.9, and
        // the extra frame activates the scene and brings it to 1.0.
        EXPECT_EQ(frames, SceneManager::kPacedFrames + 1);
        const std::vector<float> expected{0.0f, 0.3f, 0.6f, 0.9f, 1.0f};
        ASSERT_EQ(seen.size(), expected.size());
        for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_NEAR(seen[i], expected[i], 1e-6) << i;
        EXPECT_EQ(load->GetState(), AsyncLoad::State::Done);
        EXPECT_EQ(w->Scenes().ActiveSceneName(), "Level1");
        EXPECT_TRUE(Has(*w, "Player"));
        EXPECT_FALSE(Has(*w, "Menu"));
        EXPECT_EQ(loads, (std::vector<std::string>{"Level1"}));
    }
}

TEST_F(SceneManagerTest, BackgroundLoadActivatesOnlyAfterItsFilesAreRead) {
    // A manager of its own, unpaced, over a world's scene: activation waits for the
    // reading thread and then happens at the next end of frame.
    auto w = MakeWorld();
    SceneManagerOptions options;
    options.assetRoots = {FixtureRoot()};
    // Works on the same scene, types and log as the World but keeps its own active name and
    // pending load, so the checks ask manager and not w->Scenes(). It is declared after w and so
    // is destroyed before the scene it refers to.
    SceneManager manager(w->GetScene(), w->Types(), w->GetLog(), options);
    ASSERT_TRUE(manager.LoadInitial("MainMenu"));
    std::vector<std::string> loads;
    auto token = manager.Subscribe([&](const std::string& name) { loads.push_back(name); });

    auto load = manager.LoadSceneAsync("Level1");
    ASSERT_NE(load, nullptr);
    EXPECT_FALSE(load->IsDone());
    // How far the reading thread has got is unknown here, so only the range can be checked. After
    // the wait below, the value is exactly 0.9.
    EXPECT_GE(load->Progress(), 0.0f);
    EXPECT_LE(load->Progress(), 0.9f);
    EXPECT_TRUE(Has(*w, "Menu"));
    manager.WaitForBackgroundWork();
    EXPECT_FLOAT_EQ(load->Progress(), 0.9f);
    EXPECT_FALSE(load->IsDone());
    EXPECT_EQ(manager.ActiveSceneName(), "MainMenu");
    EXPECT_TRUE(Has(*w, "Menu"));
    EXPECT_TRUE(loads.empty());

    // Called by hand because no World drives this manager. Activation happens here and not on the
    // reading thread, so finished reading alone leaves the old scene in place.
    manager.EndOfFrame();
    EXPECT_TRUE(load->IsDone());
    EXPECT_FLOAT_EQ(load->Progress(), 1.0f);
    EXPECT_EQ(manager.ActiveSceneName(), "Level1");
    EXPECT_TRUE(Has(*w, "Player"));
    EXPECT_FALSE(Has(*w, "Menu"));
    EXPECT_EQ(loads, (std::vector<std::string>{"Level1"}));
}

TEST_F(SceneManagerTest, BackgroundLoadReadsThePrefabsItsSceneUses) {
    testing_support::TempDir temp;
    WriteFile(temp.Path() / "scenes" / "build.json", R"({"format": 1, "scenes": ["MainMenu", "Shop"]})");
    WriteFile(temp.Path() / "scenes" / "MainMenu.json", SceneWith("MainMenu", "Menu"));
    // Shop uses Stall twice and Stall itself contains Sign, so the background read has to follow
    // references from prefab to prefab, not just those in the scene file.
    WriteFile(temp.Path() / "scenes" / "Shop.json",
              R"({"format": 1, "objects": [{"prefab": "Stall", "name": "S1"}, {"prefab": "Stall", "name": "S2"}]})");
    WriteFile(temp.Path() / "prefabs" / "Stall.json",
              R"({"format": 1, "root": {"name": "Stall", "children": [{"prefab": "Sign"}]}})");
    WriteFile(temp.Path() / "prefabs" / "Sign.json",
              R"({"format": 1, "root": {"name": "Sign", "components": [{"type": "Probe", "label": "sign"}]}})");
    auto w = MakeWorld({temp.Path()});
    SceneManagerOptions options;
    options.assetRoots = {temp.Path()};
    SceneManager manager(w->GetScene(), w->Types(), w->GetLog(), options);
    auto load = manager.LoadSceneAsync("Shop");
    ASSERT_NE(load, nullptr);
    manager.WaitForBackgroundWork();
    // Once read, the files may change on disk: the load builds what it read.
    fs::remove(temp.Path() / "prefabs" / "Sign.json");
    manager.EndOfFrame();
    EXPECT_EQ(load->GetState(), AsyncLoad::State::Done);
    EXPECT_TRUE(Has(*w, "S1/Sign"));
    EXPECT_TRUE(Has(*w, "S2/Sign"));
    EXPECT_TRUE(Errors(*w).empty());
}

TEST_F(SceneManagerTest, AsyncLoadOfABadSceneFailsIntoTheMainMenu) {
    auto w = MakeWorld();
    ASSERT_TRUE(w->Scenes().LoadInitial("Level2"));
    w->GetLog().ClearCaptured();
    auto load = w->Scenes().LoadSceneAsync("Broken");
    ASSERT_NE(load, nullptr);
    // The <= gives kPacedFrames + 1 steps, the number a paced load needs to reach activation,
    // where the bad scene is refused.
    for (int i = 0; i <= SceneManager::kPacedFrames; ++i) w->Step(kFrame);
    EXPECT_EQ(load->GetState(), AsyncLoad::State::Failed);
    // Failed counts as done, so code that waits on IsDone must look at GetState to tell failure
    // from success.
    EXPECT_TRUE(load->IsDone());
    EXPECT_EQ(w->Scenes().ActiveSceneName(), "MainMenu");
    EXPECT_EQ(Errors(*w).size(), 1u);
}

TEST_F(SceneManagerTest, ALaterRequestSupersedesAPendingAsyncLoad) {
    auto w = MakeWorld();
    ASSERT_TRUE(w->Scenes().LoadInitial("MainMenu"));
    auto first = w->Scenes().LoadSceneAsync("Level1");
    w->Step(kFrame);
    auto second = w->Scenes().LoadSceneAsync("Level2");
    // The older load is superseded as soon as the new request is made, with no frame in between. A
    // direct LoadScene does the same to the second one.
    EXPECT_EQ(first->GetState(), AsyncLoad::State::Superseded);
    EXPECT_TRUE(first->IsDone());
    ASSERT_TRUE(w->Scenes().LoadScene("cutScene"));
    EXPECT_EQ(second->GetState(), AsyncLoad::State::Superseded);
    w->Step(kFrame);
    EXPECT_EQ(w->Scenes().ActiveSceneName(), "cutScene");
    EXPECT_FALSE(Has(*w, "Player"));
    EXPECT_FALSE(Has(*w, "Goal"));
    // Five steps are more than the four a paced load takes, so a superseded load that was still
    // running would have replaced the scene by now.
    for (int i = 0; i < 5; ++i) w->Step(kFrame);
    EXPECT_EQ(w->Scenes().ActiveSceneName(), "cutScene");

    // A direct initial load also ends a pending background one.
    auto third = w->Scenes().LoadSceneAsync("Level1");
    ASSERT_TRUE(w->Scenes().LoadInitial("Level2"));
    EXPECT_EQ(third->GetState(), AsyncLoad::State::Superseded);
    for (int i = 0; i < 5; ++i) w->Step(kFrame);
    EXPECT_EQ(w->Scenes().ActiveSceneName(), "Level2");
}

TEST_F(SceneManagerTest, AWorldWithALoadInFlightShutsDownCleanly) {
    auto w = MakeWorld();
    auto load = w->Scenes().LoadSceneAsync("Level1");
    ASSERT_NE(load, nullptr);
    w.reset();
    // The handle stays usable after its World is gone, and the unfinished load is marked as
    // superseded, so a loop waiting on IsDone still ends.
    EXPECT_TRUE(load->IsDone());
    EXPECT_EQ(load->GetState(), AsyncLoad::State::Superseded);
}

TEST_F(SceneManagerTest, SubscribersMayLeaveDuringTheNotification) {
    auto w = MakeWorld();
    std::vector<std::string> calls;
    // Both tokens are declared before the callbacks because the first lambda captures them by
    // reference and resets them while it runs.
    SceneLoadedSubscription second;
    SceneLoadedSubscription first;
    first = w->Scenes().Subscribe([&](const std::string&) {
        calls.push_back("first");
        first.Reset();   // itself
        second.Reset();  // a later one: it must not run now
    });
    second = w->Scenes().Subscribe([&](const std::string&) { calls.push_back("second"); });
    SceneLoadedSubscription late;
    auto third = w->Scenes().Subscribe([&](const std::string&) {
        calls.push_back("third");
        // An empty token has id 0, so this subscribes just once. A subscriber added during a
        // notification is not called in that round, only from the next load on.
        if (!late.Id()) late = w->Scenes().Subscribe([&](const std::string&) { calls.push_back("late"); });
    });
    std::uint64_t byIdToken = 0;
    auto byId = w->Scenes().Subscribe([&](const std::string&) {
        calls.push_back("byId");
        w->Scenes().Unsubscribe(byIdToken);
    });
    // The callback reads this variable by reference, so it must be filled before the first load.
    // Otherwise it would unsubscribe id 0 and stay subscribed.
    byIdToken = byId.Id();

    ASSERT_TRUE(w->Scenes().LoadInitial("MainMenu"));
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "third", "byId"}));
    calls.clear();
    ASSERT_TRUE(w->Scenes().LoadInitial("Level2"));
    // First, second and byId all left during the previous round. What remains is third, followed
    // by late, which joined then.
    EXPECT_EQ(calls, (std::vector<std::string>{"third", "late"}));

    // A token that goes away unsubscribes; one that outlives its world is harmless.
    calls.clear();
    { auto gone = std::move(third); }
    ASSERT_TRUE(w->Scenes().LoadInitial("MainMenu"));
    EXPECT_EQ(calls, (std::vector<std::string>{"late"}));
    w.reset();
    late.Reset();
}

TEST_F(SceneManagerTest, LoadsAskedForDuringALoadWaitForTheNextFrame) {
    auto w = MakeWorld();
    std::vector<std::string> loads;
    auto token = w->Scenes().Subscribe([&](const std::string& name) {
        loads.push_back(name);
        // The name check matters: without it, the Level2 notification would ask for Level2 again,
        // and each frame would start another load.
        if (name == "MainMenu") w->Scenes().LoadScene("Level2");
    });
    ASSERT_TRUE(w->Scenes().LoadInitial("MainMenu"));
    // LoadInitial returned with only one notification, so the request made inside the callback was
    // queued and not carried out within the running load.
    EXPECT_EQ(loads, (std::vector<std::string>{"MainMenu"}));
    EXPECT_TRUE(w->Scenes().LoadPending());
    w->Step(kFrame);
    EXPECT_EQ(loads, (std::vector<std::string>{"MainMenu", "Level2"}));
    EXPECT_EQ(w->Scenes().ActiveSceneName(), "Level2");
}

}  // namespace
