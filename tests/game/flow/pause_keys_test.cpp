// Keys pressed on Level1's pause card work the card and never the frozen hero: F, Space,
// W and Q (dash, jump, attack) and the pad's attack do nothing while the game is paused
// and leave nothing behind for after it resumes; Esc still opens and closes the card.
// (The pad's A is the card's own confirm: it presses the focused Resume.)
#include <string>

#include <gtest/gtest.h>

#include "engine/app/HeadlessRunner.h"
#include "engine/app/InputScript.h"
#include "engine/app/World.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/RecordingBackend.h"
#include "engine/core/Scene.h"
#include "engine/scene/SceneManager.h"
#include "game/GameTypes.h"
#include "game/player/PlayerMovement.h"
#include "game/player/states/PlayerStateManager.h"
#include "game/player/states/PlayerStates.h"
#include "tests/fixtures/HeadlessWorld.h"

namespace {

constexpr int kPauseAt = 60;
constexpr int kResumeAt = 160;
constexpr int kRunFrames = kResumeAt + 90;

TEST(PauseKeys, KeysOnThePauseCardWorkTheCardAndNeverTheFrozenHero) {
    testing_support::HeadlessWorld w;
    game::RegisterGameTypes(w.World().Types());
    ASSERT_TRUE(w.World().Scenes().LoadInitial("Level1"));
    std::string error;
    auto script = engine::InputScript::Parse(std::to_string(kPauseAt) + " tap key:Escape\n" +
                                                 "80 tap key:F\n90 tap key:Space\n100 tap key:Q\n110 tap key:W\n"
                                                 "130 tap pad:X\n140 down key:F\n150 up key:F\n" +
                                                 std::to_string(kResumeAt) + " tap key:Escape\n",
                                             "pause.txt", error);
    ASSERT_TRUE(script) << error;
    engine::HeadlessRunner runner(w.World(), std::move(*script));
    auto* hero = w.Scene().FindBehaviour<game::PlayerMovement>();
    ASSERT_NE(hero, nullptr);
    engine::RecordingBackend* audio = w.World().Svc().audio->Recording();
    ASSERT_NE(audio, nullptr);
    glm::vec3 rest{0.0f};
    std::size_t soundsWhenPaused = 0;
    runner.SetFrameObserver([&](engine::World& world, std::uint64_t frame) {
        const glm::vec3 at = hero->GetTransform().Position();
        const std::string state = hero->playerStateManager->CurrentState()->anim;
        if (frame == kPauseAt) {
            rest = at;
            soundsWhenPaused = audio->CallsOf(engine::AudioCall::Op::PlayOneShot).size();
        }
        if (frame < kPauseAt) return;
        SCOPED_TRACE(testing::Message() << "frame " << frame);
        const bool paused = frame < kResumeAt;
        EXPECT_EQ(world.GetTime().TimeScale(), paused ? 0.0f : 1.0f) << "Esc works the card";
        EXPECT_EQ(state, "Idle");
        EXPECT_NEAR(at.x, rest.x, 1e-4f);
        EXPECT_NEAR(at.y, rest.y, 1e-3f);
    });
    ASSERT_EQ(runner.Run(kRunFrames), static_cast<std::uint64_t>(kRunFrames));
    // The card's own clicks (opening and closing it) are all that sounded: no jump
    // click, no dash whoosh, no swing.
    EXPECT_LE(audio->CallsOf(engine::AudioCall::Op::PlayOneShot).size(), soundsWhenPaused + 1);
    EXPECT_EQ(w.Errors(), 0u);
}

}  // namespace
