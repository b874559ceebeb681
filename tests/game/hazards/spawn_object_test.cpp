// The spawner: its first object on its first frame, then one every interval, each
// a random row at a random point of that row, never counted or removed.
#include <map>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "game/hazards/SpawnObject.h"
#include "tests/game/level/level_test_support.h"

namespace {

using level_test::CountingTemplate;

class SpawnObjectTest : public level_test::LevelRig {
protected:
    engine::GameObject& Point(const std::string& name, glm::vec2 at, float degrees = 0.0f) {
        engine::GameObject& p = S().CreateObject(name);
        p.GetTransform().SetPosition({at, 0.0f});
        p.GetTransform().SetEulerZ(degrees);
        return p;
    }

    game::SpawnObject& Spawner(std::vector<game::SpawnableObject> table, float interval) {
        engine::GameObject& o = S().CreateConstructing("Spawner");
        auto& s = o.AddBehaviour<game::SpawnObject>();
        s.spawnableObjects = std::move(table);
        s.interval = interval;
        // The table and the interval must be in place before construction is finished, because the
        // first frame already spawns from them.
        S().FinishConstruction(o);
        return s;
    }

    // The test and the spawner's table share ownership of each template, so the test can go on
    // reading the build count.
    std::shared_ptr<CountingTemplate> rock = std::make_shared<CountingTemplate>("Rock");
    std::shared_ptr<CountingTemplate> bat = std::make_shared<CountingTemplate>("Bat");
};

TEST_F(SpawnObjectTest, TheFirstSpawnIsOnTheFirstFrameThenOneEveryInterval) {
    engine::GameObject& point = Point("Mouth", {3.0f, 4.0f}, 30.0f);
    Spawner({{rock, {engine::Ref<engine::GameObject>(&point)}}}, 0.5f);
    // Finishing the construction spawns nothing by itself. The first object waits for a frame.
    EXPECT_EQ(rock->built, 0);
    Step();
    EXPECT_EQ(rock->built, 1);
    engine::GameObject* first = S().FindByPath("Rock");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetTransform().Parent(), nullptr) << "no parent";
    EXPECT_NEAR(first->GetTransform().Position().x, 3.0f, 1e-5f);
    EXPECT_NEAR(first->GetTransform().Position().y, 4.0f, 1e-5f);
    EXPECT_NEAR(first->GetTransform().EulerZ(), 30.0f, 1e-3f);
    // The interval of 0.5 s is 30 frames. After the spawn on frame 1 the next is due on frame 31,
    // so frame 30 must still show one object.
    Step(29);
    EXPECT_EQ(rock->built, 1);
    Step(1);
    EXPECT_EQ(rock->built, 2);
    Step(300);
    // Another 300 frames hold ten intervals of 30, and 2 + 10 = 12.
    EXPECT_EQ(rock->built, 12);
    EXPECT_EQ(Named("Rock"), 12u) << "nothing is removed";
}

TEST_F(SpawnObjectTest, RowsAndPointsAreChosenAtRandomAmongAll) {
    engine::GameObject& a = Point("A", {0.0f, 0.0f});
    engine::GameObject& b = Point("B", {10.0f, 0.0f});
    Spawner({{rock, {engine::Ref<engine::GameObject>(&a), engine::Ref<engine::GameObject>(&b)}},
             {bat, {engine::Ref<engine::GameObject>(&b)}}},
            0.0f);  // one a frame
    Step(200);
    EXPECT_EQ(rock->built + bat->built, 200);
    // With even chances each row gets about 100 of the 200 spawns, and each of the rock's two
    // points about 50. The limits of 60 and 20 lie far enough below to allow for chance.
    EXPECT_GT(rock->built, 60);
    EXPECT_GT(bat->built, 60);
    std::map<float, int> rocksAt;
    // Spawned objects have no parent, so the scene's roots include them all. The name test is
    // needed because bats also appear at x = 10.
    for (engine::GameObject* o : S().Roots())
        if (o->Name() == "Rock") ++rocksAt[o->GetTransform().Position().x];
    EXPECT_EQ(rocksAt.size(), 2u);
    EXPECT_GT(rocksAt[0.0f], 20);
    EXPECT_GT(rocksAt[10.0f], 20);
}

TEST_F(SpawnObjectTest, DeactivationStopsItForGood) {
    engine::GameObject& point = Point("Mouth", {0.0f, 0.0f});
    game::SpawnObject& s = Spawner({{rock, {engine::Ref<engine::GameObject>(&point)}}}, 0.25f);
    Step(20);
    // An interval of 0.25 s is 15 frames, which puts the spawns on frames 1 and 16.
    EXPECT_EQ(rock->built, 2);
    s.Object().SetActive(false);
    Step(60);
    s.Object().SetActive(true);
    // At the old pace these 60 frames would have brought four more rocks. Switching the spawner on
    // again neither resumes the interval nor repeats the first spawn.
    Step(60);
    EXPECT_EQ(rock->built, 2);
}

TEST_F(SpawnObjectTest, AnEmptyTableOrRowSpawnsNothingAndSaysSoOnce) {
    Spawner({}, 0.1f);
    Spawner({{rock, {}}}, 0.1f);
    Step(60);
    EXPECT_EQ(rock->built, 0);
    // The two spawners each report one error, the first for a table without rows and the second
    // for a row without points. In 60 frames an interval of 0.1 s comes round about ten times, yet
    // neither repeats its report.
    EXPECT_EQ(w.Errors(), 2u);
}

TEST_F(SpawnObjectTest, TheTableReadsFromSceneData) {
    const std::string error = W().Scenes().LoadSceneFromText(R"({"format": 1, "objects": [
        {"name": "Mouth", "position": [2, 5]},
        {"name": "Spawner", "components": [{"type": "SpawnObject", "interval": 1,
          "spawnableObjects": [{"objectToSpawn": "Crate", "spawnPoints": ["Mouth"]}]}]}]})",
                                                            "SpawnerData.json");
    ASSERT_EQ(error, "");
    auto* s = S().FindBehaviour<game::SpawnObject>();
    ASSERT_NE(s, nullptr);
    ASSERT_EQ(s->spawnableObjects.size(), 1u);
    EXPECT_TRUE(s->spawnableObjects[0].objectToSpawn);
    ASSERT_EQ(s->spawnableObjects[0].spawnPoints.size(), 1u);
    // The point is written in the data as a name and must resolve to the very object loaded with
    // it, not to a copy.
    EXPECT_EQ(s->spawnableObjects[0].spawnPoints[0].Get(), S().FindByPath("Mouth"));
    Step();
    EXPECT_EQ(Named("Crate"), 1u);

    const std::string bad = W().Scenes().LoadSceneFromText(R"({"format": 1, "objects": [
        {"name": "Spawner", "components": [{"type": "SpawnObject",
          "spawnableObjects": [{"objectToSpawn": "Crate", "points": []}]}]}]})",
                                                          "BadSpawner.json");
    // A misspelt member is refused by name. If it were ignored, the row would load without points
    // and fail only when the spawner runs.
    EXPECT_NE(bad.find("unknown member \"points\""), std::string::npos) << bad;
}

}  // namespace
