// The persistence manager through real scene loads: when it loads and saves, the
// automatic save, the single instance, quitting, the participant list, the profile
// operations, the two record properties and the faults it guards against.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/core/LocalClock.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/scene/SceneManager.h"
#include "game/GameTypes.h"
#include "game/persistence/DataPersistenceManager.h"
#include "game/persistence/FileDataHandler.h"
#include "game/persistence/GameEventsManager.h"
#include "game/settings/Toast.h"
#include "tests/game/settings/settings_test_support.h"
#include "tests/fixtures/HeadlessWorld.h"

namespace {

namespace fs = std::filesystem;
using engine::LogLevel;
using game::DataPersistenceManager;
using game::GameData;
using nlohmann::json;
using testing_support::HeadlessWorld;
using testing_support::kFrame;

// These texts have to follow the manager's wording. When a message changes there, change it here
// too, because a check that a message is absent passes with any outdated text.
const char* kNoDataLoad = "No data was found. A New Game needs to be started before data can be loaded.";
const char* kNoDataSave = "No data was found. A New Game needs to be started before data can be saved.";
const char* kDisabled = "Data Persistence is currently disabled!";
const char* kDuplicate = "Found more than one Data Persistence Manager in the scene. Destroying the newest one.";
const char* kAutoSaved = "Auto Saved Game";
const char* kNoParticipants = "dataPersistenceObjects data was not found.";

// A participant that notes every call and keeps one value in the record's coin total.
class PersistProbe : public engine::Behaviour, public game::IDataPersistence {
public:
    // One list serves all probes in all scenes, so it shows the order of calls between objects.
    // Being static it outlives the world, and SetUp has to empty it.
    static inline std::vector<std::string> journal;
    std::string label;
    int value = 0;
    // -1 marks a probe that was never handed a record, which a loaded total of 0 would not show.
    int loaded = -1;
    void LoadData(const GameData& data) override {
        journal.push_back(label + ":load");
        loaded = data.totalCoins;
    }
    void SaveData(GameData& data) override {
        journal.push_back(label + ":save");
        // All probes write the same field, so the last one called decides the saved total. Several
        // tests read the calling order from that.
        data.totalCoins = value;
    }
    static void Describe(engine::TypeBuilder& t) {
        // The two described fields can be set from scene JSON, as ProbeObject does; loaded is left
        // out because it is a result.
        t.Field("label", &PersistProbe::label);
        t.Field("value", &PersistProbe::value);
    }
};

// A participant whose save destroys another object (the next participant, say).
class Remover : public engine::Behaviour, public game::IDataPersistence {
public:
    engine::Ref<engine::GameObject> victim;
    void LoadData(const GameData&) override {}
    void SaveData(GameData&) override {
        // The victim goes while the manager is still walking its participants, which is the
        // situation this class exists to create. Without a victim the save does nothing.
        if (victim) GetScene().Destroy(*victim);
    }
    static void Describe(engine::TypeBuilder& t) { t.Field("victim", &Remover::victim); }
};

json ManagerObject(json settings, const std::string& name = "Persistence") {
    json component = {{"type", "DataPersistenceManager"},
                      {"testSelectedProfileId", "profile1"},
                      {"fileName", "data.game"},
                      {"useEncryption", true}};
    // A call with {} arrives here as a JSON null, on which update would throw, so the defaults
    // then stand alone. Otherwise the given keys replace defaults of the same name and add the
    // rest.
    if (settings.is_object()) component.update(settings);
    return {{"name", name}, {"components", json::array({component})}};
}

json ProbeObject(const std::string& label, int value, bool active = true) {
    // The label doubles as the object's name, so the same string works for FindByPath and for
    // Journal.
    return {{"name", label},
            {"active", active},
            {"components", json::array({{{"type", "PersistProbe"}, {"label", label}, {"value", value}}})}};
}

std::vector<std::string> Journal(const std::string& label) {
    std::vector<std::string> out;
    // The colon is part of the match, so label "A" does not pick up entries of a label "AB". For
    // "A:save" the cut starts at index 2 and leaves "save".
    for (const auto& entry : PersistProbe::journal)
        if (entry.rfind(label + ":", 0) == 0) out.push_back(entry.substr(label.size() + 1));
    return out;
}

class DataPersistenceManagerTest : public ::testing::Test {
protected:
    // Some tests call this again inside a loop to give each case a new world, so it has to work
    // after an earlier run and not just on a fresh fixture. Scene files from the earlier case stay
    // until they are overwritten.
    void SetUp() override {
        // The previous world's manager must be gone before the next one is created.
        world_.reset();
        // The journal is emptied after the old world is gone, so nothing that world does on its
        // way out can leave entries for the next case.
        PersistProbe::journal.clear();
        WriteFile(sceneRoot_.Path() / "scenes" / "build.json",
                  R"({"format": 1, "scenes": ["MainMenu", "Level1", "Level2"]})");
        engine::WorldOptions options;
        // The temporary root holds just what the tests write; the project's assets folder is added
        // so that scenes can also draw on shipped content.
        options.sceneRoots = {sceneRoot_.Path(), testing_support::TestDataDir().parent_path() / "assets"};
        world_ = std::make_unique<HeadlessWorld>(options);
        // Types have to be registered before a scene that names them is loaded. The two test types
        // use the names that the scene JSON below refers to.
        game::RegisterGameTypes(world_->World().Types());
        world_->World().Types().Register<PersistProbe>("PersistProbe");
        world_->World().Types().Register<Remover>("Remover");
    }

