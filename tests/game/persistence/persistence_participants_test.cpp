// The game's two participants (the death-count label and the skin choice) and the
// main menu's continue control, run through scene loads as the game runs them.
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/UiText.h"
#include "game/GameTypes.h"
#include "game/persistence/CharSkinSelect.h"
#include "game/persistence/DataPersistenceManager.h"
#include "game/persistence/DeathCountText.h"
#include "game/persistence/FileDataHandler.h"
#include "game/persistence/GameEventsManager.h"
#include "game/persistence/GlobalDbValue.h"
#include "game/persistence/SceneChange.h"
#include "tests/fixtures/HeadlessWorld.h"

namespace {

namespace fs = std::filesystem;
using engine::LogLevel;
using game::DataPersistenceManager;
using game::GameData;
using game::GameEventsManager;
using game::SceneChange;
using nlohmann::json;
using testing_support::HeadlessWorld;

// Expected at Info level when DeathCountText finds no hub, once on its first frame and once more
// when it is destroyed.
const char* kNoHub = "GameEventsManager nahi mil rha hai ";

// Stands in for the shop's not-enough-coins panel: counts how often it is shown.
class PanelProbe : public engine::Behaviour {
public:
    // Static because the scene loader creates the probe and the tests hold no pointer to it. The
    // count therefore outlives a world and has to be reset in SetUp.
    static inline int shown = 0;
    void ShowUp() { ++shown; }
    // Publishes ShowUp by name, so it can be called through the type's operation table without
    // knowing the C++ class.
    static void Describe(engine::TypeBuilder& t) { t.Operation("ShowUp", &PanelProbe::ShowUp); }
};

json Object(const std::string& name, json components) {
    return {{"name", name}, {"components", std::move(components)}};
}
// File name, encryption flag and profile must agree with Files() and SaveRecord() below, or the
// tests and the manager would look at different records. Passing false for initialize stops the
// manager from creating a record when none is found. The explicit json::array keeps the component
// list an array, since nested braces of string-led pairs would otherwise be taken for an object.
json Manager(bool initialize = true) {
    return Object("Persistence", json::array({{{"type", "DataPersistenceManager"},
                                               {"initializeDataIfNull", initialize},
                                               {"testSelectedProfileId", "profile1"},
                                               {"fileName", "data.game"},
                                               {"useEncryption", true}}}));
}
json Hub() { return Object("Events", json::array({{{"type", "GameEventsManager"}}})); }
json Deaths(int count = 0) {
    return Object("Deaths", json::array({{{"type", "Text"}}, {{"type", "DeathCountText"}, {"deathCount", count}}}));
}
json Panel() { return Object("Panel", json::array({{{"type", "NotEnoughCoinsAds"}}})); }
json Continue() { return Object("Continue", json::array({{{"type", "SceneChange"}}})); }

// Builds a world over a temporary scene folder; each test then writes its scenes, optionally saves
// a record, loads and steps. Tests with several cases call SetUp again to get a new world for each
// case, while scene files from earlier cases remain until they are overwritten.
class ParticipantsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The previous world's single instances must be gone before the next world starts.
        world_.reset();
        PanelProbe::shown = 0;
        // The order in this list defines the scene numbers: MainMenu is 0, Level1 is 1 and Level2
        // is 2. The tests that continue from a saved level index depend on it.
        Write(sceneRoot_.Path() / "scenes" / "build.json",
              R"({"format": 1, "scenes": ["MainMenu", "Level1", "Level2"]})");
        engine::WorldOptions options;
        options.sceneRoots = {sceneRoot_.Path()};
        world_ = std::make_unique<HeadlessWorld>(options);
        game::RegisterGameTypes(world_->World().Types());
        // Registered under the type name that Panel() puts into the scene data, so loading such a
        // scene creates the probe. This must happen before the first load.
        world_->World().Types().Register<PanelProbe>("NotEnoughCoinsAds");
    }

    // The temporary stream is closed before the function returns, so a scene can be loaded
    // straight afterwards. Binary mode keeps the bytes as given on each platform.
    static void Write(const fs::path& path, const std::string& bytes) {
        fs::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
    }
    void WriteScene(const std::string& name, json objects) {
        Write(sceneRoot_.Path() / "scenes" / (name + ".json"),
              json({{"format", 1}, {"name", name}, {"objects", std::move(objects)}}).dump());
    }
    void Load(const std::string& name) { ASSERT_TRUE(world_->World().Scenes().LoadInitial(name)) << name; }

    // A separate handler on the world's data directory, so records are prepared and checked on
    // disk without going through the manager under test. Since the directory belongs to the
    // current world, a record must be saved after SetUp and before the scene load that is meant to
    // find it.
    game::FileDataHandler Files() { return game::FileDataHandler(world_->DataDir(), "data.game", true, quiet_); }
    void SaveRecord(GameData data) { ASSERT_TRUE(Files().Save(data, std::string("profile1"))); }
    std::optional<GameData> ReadRecord() { return Files().Load(std::string("profile1"), false); }

    HeadlessWorld& W() { return *world_; }
    engine::Log& Log() { return world_->Log(); }
    engine::GameObject& Find(const std::string& path) {
        engine::GameObject* o = W().Scene().FindByPath(path);
        EXPECT_NE(o, nullptr) << path;
        return *o;
    }
    engine::SceneManager& Scenes() { return W().World().Scenes(); }

    // Keeps the test's own file access out of the world's log, whose messages some tests count.
    engine::Log quiet_{true};
    // Members are destroyed in reverse order, so the world below goes before the scene folder it
    // was given.
    testing_support::TempDir sceneRoot_;
    std::unique_ptr<HeadlessWorld> world_;
};

