// The goal of every shipped level, reached by the player's own body: the level-clear
// card never shows a star before its second, and the confetti is a shower of paper
// of its own that is gone before the advert.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Scene.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/ParticleEffect.h"
#include "engine/scene/SceneManager.h"
#include "game/GameTypes.h"
#include "game/level/LevelClear.h"
#include "game/persistence/GlobalDbValue.h"
#include "tests/fixtures/HeadlessWorld.h"

namespace {

using game::GlobalDbValue;
using testing_support::kFrame;

constexpr int kFramesPerSecond = 60;

class ShippedLevelClearTest : public ::testing::TestWithParam<std::string> {
protected:
    ShippedLevelClearTest() { game::RegisterGameTypes(w.World().Types()); }

    engine::Scene& S() { return w.Scene(); }
    engine::GameObject& Obj(const std::string& path) {
        engine::GameObject* o = S().FindByPath(path);
        EXPECT_NE(o, nullptr) << path;
        return *o;
    }

    /// Opens the level as a player who has seen the cutscene, lets it settle, then
    /// puts the player's body inside the goal's trigger area.
    void ReachTheGoal(const std::string& level, int index) {
        ASSERT_TRUE(w.World().Scenes().LoadInitial(level)) << level;
        engine::SettingsStore& store = w.World().Store();
        GlobalDbValue::SetGlobal_CutsceneDone(store, 1);
        GlobalDbValue::SetGlobal_currentlevelIndex(store, index);
        w.Step(3);
        engine::GameObject& goal = Obj("Goal");
        auto* body = Obj("Player").Get<engine::RigidBody>();
        ASSERT_NE(body, nullptr);
        const glm::vec3 at = goal.GetTransform().Position();
        body->SetPosition({at.x, at.y + 1.0f});
        body->SetVelocity({0.0f, 0.0f});
    }

    testing_support::HeadlessWorld w;
};

std::string LevelName(const ::testing::TestParamInfo<std::string>& info) { return info.param; }

// Every level that has a next one shows the card; the last one returns to the menu.
INSTANTIATE_TEST_SUITE_P(EveryLevelWithANextOne, ShippedLevelClearTest,
                         ::testing::Values("Level1", "Level2", "Level3", "Level4"), LevelName);

TEST_P(ShippedLevelClearTest, NoStarShowsBeforeItsSecondFromTheFirstFrameTheCardIsDrawn) {
    const std::string level = GetParam();
    ReachTheGoal(level, level.back() - '0');
    engine::GameObject& panel = Obj("MenuManager/LevelClearPanel");
    auto* clear = panel.Get<game::LevelClear>();
    ASSERT_NE(clear, nullptr);
    ASSERT_EQ(clear->stars.size(), 3u);

    int shownAt = -1;
    int lastCount = 0;
    for (int frame = 0; frame < 10 * kFramesPerSecond && lastCount < 3; ++frame) {
        w.Step();
        // What the frame draws: the state after its step.
        if (!panel.ActiveInHierarchy()) continue;
        if (shownAt < 0) shownAt = frame;
        int count = 0;
        for (const auto& star : clear->stars) count += star && star->ActiveInHierarchy() ? 1 : 0;
        const int since = frame - shownAt;
        EXPECT_LE(count, since / kFramesPerSecond) << "frame " << since << " after the card came up";
        EXPECT_GE(count, lastCount) << "a star went out";
        lastCount = count;
    }
    EXPECT_GE(shownAt, 0) << "the card never came up";
    EXPECT_EQ(lastCount, 3) << "every star shows in the end";
}

TEST_P(ShippedLevelClearTest, TheConfettiIsPaperThatFallsAndIsGoneBeforeTheAdvert) {
    const std::string level = GetParam();
    ReachTheGoal(level, level.back() - '0');
    engine::GameObject* confetti = nullptr;
    int frames = 0;
    for (; frames < kFramesPerSecond && !confetti; ++frames) {
        w.Step();
        confetti = S().FindByPath("Confetti");
    }
    ASSERT_NE(confetti, nullptr) << "no confetti at the goal";

    std::vector<engine::ParticleEffect*> papers;
    confetti->GetAllInChildren(papers);
    ASSERT_FALSE(papers.empty());
    for (const engine::ParticleEffect* p : papers)
        EXPECT_EQ(p->sprite.name.rfind("particles/paper_", 0), 0u) << p->sprite.name;

    // A second in, the pieces fall and have come down from where they started.
    w.Step(kFramesPerSecond);
    ASSERT_NE(S().FindByPath("Confetti"), nullptr);
    std::size_t pieces = 0;
    for (const engine::ParticleEffect* p : papers) {
        pieces += p->ParticleCount();
        for (const auto& piece : p->Particles()) EXPECT_LT(piece.velocity.y, 0.0f);
    }
    EXPECT_GT(pieces, 20u);

    // The advert comes 5 s after the goal; the shower is gone before it.
    w.Step(static_cast<int>(3.9 * kFramesPerSecond) - frames);
    EXPECT_EQ(S().FindByPath("Confetti"), nullptr) << "the confetti outlives its shower";
}

}  // namespace