    static void WriteFile(const fs::path& path, const std::string& bytes) {
        // Creating the folder here lets a test plant a save in a profile before any manager has
        // run.
        fs::create_directories(path.parent_path());
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out << bytes;
    }
    static std::string ReadFile(const fs::path& path) {
        // A missing file reads as an empty string, so two missing files compare equal; check that
        // they exist before comparing contents.
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    void WriteScene(const std::string& name, json objects) {
        json scene = {{"format", 1}, {"name", name}, {"objects", std::move(objects)}};
        WriteFile(sceneRoot_.Path() / "scenes" / (name + ".json"), scene.dump(2));
    }
    void Load(const std::string& name) { ASSERT_TRUE(world_->World().Scenes().LoadInitial(name)) << name; }

    HeadlessWorld& W() { return *world_; }
    engine::Log& Log() { return world_->Log(); }
    // The instance is dereferenced at once, so a scene with a manager must have been loaded first.
    DataPersistenceManager& Manager() { return *DataPersistenceManager::instance(world_->Svc()); }
    fs::path SaveFile(const std::string& profile = "profile1") const {
        return world_->DataDir() / profile / "data.game";
    }

    // The record on disk, read without the manager (and without any restore).
    std::optional<GameData> ReadSave(const std::string& key = "glow", bool scrambled = true) {
        // The reader gets a log of its own, so what it reports about a wrong key or a bad file
        // does not change the counts the tests take from the world's log.
        engine::Log quiet(true);
        game::FileDataHandler reader(world_->DataDir(), "data.game", scrambled, quiet, key);
        return reader.Load(std::string("profile1"), false);
    }

    // Time stamps one second apart, counting the saves that asked for one.
    void InjectClock() {
        // Each reading of the clock moves it on by one second, so the n-th stamped save carries
        // Stamp(n). The clock is replaced after the scene has loaded, which leaves the save of a
        // new game started by that load out of the count.
        Manager().clock = engine::LocalClock([this] {
            ++stamps_;
            return engine::LocalClock::FromUtcTicks(engine::LocalClock::unixEpochTicks +
                                                    stamps_ * engine::LocalClock::ticksPerSecond);
        });
    }
    std::int64_t Stamp(int n) const {
        // This must stay the same formula as in InjectClock, or the expected stamps drift from the
        // injected ones.
        return engine::LocalClock::FromUtcTicks(engine::LocalClock::unixEpochTicks +
                                                n * engine::LocalClock::ticksPerSecond);
    }

    // Members are destroyed in reverse order, so the world goes first while its scene folder still
    // exists.
    testing_support::TempDir sceneRoot_;
    std::unique_ptr<HeadlessWorld> world_;
    // SetUp does not reset this count. Tests that call SetUp themselves and also inject a clock
    // would have to do so.
    int stamps_ = 0;
};

TEST_F(DataPersistenceManagerTest, DisabledTouchesNoFileAndWarnsOnceWhenCreated) {
    // Starting a new game is switched on as well, so an untouched disk proves that the disable
    // setting wins over it.
    WriteScene("MainMenu", {ManagerObject({{"disableDataPersistence", true}, {"initializeDataIfNull", true}}),
                            ProbeObject("A", 4)});
    WriteScene("Level1", {ProbeObject("B", 5)});
    Load("MainMenu");
    // At 60 frames a second this is 70 seconds, past one default interval of 60; the 130 seconds
    // further down go past two.
    W().Step(60 * 70);
    Load("Level1");
    W().Step(60 * 130);
    Manager().SaveGame();
    Manager().LoadGame();
    W().World().Quit();

    // One warning has to cover two scene loads, the long waits, the direct calls and the quit.
    EXPECT_EQ(Log().CountOf(LogLevel::Warning, kDisabled), 1u);
    EXPECT_FALSE(fs::exists(W().DataDir() / "profile1"));
    EXPECT_EQ(Log().CountOf(LogLevel::Info, kAutoSaved), 0u) << "nothing was saved, so no save is reported";
    EXPECT_TRUE(PersistProbe::journal.empty());
}

TEST_F(DataPersistenceManagerTest, NoSaveFileWithoutInitializeLogsAndParticipantsKeepTheirValues) {
    WriteScene("MainMenu", {ManagerObject({}), ProbeObject("A", 4)});
    Load("MainMenu");
    EXPECT_TRUE(Log().Contains(LogLevel::Info, kNoDataLoad));
    EXPECT_FALSE(Manager().HasGameData());
    EXPECT_TRUE(Journal("A").empty());

    // Quitting tries to save, and with no record held the attempt ends in the warning and calls no
    // participant.
    W().World().Quit();
    EXPECT_TRUE(Log().Contains(LogLevel::Warning, kNoDataSave));
    EXPECT_FALSE(fs::exists(W().DataDir() / "profile1"));
    EXPECT_TRUE(Journal("A").empty());
}

TEST_F(DataPersistenceManagerTest, NoSaveFileWithInitializeStartsANewGameFromTheSceneParticipants) {
    struct Case {
        const char* name;
        bool withParticipants;
        int skin;
        int deaths;
    };
    for (const Case& c : {Case{"with participants", true, 2, 5}, Case{"without participants", false, 1, 0}}) {
        SCOPED_TRACE(c.name);
        // The second case expects the record's defaults, so it depends on the new world not seeing
        // the save written by the first.
        SetUp();
        json objects = {ManagerObject({{"initializeDataIfNull", true}})};
        if (c.withParticipants) {
            objects.push_back({{"name", "Skin"},
                               {"components", json::array({{{"type", "CharSkinSelect"}, {"skinNumber", 2}}})}});
            objects.push_back({{"name", "Deaths"},
                               {"components", json::array({{{"type", "Text"}},
                                                           {{"type", "DeathCountText"}, {"deathCount", 5}}})}});
        }
        WriteScene("MainMenu", objects);
        Load("MainMenu");

        EXPECT_TRUE(fs::is_regular_file(SaveFile()));
        EXPECT_TRUE(fs::is_regular_file(fs::path(SaveFile().string() + ".bak")));
        // The first save already has to leave a backup with the same bytes, not wait for a second
        // save to produce one.
        EXPECT_EQ(ReadFile(SaveFile()), ReadFile(SaveFile().string() + ".bak"));
        auto saved = ReadSave();
        ASSERT_TRUE(saved);
        EXPECT_EQ(saved->SkinNumber, c.skin);
        EXPECT_EQ(saved->deathCount, c.deaths);
        EXPECT_NE(saved->lastUpdated, 0);
        EXPECT_FALSE(Log().Contains(LogLevel::Info, kNoDataLoad));
    }
}

TEST_F(DataPersistenceManagerTest, NewGameSavesParticipantsFirstThenHandsThemTheRecord) {
    WriteScene("MainMenu", {ManagerObject({{"initializeDataIfNull", true}}), ProbeObject("A", 7)});
    Load("MainMenu");
    // Saving first gathers the scene's values into the new record. In the other order the probe
    // would be handed the default total instead of its own 7.
    EXPECT_EQ(Journal("A"), (std::vector<std::string>{"save", "load"}));
    EXPECT_EQ(W().Scene().FindByPath("A")->Get<PersistProbe>()->loaded, 7);
}

TEST_F(DataPersistenceManagerTest, AutomaticSavesComeEveryIntervalAndRestartOnEachSceneLoad) {
    WriteScene("MainMenu", {ManagerObject({{"initializeDataIfNull", true}}), ProbeObject("A", 1)});
    WriteScene("Level1", {ProbeObject("B", 2)});
    Load("MainMenu");
    InjectClock();
    auto autoSaves = [&] { return Log().CountOf(LogLevel::Info, kAutoSaved); };

    // 60, 120 and 180 scaled seconds after the load; frames of 1/60 s.
    const struct {
        // The steps come in pairs around the due moment: 3599 frames stop one short of 60 seconds
        // and must add no save, and the single frame after them makes 3600 and must add one.
        int frames;
        std::size_t saves;
    } timeline[] = {{3599, 0}, {1, 1}, {3599, 1}, {1, 2}, {3599, 2}, {1, 3}};
    for (const auto& step : timeline) {
        W().Step(step.frames);
        EXPECT_EQ(autoSaves(), step.saves) << "after frame " << W().Time().FrameCount();
        // Every automatic save reads the clock once, and nothing else in this stretch reads it.
        EXPECT_EQ(stamps_, static_cast<int>(step.saves));
    }
    auto saved = ReadSave();
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->lastUpdated, Stamp(3));
    EXPECT_EQ(saved->totalCoins, 1) << "the participant wrote before the save";