// The scene starts the label at 0 and the record holds 4, so a shown 4 can only come from loading.
// Two deaths are raised to prove that the participant reacts without counting them.
TEST_F(ParticipantsTest, DeathCountShowsTheLoadedCountAndDeathsDoNotChangeIt) {
    GameData record;
    record.deathCount = 4;
    SaveRecord(record);
    WriteScene("Level1", {Hub(), Manager(), Deaths(0)});
    Load("Level1");
    W().Step();
    auto& label = *Find("Deaths").Get<engine::UiText>();
    EXPECT_EQ(label.text, "4");

    GameEventsManager::instance(world_->Svc())->PlayerDeath();
    GameEventsManager::instance(world_->Svc())->PlayerDeath();
    W().Step();
    EXPECT_EQ(Find("Deaths").Get<game::DeathCountText>()->deathCount, 4);
    EXPECT_EQ(label.text, "4");

    // Changed by hand to a value that neither the scene nor the record holds, so finding 9 on disk
    // after Quit proves that the field was written out.
    Find("Deaths").Get<game::DeathCountText>()->deathCount = 9;
    W().World().Quit();
    EXPECT_EQ(ReadRecord()->deathCount, 9) << "the shown count is what is saved";
}

TEST_F(ParticipantsTest, DeathCountSubscribesOnItsFirstFrameAndLeavesWhenDestroyed) {
    WriteScene("Level1", {Hub(), Deaths()});
    Load("Level1");
    GameEventsManager& hub = *GameEventsManager::instance(world_->Svc());
    // Loading alone does not subscribe; the handler appears during the first step. Destroy
    // likewise needs the following step before the count drops back to 0.
    EXPECT_EQ(hub.onPlayerDeath.HandlerCount(), 0u);
    W().Step();
    EXPECT_EQ(hub.onPlayerDeath.HandlerCount(), 1u);
    W().Scene().Destroy(Find("Deaths"));
    W().Step();
    EXPECT_EQ(hub.onPlayerDeath.HandlerCount(), 0u);
    EXPECT_EQ(Log().CountOf(LogLevel::Info, kNoHub), 0u);
    hub.PlayerDeath();  // nobody left to call
}

TEST_F(ParticipantsTest, DeathCountWithoutHubLogsOnFirstFrameAndWhenDestroyed) {
    WriteScene("Level1", {Deaths()});
    Load("Level1");
    W().Step();
    EXPECT_EQ(Log().CountOf(LogLevel::Info, kNoHub), 1u);
    W().Scene().Destroy(Find("Deaths"));
    W().Step();
    EXPECT_EQ(Log().CountOf(LogLevel::Info, kNoHub), 2u);
}

TEST_F(ParticipantsTest, DeathWithNoLifeLeftShowsTheNotEnoughCoinsPanel) {
    struct Case {
        int lives;
        bool withPanel;
        int shown;
    };
    // The panel appears at zero lives or fewer, so 0 and -1 show it once and 1 does not. The last
    // case has no panel in the scene, and the death must then pass without effect.
    for (const Case& c : {Case{1, true, 0}, Case{0, true, 1}, Case{-1, true, 1}, Case{0, false, 0}}) {
        SCOPED_TRACE(testing::Message() << "lives " << c.lives << (c.withPanel ? " with panel" : " without panel"));
        SetUp();
        json objects = {Hub(), Deaths()};
        if (c.withPanel) objects.push_back(Panel());
        WriteScene("Level1", objects);
        Load("Level1");
        W().Step();
        // Set after the first step, when the label has subscribed, and before the death, so the
        // handler sees exactly this number of lives.
        game::GlobalDbValue::SetGlobal_Lives(W().World().Store(), c.lives);
        GameEventsManager::instance(world_->Svc())->PlayerDeath();
        EXPECT_EQ(PanelProbe::shown, c.shown);
        EXPECT_EQ(Find("Deaths").Get<game::DeathCountText>()->deathCount, 0);
    }
}

