// The gallery's effect stages: which prefabs replay whole and which only lend their
// particle effects, and how a stage replays, hides and warms up its effect.

#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "devtools/gallery/GalleryEffectStage.h"
#include "devtools/gallery/GalleryPrefabEffects.h"
#include "engine/core/Scene.h"
#include "engine/render/ParticleEffect.h"
#include "engine/scene/SceneManager.h"
#include "tests/fixtures/HeadlessWorld.h"
#include "tests/fixtures/TestPaths.h"

namespace {

using testing_support::HeadlessWorld;
using testing_support::TempDir;

// One burst that is over after 0.3 s, so the stage has to replay it to keep it visible; the test
// expects an interval above 0.
constexpr const char* kSpark = R"({"format": 1, "root": {"name": "Spark", "components": [
    {"type": "ParticleEffect", "bursts": [{"time": 0, "count": 6}], "lifetime": 0.3, "spread": 360}]}})";
// A prefab that does more than draw: only its effect may run in the gallery.
constexpr const char* kPanel = R"({"format": 1, "root": {"name": "Panel",
    "components": [{"type": "BoxCollider", "size": [1, 1]}],
    "children": [{"name": "Rain", "components": [
        {"type": "ParticleEffect", "looping": true, "playOnAwake": false, "emissionRate": 20, "lifetime": 4,
         "direction": 270, "spread": 30, "radius": 6, "speedMin": 0.5, "speedMax": 1}]}]}})";
// Draws only, but with a type this world does not register.
constexpr const char* kFading = R"({"format": 1, "root": {"name": "Fading", "components": [
    {"type": "ParticleEffect", "bursts": [{"time": 0, "count": 2}]}, {"type": "DestroyAfter", "destryTime": 1}]}})";
// Has no particle effect, so it must turn up neither among the effects nor among the skipped
// prefabs.
constexpr const char* kPlain =
    R"({"format": 1, "root": {"name": "Plain", "components": [{"type": "SpriteRenderer"}]}})";

class GalleryPrefabEffectsTest : public ::testing::Test {
protected:
    // Options() runs while the members are being initialised and writes into `dir_`, so the prefab
    // files exist before the world is built on that folder.
    GalleryPrefabEffectsTest() : world_(Options()) {}

    engine::WorldOptions Options() {
        std::filesystem::create_directories(dir_.Path() / "prefabs");
        std::filesystem::create_directories(dir_.Path() / "scenes");
        std::ofstream(dir_.Path() / "scenes" / "build.json") << R"({"format": 1, "scenes": ["MainMenu"]})";
        // The first pair is spelled out because the bare braces after it have no type of their own
        // to deduce the list from. "Broken" is not valid JSON and must not disturb the search.
        // Each stream is a temporary, closed and flushed at the end of its statement.
        for (auto [name, text] : {std::pair{"Spark", kSpark},
                                  {"Panel", kPanel},
                                  {"Fading", kFading},
                                  {"Plain", kPlain},
                                  {"Broken", "{not json"}})
            std::ofstream(dir_.Path() / "prefabs" / (std::string(name) + ".json")) << text;
        engine::WorldOptions o;
        o.sceneRoots = {dir_.Path()};
        return o;
    }

    // The pointer leads into `r.effects`, so it holds only while `r` lives unchanged; null when no
    // effect has that name.
    const gallery::GalleryEffect* Find(const gallery::GalleryPrefabEffects::Result& r, const std::string& name) {
        for (const auto& e : r.effects)
            if (e.name == name) return &e;
        return nullptr;
    }

    // Must stay declared before `world_`: members are initialised in this order, and the folder is
    // then also destroyed after the world that reads from it.
    TempDir dir_;
    HeadlessWorld world_;
};