    // A load 30 s after the third save starts the count again from the load.
    W().Step(1800);
    Load("Level1");
    W().Step(1800);  // 60 s after the last automatic save: the old count would save here
    EXPECT_EQ(autoSaves(), 3u);
    // Now 3600 frames have passed since the load of Level1, so the restarted count is due.
    W().Step(1800);
    EXPECT_EQ(autoSaves(), 4u);
    // The total is 2 because Level1 holds probe B; the probe of the earlier scene no longer takes
    // part. Stamp(4) below also shows that loading the scene took no stamp of its own.
    EXPECT_EQ(ReadSave()->totalCoins, 2);
    EXPECT_EQ(ReadSave()->lastUpdated, Stamp(4));
}

TEST_F(DataPersistenceManagerTest, AutomaticSaveWaitsWhileTheGameIsFrozen) {
    WriteScene("MainMenu", {ManagerObject({{"initializeDataIfNull", true}})});
    Load("MainMenu");
    W().Time().SetTimeScale(0.0f);
    // These are two full intervals of frames with no scaled time passing.
    W().Step(60 * 120);
    EXPECT_EQ(Log().CountOf(LogLevel::Info, kAutoSaved), 0u);
    W().Time().SetTimeScale(1.0f);
    W().Step(3600);
    // Exactly one save after 3600 running frames shows that the frozen frames were neither counted
    // nor made up for later.
    EXPECT_EQ(Log().CountOf(LogLevel::Info, kAutoSaved), 1u);
}

TEST_F(DataPersistenceManagerTest, IntervalThatIsNoPositiveNumberSwitchesAutomaticSavingOff) {
    for (double interval : {0.0, -5.0}) {
        SCOPED_TRACE(interval);
        SetUp();
        WriteScene("MainMenu", {ManagerObject({{"initializeDataIfNull", true}, {"autoSaveTimeSeconds", interval}})});
        Load("MainMenu");
        // The count is taken after the load and compared again after 600 frames: the warning about
        // the interval belongs to the load and must not repeat while the game runs.
        const std::size_t warnings = Log().Count(LogLevel::Warning);
        W().Step(600);
        EXPECT_FALSE(Manager().AutoSaveRunning());
        EXPECT_EQ(Log().CountOf(LogLevel::Info, kAutoSaved), 0u) << "no save on every frame";
        EXPECT_EQ(Log().Count(LogLevel::Warning), warnings);
        EXPECT_GE(warnings, 1u);
    }
}

TEST_F(DataPersistenceManagerTest, FailedAutomaticSaveIsNotReportedAsSaved) {
    WriteScene("MainMenu", {ManagerObject({})});  // no record: nothing can be saved
    Load("MainMenu");
    W().Step(3600);
    EXPECT_EQ(Log().CountOf(LogLevel::Info, kAutoSaved), 0u);
    // The warning shows that the save was attempted when due, so the missing report above is not
    // just a timer that never ran.
    EXPECT_EQ(Log().CountOf(LogLevel::Warning, kNoDataSave), 1u);
}

TEST_F(DataPersistenceManagerTest, ASaveThatCannotBeWrittenIsShownKeepsTheLastRecordAndClearsOnSuccess) {
    WriteScene("MainMenu", {ManagerObject({{"initializeDataIfNull", true}}), ProbeObject("A", 11),
                            {{"prefab", "Toast"}, {"name", "Toast"}}});
    Load("MainMenu");
    W().Step(2);
    ASSERT_EQ(ReadSave()->totalCoins, 11);
    // The value on disk is 11, so changing the probe to 12 makes the old and the new record easy
    // to tell apart in the checks below.
    W().Scene().FindByPath("A")->Get<PersistProbe>()->value = 12;
    {
        // The limit lasts as long as this object. The block has to close before the second save,
        // which is expected to succeed.
        settings_test::FileSizeLimit full(16);
        EXPECT_FALSE(Manager().TrySaveGame());
    }
    EXPECT_TRUE(Manager().LastSaveFailed());
    // The toast is looked at after one more frame, not straight after the failed save.
    W().Step(1);
    game::Toast* toast = game::Toast::instance(world_->Svc()).Get();
    ASSERT_NE(toast, nullptr);
    EXPECT_TRUE(toast->Showing());
    EXPECT_EQ(toast->Text(), game::Toast::kSaveFileFailedText);
    EXPECT_EQ(ReadSave()->totalCoins, 11) << "the file keeps the last good record";

    EXPECT_TRUE(Manager().TrySaveGame());
    EXPECT_FALSE(Manager().LastSaveFailed());
    EXPECT_EQ(ReadSave()->totalCoins, 12);
}

TEST_F(DataPersistenceManagerTest, SecondManagerDestroysItselfAndTheFirstKeepsWorkingAcrossLoads) {
    WriteScene("MainMenu", {ManagerObject({{"initializeDataIfNull", true}}), ProbeObject("A", 1)});
    // The second manager asks for a different profile, so any file it wrote would show up as a
    // folder named "other".
    WriteScene("Level1", {ManagerObject({{"initializeDataIfNull", true}, {"testSelectedProfileId", "other"}},
                                        "Persistence2"),
                          ProbeObject("B", 2)});
    WriteScene("Level2", {ProbeObject("C", 3)});
    Load("MainMenu");
    DataPersistenceManager* first = DataPersistenceManager::instance(world_->Svc()).Get();
    ASSERT_NE(first, nullptr);

    Load("Level1");
    EXPECT_EQ(Log().CountOf(LogLevel::Info, kDuplicate), 1u);
    EXPECT_EQ(DataPersistenceManager::instance(world_->Svc()).Get(), first);
    // A single load without a save also shows that the record already held was handed on, and no
    // new game was started for the scene.
    EXPECT_EQ(Journal("B"), (std::vector<std::string>{"load"})) << "the first manager loads the new scene";
    // The duplicate stays in the scene until this frame has run, so its absence can be checked
    // only afterwards.
    W().Step();
    EXPECT_EQ(W().Scene().FindByPath("Persistence2"), nullptr);
    // This object came with MainMenu, yet it is found after Level1 has loaded: the first manager
    // is carried across scene loads.
    EXPECT_NE(W().Scene().FindByPath("Persistence"), nullptr);
    EXPECT_FALSE(fs::exists(W().DataDir() / "other")) << "the duplicate never touches its profile";

    Load("Level2");
    EXPECT_EQ(Journal("C"), (std::vector<std::string>{"load"}));
    W().World().Quit();
    // The total is C's value, because the save on quitting asks the participants of the last
    // loaded scene.
    EXPECT_EQ(ReadSave()->totalCoins, 3);
    EXPECT_FALSE(fs::exists(W().DataDir() / "other"));
}

TEST_F(DataPersistenceManagerTest, QuittingSavesWhatTheParticipantsHold) {
    WriteScene("MainMenu", {ManagerObject({{"initializeDataIfNull", true}}), ProbeObject("A", 1)});
    Load("MainMenu");
    InjectClock();
    W().Step();
    // The value changes after the load's save and nothing saves it explicitly, so 42 can reach the
    // disk only through the quit.
    W().Scene().FindByPath("A")->Get<PersistProbe>()->value = 42;
    W().World().Quit();
    auto saved = ReadSave();
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->totalCoins, 42);
    // Stamp(1) shows that quitting read the clock once, so no second stamped save happened on the
    // way out.
    EXPECT_EQ(saved->lastUpdated, Stamp(1));
}