// Data flows one way here: the saved 5 is not taken over on load, yet saving replaces it with the
// 3 chosen in the meantime.
TEST_F(ParticipantsTest, CharSkinSelectWritesTheChosenSkinAndReadsNothing) {
    GameData record;
    record.SkinNumber = 5;
    SaveRecord(record);
    WriteScene("MainMenu", {Manager(), Object("Skins", json::array({{{"type", "CharSkinSelect"}}}))});
    Load("MainMenu");
    auto& skins = *Find("Skins").Get<game::CharSkinSelect>();
    EXPECT_EQ(skins.skinNumber, 0) << "loading leaves the choice alone";

    // The scene data binds controls to CharSelected with the skin as argument.
    const engine::OperationInfo* choose = skins.Type()->FindOperation("CharSelected");
    ASSERT_NE(choose, nullptr);
    const json three = 3;
    // Called through the operation table with a JSON argument, the same route that controls in
    // scene data take, so the name and the argument conversion are tested too.
    choose->Call(skins, &three);
    EXPECT_EQ(skins.skinNumber, 3);
    DataPersistenceManager::instance(world_->Svc())->SaveGame();
    EXPECT_EQ(ReadRecord()->SkinNumber, 3);
}

// The rule is the reverse of the events hub, where the first instance stays: each newly loaded
// SceneChange takes over and the older behaviour is removed. Separate weak references to the
// behaviour and its object tell apart which of the two was destroyed.
TEST_F(ParticipantsTest, NewestSceneChangeWinsAndSurvivesLoads) {
    WriteScene("MainMenu", {Continue()});
    WriteScene("Level1", json::array());
    Load("MainMenu");
    W().Step();
    engine::Ref<SceneChange> first(Find("Continue").Get<SceneChange>());
    engine::Ref<engine::GameObject> firstObject(&Find("Continue"));
    EXPECT_EQ(SceneChange::instance(world_->Svc()).Get(), first.Get());

    Load("Level1");
    EXPECT_TRUE(firstObject) << "its object survives the load";
    Load("MainMenu");  // the menu brings a second one
    W().Step();
    W().Step();
    ASSERT_TRUE(SceneChange::instance(world_->Svc()));
    EXPECT_NE(SceneChange::instance(world_->Svc()).Get(), first.Get());
    EXPECT_FALSE(first) << "the older behaviour is destroyed";
    EXPECT_TRUE(firstObject) << "but not its object";
    EXPECT_EQ(firstObject->Get<SceneChange>(), nullptr);

    engine::Ref<SceneChange> second = SceneChange::instance(world_->Svc());
    Load("Level1");
    EXPECT_TRUE(second) << "the newest one survives the next load";
}

TEST_F(ParticipantsTest, ContinuingLoadsTheBuildSceneOfTheSavedLevelIndex) {
    struct Case {
        int savedIndex;
        const char* expectedScene;
    };
    // The store is set to level 1 as a decoy, so the cases 2 and 0 would end in the wrong scene if
    // it were used in place of the record.
    for (const Case& c : {Case{2, "Level2"}, Case{1, "Level1"}, Case{0, "MainMenu"}}) {
        SCOPED_TRACE(c.savedIndex);
        SetUp();
        GameData record;
        record.Global_currentlevelIndex = c.savedIndex;
        SaveRecord(record);
        game::GlobalDbValue::SetGlobal_currentlevelIndex(W().World().Store(), 1);  // not what is used
        WriteScene("MainMenu", {Manager(), Continue()});
        WriteScene("Level1", json::array());
        WriteScene("Level2", json::array());
        Load("MainMenu");
        W().Step();
        SceneChange::instance(world_->Svc())->LoadGame();
        // Continuing only queues the load, and the step carries it out. For index 0 this check is
        // what proves a load was requested, since MainMenu is the active scene before and after.
        EXPECT_TRUE(Scenes().LoadPending());
        W().Step();
        EXPECT_EQ(Scenes().ActiveSceneName(), c.expectedScene);
    }
}

TEST_F(ParticipantsTest, ContinuingLoadsNothingWithoutAManagerOrARecord) {
    struct Case {
        const char* name;
        json objects;
    };
    for (const Case& c : {Case{"no manager", {Continue()}}, Case{"no record", {Manager(false), Continue()}}}) {
        SCOPED_TRACE(c.name);
        SetUp();
        WriteScene("MainMenu", c.objects);
        Load("MainMenu");
        W().Step();
        // Counted just before continuing, so warnings from loading the scene do not matter and
        // exactly one new one is required.
        const std::size_t warnings = Log().Count(LogLevel::Warning);
        SceneChange::instance(world_->Svc())->LoadGame();
        EXPECT_FALSE(Scenes().LoadPending());
        EXPECT_EQ(Log().Count(LogLevel::Warning), warnings + 1);
        W().Step();
        EXPECT_EQ(Scenes().ActiveSceneName(), "MainMenu");
    }
}

// With three scenes the valid numbers are 0 to 2, so 9 is refused with an error and the menu stays
// active. A record does exist here, unlike in the test above, where the lack of one gives a
// warning.
TEST_F(ParticipantsTest, ContinuingASavedIndexOutsideTheBuildIsRefused) {
    GameData record;
    record.Global_currentlevelIndex = 9;
    SaveRecord(record);
    WriteScene("MainMenu", {Manager(), Continue()});
    Load("MainMenu");
    W().Step();
    SceneChange::instance(world_->Svc())->LoadGame();
    W().Step();
    EXPECT_EQ(Scenes().ActiveSceneName(), "MainMenu");
    EXPECT_TRUE(Log().Contains(LogLevel::Error, "cannot load scene number 9: the build list has 3 scenes"));
}

}  // namespace