TEST_F(GalleryPrefabEffectsTest, DrawingPrefabsReplayWholeOthersLendOnlyTheirEffects) {
    auto r = gallery::GalleryPrefabEffects::Find(world_.Scene(), world_.World().Scenes(), world_.World().Types(), nullptr);
    // Of the five prefabs, Spark gives itself, Panel gives its Rain child, Fading is skipped with
    // a reason, and Plain and Broken give nothing.
    ASSERT_EQ(r.effects.size(), 2u);
    const auto* spark = Find(r, "Spark");
    // A lent effect is named after its prefab and the object that carries it; a prefab that
    // replays whole keeps its plain name.
    const auto* rain = Find(r, "Panel · Rain");
    ASSERT_NE(spark, nullptr);
    ASSERT_NE(rain, nullptr);
    EXPECT_EQ(spark->anchor, gallery::GalleryEffect::Anchor::Middle);
    EXPECT_EQ(spark->room, gallery::GalleryEffect::Room::Stage);
    EXPECT_GT(spark->interval, 0.0f);
    // The rain falls (direction 270) from a wide source, so it hangs from the top and takes the
    // whole page. It loops, so its interval is 0: it is not replayed.
    EXPECT_EQ(rain->anchor, gallery::GalleryEffect::Anchor::Top);
    EXPECT_EQ(rain->room, gallery::GalleryEffect::Room::Page);
    EXPECT_EQ(rain->interval, 0.0f);
    ASSERT_EQ(r.skipped.size(), 1u);
    EXPECT_EQ(r.skipped[0], "Fading: behaviour type \"DestroyAfter\" is not registered");

    engine::GameObject& stage = world_.Scene().CreateObject("Stage");
    engine::GameObject* panel = rain->spawn(stage.GetTransform());
    ASSERT_NE(panel, nullptr);
    std::vector<engine::Behaviour*> parts;
    panel->GetAllInChildren(parts, true);
    // A single behaviour in the whole spawned tree proves that Panel's BoxCollider was left
    // behind.
    ASSERT_EQ(parts.size(), 1u);
    auto* effect = dynamic_cast<engine::ParticleEffect*>(parts[0]);
    ASSERT_NE(effect, nullptr);
    // Played although the prefab leaves it to game code.
    EXPECT_TRUE(effect->IsPlaying());
    EXPECT_NE(spark->spawn(stage.GetTransform()), nullptr);
    world_.Step(2);
    EXPECT_EQ(world_.Errors(), 0u);
}

class GalleryEffectStageTest : public ::testing::Test {
protected:
    // Builds a stage whose interval and spawner are set before the first frame runs; the tests
    // step the world only after this returns. The stage's own object stands in for the page, so
    // toggling `page_` hides and shows the stage.
    gallery::GalleryEffectStage& Stage(float interval) {
        engine::GameObject& o = world_.Scene().CreateObject("Stage");
        page_ = &o;
        auto& stage = o.AddBehaviour<gallery::GalleryEffectStage>();
        stage.interval = interval;
        // The effect loops and would never end by itself, so a replay seen in these tests comes
        // from the stage's interval. It is created under the transform the stage passes in.
        stage.SetSpawner("rain", [this](engine::Transform& at) {
            engine::GameObject& e = world_.Scene().CreateObject("Rain", &at);
            auto& p = e.AddBehaviour<engine::ParticleEffect>();
            p.looping = true;
            p.emissionRate = 30.0f;
            p.lifetime = 2.0f;
            return &e;
        });
        return stage;
    }

    HeadlessWorld world_;
    engine::GameObject* page_ = nullptr;
};

// Half a second is 30 frames at 60 fps, so each further 30 frames bring one more spawn: 1, 2, 3.
TEST_F(GalleryEffectStageTest, ReplaysEveryIntervalReplacingTheLastInstance) {
    auto& stage = Stage(0.5f);
    world_.Step(2);
    EXPECT_EQ(stage.Spawned(), 1);
    // A Ref rather than a raw pointer, because the object is expected to be destroyed by the
    // replay and the Ref then tests as empty.
    engine::Ref<engine::GameObject> first(stage.Current());
    world_.Step(30);
    EXPECT_EQ(stage.Spawned(), 2);
    EXPECT_FALSE(first);
    world_.Step(30);
    EXPECT_EQ(stage.Spawned(), 3);
}

TEST_F(GalleryEffectStageTest, StaysStillWhileHiddenAndStartsAfreshWhenShown) {
    auto& stage = Stage(0.5f);
    world_.Step(2);
    page_->SetActive(false);
    // Two seconds, time for four replays at this interval had the stage been showing.
    world_.Step(120);
    EXPECT_EQ(stage.Spawned(), 1);
    page_->SetActive(true);
    // One frame is enough: showing the stage spawns at once instead of waiting out the interval.
    world_.Step(1);
    EXPECT_EQ(stage.Spawned(), 2);
}

// At 30 particles a second with a lifetime of 2 s, about 60 are alive once the effect is in full
// flow. After two frames without a warm-up there would be about one, so the bound of 50 tells the
// two cases apart.
TEST_F(GalleryEffectStageTest, AnEffectThatRunsOnIsMadeOncePerShowingAndWarmedUp) {
    auto& stage = Stage(0.0f);
    world_.Step(2);
    ASSERT_EQ(stage.Spawned(), 1);
    auto* effect = stage.Current()->Get<engine::ParticleEffect>();
    ASSERT_NE(effect, nullptr);
    // Two seconds ahead at 30 a second: a full screen of particles from the start.
    EXPECT_GE(effect->ParticleCount(), 50u);
    world_.Step(600);
    EXPECT_EQ(stage.Spawned(), 1);
    // Hidden and shown again with no frame in between, which must still count as a new showing;
    // comparing the active state once a frame would miss it.
    page_->SetActive(false);
    page_->SetActive(true);
    world_.Step(1);
    EXPECT_EQ(stage.Spawned(), 2);
}

}  // namespace