TEST_F(DataPersistenceManagerTest, EachSceneLoadCollectsItsParticipantsInactiveOnesIncluded) {
    WriteScene("MainMenu", {ManagerObject({{"initializeDataIfNull", true}}), ProbeObject("A", 1),
                            ProbeObject("Hidden", 9, false)});
    WriteScene("Level1", {ProbeObject("B", 2)});
    Load("MainMenu");
    EXPECT_EQ(Journal("Hidden"), (std::vector<std::string>{"save", "load"}));
    EXPECT_EQ(Manager().ParticipantCount(), 2u);

    Load("Level1");
    EXPECT_EQ(Journal("B"), (std::vector<std::string>{"load"}));
    // A writes 1 into the record, then Hidden overwrites it with 9, and that is what B receives in
    // the next scene.
    EXPECT_EQ(W().Scene().FindByPath("B")->Get<PersistProbe>()->loaded, 9) << "the hidden one wrote last";
    // The list is rebuilt on each load, not added to; otherwise it would count three here.
    EXPECT_EQ(Manager().ParticipantCount(), 1u);

    PersistProbe::journal.clear();
    Manager().SaveGame();
    EXPECT_EQ(PersistProbe::journal, (std::vector<std::string>{"B:save"}));
    EXPECT_EQ(ReadSave()->totalCoins, 2);
}

TEST_F(DataPersistenceManagerTest, DestroyedParticipantIsNeverCalledAgain) {
    WriteScene("MainMenu", {ManagerObject({{"initializeDataIfNull", true}}), ProbeObject("A", 1),
                            ProbeObject("B", 2), ProbeObject("C", 3)});
    Load("MainMenu");
    W().Step();
    PersistProbe::journal.clear();

    W().Scene().Destroy(*W().Scene().FindByPath("B"));
    W().Step();  // B is gone now
    W().Scene().Destroy(*W().Scene().FindByPath("C"));
    Manager().SaveGame();  // C is still on its way out this frame
    // The load has to skip C as well, although the object is not removed before the next Step.
    Manager().LoadGame();
    W().Step();
    Manager().SaveGame();
    // With the three single frames before it, this makes 3603 frames since the load, enough for
    // one automatic save and no second.
    W().Step(3600);  // an automatic save too

    EXPECT_TRUE(Journal("B").empty());
    EXPECT_TRUE(Journal("C").empty());
    // The entries are the first SaveGame, the LoadGame, the SaveGame after the step and the
    // automatic save, in that order.
    EXPECT_EQ(Journal("A"), (std::vector<std::string>{"save", "load", "save", "save"}));
    EXPECT_EQ(Manager().ParticipantCount(), 1u);
}

TEST_F(DataPersistenceManagerTest, ParticipantDestroyedByAnEarlierOneInTheSameCallIsSkipped) {
    WriteScene("MainMenu", {ManagerObject({{"initializeDataIfNull", true}})});
    // The order of the objects matters: the remover must save before B for B to vanish in the
    // middle of the pass, and C after it shows that the pass goes on.
    WriteScene("Level1", {{{"name", "Remover"}, {"components", json::array({{{"type", "Remover"}, {"victim", "B"}}})}},
                          ProbeObject("B", 2), ProbeObject("C", 3)});
    Load("MainMenu");
    Load("Level1");
    // Loading Level1 has already handed the record to the probes, so the journal is emptied to
    // leave just the save under test.
    PersistProbe::journal.clear();
    Manager().SaveGame();
    // B was alive when the pass began, so a check made once before the loop would not catch this;
    // liveness has to be tested just before each call.
    EXPECT_TRUE(Journal("B").empty()) << "destroyed by the remover, which comes first";
    EXPECT_EQ(Journal("C"), (std::vector<std::string>{"save"}));
    // The remover and C are left.
    EXPECT_EQ(Manager().ParticipantCount(), 2u);
}

TEST_F(DataPersistenceManagerTest, LoadBeforeAnyParticipantListWarns) {
    WriteScene("MainMenu", json::array());
    Load("MainMenu");
    // Between CreateConstructing and FinishConstruction the fields can be filled in, so the
    // manager has its file name and profile by the time its construction is finished.
    auto& obj = W().Scene().CreateConstructing("Manual");
    auto& manager = obj.AddBehaviour<DataPersistenceManager>();
    manager.fileName = "data.game";
    manager.testSelectedProfileId = "profile1";
    W().Scene().FinishConstruction(obj);
    // This runs before the manager's first frame, when no participants have been collected yet.
    manager.NewGame();
    EXPECT_TRUE(Log().Contains(LogLevel::Warning, kNoParticipants));
    EXPECT_FALSE(fs::exists(SaveFile())) << "the save stops at the missing list";
    W().Step();  // first frame: the list is collected
    EXPECT_TRUE(manager.HasParticipantList());
    // The record made by NewGame is still held, so once the list exists the same manager can write
    // it without another new game.
    manager.SaveGame();
    EXPECT_TRUE(fs::is_regular_file(SaveFile()));
}

TEST_F(DataPersistenceManagerTest, UnreadableSaveIsKeptBeforeANewGameReplacesIt) {
    // The text breaks off in the middle of a value, as a half-written record would, so no reader
    // can parse it.
    const std::string garbage = "{\"deathCount\": tru";
    WriteFile(SaveFile(), garbage);
    WriteScene("MainMenu", {ManagerObject({{"initializeDataIfNull", true}}), ProbeObject("A", 6)});
    Load("MainMenu");
    // The unreadable bytes must be found unchanged under the save's name with the extra extension,
    // which means they were set aside before the new game wrote its file.
    EXPECT_EQ(ReadFile(SaveFile().string() + DataPersistenceManager::unreadableExtension), garbage);
    auto saved = ReadSave();
    ASSERT_TRUE(saved) << "a new game was written";
    EXPECT_EQ(saved->totalCoins, 6);
}

TEST_F(DataPersistenceManagerTest, UnreadableSaveStaysWhenItCannotBeKept) {
    const std::string garbage = "not a save";
    WriteFile(SaveFile(), garbage);
    // A directory already sits at the name the copy would take, so setting the file aside has to
    // fail.
    fs::create_directories(SaveFile().string() + DataPersistenceManager::unreadableExtension);
    WriteScene("MainMenu", {ManagerObject({{"initializeDataIfNull", true}}), ProbeObject("A", 6)});
    Load("MainMenu");
    EXPECT_EQ(ReadFile(SaveFile()), garbage);
    // If the old bytes cannot be kept, the new game is given up too: no record is held and the
    // participants are not called.
    EXPECT_FALSE(Manager().HasGameData());
    EXPECT_TRUE(Log().Contains(LogLevel::Info, kNoDataLoad));
    EXPECT_TRUE(Journal("A").empty());
}

TEST_F(DataPersistenceManagerTest, UnreadableSaveWithoutInitializeIsLeftAlone) {
    const std::string garbage = "not a save";
    WriteFile(SaveFile(), garbage);
    WriteScene("MainMenu", {ManagerObject({}), ProbeObject("A", 6)});
    Load("MainMenu");
    // The quit is part of the check, since its save attempt must not replace the file either.
    W().World().Quit();
    EXPECT_EQ(ReadFile(SaveFile()), garbage);
    EXPECT_FALSE(fs::exists(SaveFile().string() + DataPersistenceManager::unreadableExtension));
}

TEST_F(DataPersistenceManagerTest, ScramblingKeyIsASettingOfTheManager) {
    WriteScene("MainMenu", {ManagerObject({{"initializeDataIfNull", true}, {"encryptionCodeWord", "mesa"}})});
    Load("MainMenu");
    EXPECT_EQ(Manager().dataHandler->EncryptionCodeWord(), "mesa");
    // The three reads belong together: the configured key opens the file, the default key does
    // not, and neither does reading it as plain text.
    EXPECT_TRUE(ReadSave("mesa"));
    EXPECT_FALSE(ReadSave("glow"));
    EXPECT_FALSE(ReadSave("glow", false));
}

TEST_F(DataPersistenceManagerTest, ScramblingKeyDefaultsToTheGameKey) {
    WriteScene("MainMenu", {ManagerObject({{"initializeDataIfNull", true}})});
    Load("MainMenu");
    EXPECT_EQ(Manager().encryptionCodeWord, "glow");
    EXPECT_TRUE(ReadSave("glow"));
    EXPECT_FALSE(ReadSave("glow", false)) << "the file is scrambled";
}

TEST_F(DataPersistenceManagerTest, PrefabsCarryTheGameSettings) {
    // The scene names the prefabs and overrides nothing, so the values checked below are those a
    // level gets by default.
    WriteScene("MainMenu", {{{"prefab", "GameEventsManager"}}, {{"prefab", "DataPersistenceManager"}}});
    Load("MainMenu");
    ASSERT_TRUE(game::GameEventsManager::instance(world_->Svc()));
    ASSERT_TRUE(DataPersistenceManager::instance(world_->Svc()));
    const DataPersistenceManager& m = Manager();
    EXPECT_TRUE(m.initializeDataIfNull);
    EXPECT_FALSE(m.disableDataPersistence);
    EXPECT_EQ(m.fileName, "data.game");
    EXPECT_EQ(m.testSelectedProfileId, "profile1");
    EXPECT_TRUE(m.useEncryption);
    EXPECT_FLOAT_EQ(m.autoSaveTimeSeconds, 60.0f);
    EXPECT_TRUE(ReadSave()) << "the first load started a new game";
}

TEST_F(DataPersistenceManagerTest, RecordPropertiesReadFromDiskAndWriteAtOnce) {
    WriteScene("MainMenu", {ManagerObject({})});
    Load("MainMenu");
    DataPersistenceManager& m = Manager();

    EXPECT_EQ(m.currentSceneINdex(), 0);
    EXPECT_FALSE(m.HasGameData());
    // With no record held the setter has nothing to change, so it warns and creates no file.
    m.SetcurrentSceneINdex(3);
    EXPECT_TRUE(Log().Contains(LogLevel::Warning, kNoDataSave));
    EXPECT_FALSE(fs::exists(SaveFile()));
    EXPECT_FALSE(m.coinlocationP());

    // A record is put in by hand, so the setters have something to write into without a new game.
    m.gameData = GameData();
    // The stamp is a marker. Both setters write to disk at once without reading the clock, so it
    // has to come back unchanged.
    m.gameData->lastUpdated = Stamp(7);
    m.SetcurrentSceneINdex(3);
    game::SerializableDictionary coins;
    coins.Add("coin-a", true);
    coins.Add("coin-b", false);
    m.SetcoinlocationP(coins);
    auto saved = ReadSave();
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->Global_currentlevelIndex, 3);
    EXPECT_EQ(saved->lastUpdated, Stamp(7)) << "no new time stamp";
    EXPECT_EQ(saved->coinLocation, coins);

    // Dropping the held record forces the next read to go to the file, so the 3 below is what was
    // written and not a value left in memory.
    m.gameData.reset();
    EXPECT_EQ(m.currentSceneINdex(), 3);
    ASSERT_TRUE(m.HasGameData()) << "the read makes the loaded record the current one";
    auto read = m.coinlocationP();
    ASSERT_TRUE(read);
    EXPECT_EQ(*read, coins);

    // Removing the whole profile folder takes the backup along with the save, so there is nothing
    // left to restore from.
    fs::remove_all(SaveFile().parent_path());
    EXPECT_EQ(m.currentSceneINdex(), 0);
    EXPECT_FALSE(m.HasGameData()) << "nothing read drops the record";
}

TEST_F(DataPersistenceManagerTest, ProfileOperations) {
    WriteScene("MainMenu", {ManagerObject({{"initializeDataIfNull", true}, {"overrideSelectedProfileId", true}}),
                            ProbeObject("A", 1)});
    Load("MainMenu");
    DataPersistenceManager& m = Manager();
    EXPECT_EQ(m.SelectedProfileId(), "");

    auto profiles = m.GetAllProfilesGameData();
    ASSERT_EQ(profiles.size(), 1u);
    EXPECT_EQ(profiles[0].first, "profile1");

    PersistProbe::journal.clear();
    m.ChangeSelectedProfileId("chosen");
    EXPECT_EQ(m.SelectedProfileId(), "chosen");
    // Changing the profile causes one load and no save, so what the participants hold is not
    // written first.
    EXPECT_EQ(Journal("A"), (std::vector<std::string>{"load"})) << "loads the test profile again";

    // Deleting leaves no profile: the look-up finds none, a record is held again only
    // after the new game of the load that follows.
    PersistProbe::journal.clear();
    // The record is dropped by hand because the test id steps in only while none is held. The
    // delete then falls back to "profile1", and the load after it finds no file and starts a new
    // game, which gives the save and load expected below.
    m.gameData.reset();
    m.DeleteProfileData("profile1");
    EXPECT_EQ(m.SelectedProfileId(), "profile1");
    EXPECT_TRUE(Log().Contains(LogLevel::Warning, "Overrode selected profile id with test id: profile1"));
    EXPECT_EQ(Journal("A"), (std::vector<std::string>{"save", "load"}));
    EXPECT_TRUE(fs::is_regular_file(SaveFile())) << "the load after the delete started a new game";

    // This time the new game's record is held, so the same call leaves the selected id empty.
    m.DeleteProfileData("profile1");
    EXPECT_EQ(m.SelectedProfileId(), "") << "no override while a record is held";
}

TEST_F(DataPersistenceManagerTest, UnusableProfileIdIsRefusedWithoutTouchingFiles) {
    // Joined to the data directory, this id would name a folder beside it, which is where the last
    // check looks.
    WriteScene("MainMenu", {ManagerObject({{"initializeDataIfNull", true}, {"testSelectedProfileId", "../escape"}})});
    Load("MainMenu");
    W().World().Quit();
    // The refusal has to show up as an error in the log, not pass silently.
    EXPECT_GE(W().Errors(), 1u);
    EXPECT_FALSE(fs::exists(W().DataDir().parent_path() / "escape"));
}

TEST(DataPersistenceManagerNoDataDir, NothingIsReadOrWrittenWithoutADataDirectory) {
    // A plain world is built here instead of the fixture's, because the fixture's world comes with
    // a data directory.
    engine::WorldOptions options;
    options.captureLog = true;
    options.quietLog = true;
    engine::World world(options);
    game::RegisterGameTypes(world.Types());
    // Without a data directory a relative path would land in the working directory, so the name is
    // unusual enough not to match a folder that is already there.
    const std::string profile = "emberleap-no-data-dir-profile";
    const json manager = ManagerObject({{"initializeDataIfNull", true}, {"testSelectedProfileId", profile}});
    const json scene = {{"format", 1}, {"name", "Menu"}, {"objects", {manager}}};
    // The scene is given as text, so the test needs no scene file of its own.
    ASSERT_EQ(world.Scenes().LoadSceneFromText(scene.dump(), "Menu.json"), "");
    ASSERT_TRUE(DataPersistenceManager::instance(world.Svc()));
    EXPECT_EQ(DataPersistenceManager::instance(world.Svc())->dataHandler, nullptr);
    EXPECT_TRUE(DataPersistenceManager::instance(world.Svc())->HasGameData()) << "the game runs on an in-memory record";
    // Quitting while a record is held is the moment a stray write would happen, so the folder
    // check follows it.
    world.Quit();
    EXPECT_FALSE(fs::exists(fs::current_path() / profile));
    // Running without a data directory counts as a supported setup, so it must not be logged as an
    // error.
    EXPECT_EQ(world.GetLog().Count(LogLevel::Error), 0u);
}

}  // namespace
