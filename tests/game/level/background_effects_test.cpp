// Parallax backgrounds, scrolling textures, drawing-order setters, timed removal
// of effects and ambient audio zones.
#include <vector>

#include <gtest/gtest.h>

#include "engine/audio/AudioChannel.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/SpriteRenderer.h"
#include "game/level/AudioZoneArea.h"
#include "game/level/ChangeSortingLayer.h"
#include "game/level/DestroyAfter.h"
#include "game/level/LoopingTexture.h"
#include "game/level/ParallaxBackground.h"
#include "game/level/ParallaxCamera.h"
#include "game/level/ParallaxLayer.h"
#include "tests/game/level/level_test_support.h"

namespace {

using engine::AudioCall;
using game::ParallaxBackground;
using game::ParallaxCamera;
using game::ParallaxLayer;

class ParallaxTest : public level_test::LevelRig {
protected:
    // The camera starts at x = 2 rather than at the origin, so a first report measured from zero
    // would show up in `moves` at once. `camera` is only set when `withParallax` is true;
    // otherwise it stays null.
    engine::GameObject& MainCamera(bool withParallax) {
        engine::GameObject& cam = S().CreateObject("Main Camera");
        cam.SetTag("MainCamera");
        cam.AddBehaviour<engine::Camera>();
        cam.GetTransform().SetPosition({2.0f, 1.0f, -10.0f});
        if (withParallax) {
            camera = &cam.AddBehaviour<ParallaxCamera>();
            // Records every reported distance in order. The tests compare this list with what the
            // layers did, so they can tell a missing report from a layer that ignored one.
            camera->onCameraTranslate.Subscribe(*camera, [this](float d) { moves.push_back(d); });
        }
        return cam;
    }

    // Children: a layer (0.3), a plain object, a layer (0.6).
    ParallaxBackground& Background() {
        // The whole tree is finished once, at the root, after the children are attached and their
        // factors set, so the background meets a complete set of layers. The plain object sits
        // between the two layers on purpose: it makes the child index and the layer index differ.
        engine::GameObject& root = S().CreateConstructing("Background");
        auto& bg = root.AddBehaviour<ParallaxBackground>();
        near = &S().CreateConstructing("Near", &root.GetTransform());
        near->AddBehaviour<ParallaxLayer>().parallaxFactor = 0.3f;
        plain = &S().CreateConstructing("Plain", &root.GetTransform());
        far = &S().CreateConstructing("Far", &root.GetTransform());
        far->AddBehaviour<ParallaxLayer>().parallaxFactor = 0.6f;
        S().FinishConstruction(root);
        return bg;
    }

    ParallaxCamera* camera = nullptr;
    std::vector<float> moves;
    engine::GameObject* near = nullptr;
    engine::GameObject* plain = nullptr;
    engine::GameObject* far = nullptr;
};

// The camera reports old x minus new x, and each layer moves against that report by its factor.
// Going from 2.0 to 2.5 reports -0.5, so the near layer goes to 0.5 * 0.3 = 0.15 and the far one
// to 0.5 * 0.6 = 0.3.
TEST_F(ParallaxTest, LayersFollowTheirShareOfTheCamerasHorizontalMovement) {
    engine::GameObject& cam = MainCamera(true);
    ParallaxBackground& bg = Background();
    Step(5);
    EXPECT_EQ(bg.parallaxCamera.Get(), camera) << "found on the main camera";
    EXPECT_TRUE(moves.empty()) << "a camera that does not move says nothing";
    // y jumps from 1 to 4 in the same move, so any vertical share would show in the layers' y
    // below.
    cam.GetTransform().SetPosition({2.5f, 4.0f, -10.0f});
    Step();
    ASSERT_EQ(moves.size(), 1u);
    EXPECT_FLOAT_EQ(moves[0], -0.5f);
    EXPECT_NEAR(near->GetTransform().LocalPosition().x, 0.15f, 1e-6f);
    EXPECT_NEAR(far->GetTransform().LocalPosition().x, 0.3f, 1e-6f);
    EXPECT_EQ(plain->GetTransform().LocalPosition(), glm::vec3(0.0f));
    EXPECT_EQ(near->GetTransform().LocalPosition().y, 0.0f) << "only x moves";
    // Frames without movement add no report, so the count stays at one.
    Step(3);
    EXPECT_EQ(moves.size(), 1u);
    // Back from 2.5 to 1.5 reports +1.0. The shift adds to the position already reached: 0.15 -
    // 1.0 * 0.3 = -0.15.
    cam.GetTransform().SetPosition({1.5f, 4.0f, -10.0f});
    Step();
    EXPECT_NEAR(near->GetTransform().LocalPosition().x, -0.15f, 1e-6f);
}

// The number in the name counts all children, the plain one included, so the second layer becomes
// "Layer-2". The `parallaxLayers` list holds layers only, which is why the same object is at index
// 1 there.
TEST_F(ParallaxTest, LayersAreNamedByTheirChildIndexAndPlainChildrenKeepTheirNames) {
    MainCamera(true);
    ParallaxBackground& bg = Background();
    Step();
    EXPECT_EQ(near->Name(), "Layer-0");
    EXPECT_EQ(plain->Name(), "Plain");
    EXPECT_EQ(far->Name(), "Layer-2");
    ASSERT_EQ(bg.parallaxLayers.size(), 2u);
    EXPECT_EQ(bg.parallaxLayers[1].Get(), far->Get<ParallaxLayer>());
}

// Here the main camera exists but has no ParallaxCamera, so the reference stays empty. Naming must
// not depend on it, and the long camera move afterwards must leave the layers alone.
TEST_F(ParallaxTest, WithoutAParallaxCameraTheLayersAreNamedButNeverMove) {
    engine::GameObject& cam = MainCamera(false);
    ParallaxBackground& bg = Background();
    Step();
    EXPECT_FALSE(bg.parallaxCamera);
    EXPECT_EQ(far->Name(), "Layer-2");
    cam.GetTransform().SetPosition({9.0f, 1.0f, -10.0f});
    Step(3);
    EXPECT_EQ(near->GetTransform().LocalPosition(), glm::vec3(0.0f));
}

TEST_F(ParallaxTest, ADestroyedBackgroundIsNoLongerCalled) {
    engine::GameObject& cam = MainCamera(true);
    ParallaxBackground& bg = Background();
    Step();
    S().Destroy(bg.Object());
    // Lets the destruction take effect before the camera moves. A handler left behind would then
    // be called for an object that is gone.
    Step();
    cam.GetTransform().SetPosition({5.0f, 1.0f, -10.0f});
    Step();
    EXPECT_EQ(moves.size(), 1u) << "the camera still reports, to the remaining subscriber only";
}

// ---- LoopingTexture ----

class LoopingTextureTest : public level_test::LevelRig {
protected:
    // `randomizeAtStart` has to be set before FinishConstruction, because the random offset is
    // already chosen when that call returns.
    engine::SpriteRenderer& Textured(bool randomize = false) {
        engine::GameObject& o = S().CreateConstructing("Water");
        auto& sr = o.AddBehaviour<engine::SpriteRenderer>();
        o.AddBehaviour<game::LoopingTexture>().randomizeAtStart = randomize;
        S().FinishConstruction(o);
        return sr;
    }
    static glm::vec2 Offset(const engine::SpriteRenderer& sr) { return sr.GetMaterial().MainTextureOffset(); }
};

TEST_F(LoopingTextureTest, TheDefaultsScrollHalfATexturePerSecondSideways) {
    engine::SpriteRenderer& a = Textured();
    engine::SpriteRenderer& b = Textured();
    Step(60);
    EXPECT_NEAR(Offset(a).x, 0.5f, 1e-4f);
    EXPECT_FLOAT_EQ(Offset(a).y, 0.0f);
    Step(60);
    EXPECT_NEAR(Offset(a).x, 1.0f, 1e-4f);
    EXPECT_EQ(Offset(a), Offset(b)) << "in step";
}

TEST_F(LoopingTextureTest, ItStandsStillWhileTheGameIsPausedAndScrollsDownToo) {
    engine::SpriteRenderer& sr = Textured();
    auto* loop = sr.Object().Get<game::LoopingTexture>();
    loop->downSpeed = 0.25f;
    // The scroll is added to this offset. After 30 steps, half a second, x is 0.1 + 0.5 * 0.5 =
    // 0.35 and y is 0.2 + 0.25 * 0.5 = 0.325.
    loop->origOffset = {0.1f, 0.2f};
    Step(30);
    const glm::vec2 before = Offset(sr);
    EXPECT_NEAR(before.x, 0.35f, 1e-4f);
    EXPECT_NEAR(before.y, 0.325f, 1e-4f);
    // With time scale 0 the frames still run but no scaled time passes, so the offset is compared
    // for exact equality.
    Time().SetTimeScale(0.0f);
    Step(30);
    EXPECT_EQ(Offset(sr), before);
}

// The offsets are read without a single Step, so the roll must happen during construction. Only x
// is random; y keeps its zero.
TEST_F(LoopingTextureTest, ARandomStartIsWithinOneTextureEitherWay) {
    std::vector<float> starts;
    for (int i = 0; i < 20; ++i) {
        engine::SpriteRenderer& sr = Textured(true);
        const auto* loop = sr.Object().Get<game::LoopingTexture>();
        EXPECT_GE(loop->origOffset.x, -1.0f);
        EXPECT_LE(loop->origOffset.x, 1.0f);
        EXPECT_EQ(loop->origOffset.y, 0.0f);
        starts.push_back(loop->origOffset.x);
    }
    // Twenty equal values would pass the range checks above, so this line is what shows that the
    // start really varies.
    EXPECT_NE(*std::min_element(starts.begin(), starts.end()), *std::max_element(starts.begin(), starts.end()));
}

// ---- ChangeSortingLayer and DestroyAfter ----

class EffectsTest : public level_test::LevelRig {};

TEST_F(EffectsTest, ChangeSortingLayerSetsLayerAndOrderOnTheFirstFrame) {
    engine::GameObject& o = S().CreateConstructing("Leaf");
    auto& sr = o.AddBehaviour<engine::SpriteRenderer>();
    auto& change = o.AddBehaviour<game::ChangeSortingLayer>();
    change.sortingLayer = "Foreground";
    change.sortingOrder = 7;
    S().FinishConstruction(o);
    // Finishing construction alone changes nothing; the new layer and order are applied in the
    // first frame.
    EXPECT_EQ(sr.sortingLayer, "Default");
    Step();
    EXPECT_EQ(sr.sortingLayer, "Foreground");
    EXPECT_EQ(sr.orderInLayer, 7);
    S().CreateObject("Bare").AddBehaviour<game::ChangeSortingLayer>();
    Step();  // nothing to change, nothing breaks
}

// The first puff keeps the default of two seconds, the second gets half a second. At 60 steps a
// second they are due after about 120 and 30 steps, and the checks stand just before or after
// those points.
TEST_F(EffectsTest, DestroyAfterRemovesItsObjectAfterTwoSecondsByDefault) {
    for (int i = 0; i < 2; ++i) {
        engine::GameObject& o = S().CreateConstructing("Puff");
        auto& d = o.AddBehaviour<game::DestroyAfter>();
        if (i == 1) d.destryTime = 0.5f;
        S().FinishConstruction(o);
    }
    // 31 steps are just past 0.5 s, so only the short-lived puff has gone.
    Step(31);
    EXPECT_EQ(Named("Puff"), 1u);
    // 31 + 88 = 119 steps, one short of two seconds, so the default puff must still be there. The
    // two steps after that bring it to 121.
    Step(88);
    EXPECT_EQ(Named("Puff"), 1u);
    Step(2);
    EXPECT_EQ(Named("Puff"), 0u);
}

// ---- AudioZoneArea ----

class AudioZoneTest : public level_test::LevelRig {
protected:
    AudioZoneTest() {
        Services();
        Ground();
        zone = &Trigger<game::AudioZoneArea>("Zone", {6.0f, 1.0f}, {2.0f, 2.0f});
        channel = &zone->Object().AddBehaviour<engine::AudioChannel>();
        // Without this the channel could start by itself, and the play counts would no longer
        // speak for the zone alone.
        channel->SetPlayOnAwake(false);
        zone->source.Reset(channel);
        zone->clip = engine::AudioClip("sfx/wind");
    }
    std::size_t Plays() { return Audio().CallsOf(AudioCall::Op::Play, "sfx/wind").size(); }
    // Counts stops of any clip, unlike Plays(), so a test has to compare with an earlier count
    // instead of expecting a fixed number.
    std::size_t Stops() { return Audio().CallsOf(AudioCall::Op::Stop).size(); }

    game::AudioZoneArea* zone = nullptr;
    engine::AudioChannel* channel = nullptr;
};

TEST_F(AudioZoneTest, ThePlayerStartsTheLoopOnEntryAndStopsItAtOnceOnLeaving) {
    MakePlayer();
    Step(5);
    PlayerTo({6.0f, 0.0f}, 3);
    ASSERT_EQ(Plays(), 1u);
    EXPECT_TRUE(Audio().CallsOf(AudioCall::Op::Play, "sfx/wind")[0].loop);
    EXPECT_TRUE(channel->IsPlaying());
    EXPECT_EQ(channel->Clip(), engine::AudioClip("sfx/wind"));
    // Taken while the player is still inside, so that only a stop caused by leaving can raise it.
    const std::size_t stops = Stops();
    PlayerTo({0.0f, 0.0f}, 3);
    EXPECT_GT(Stops(), stops);
    EXPECT_FALSE(channel->IsPlaying());
    // Leaving also clears the loop flag that entry had set on the channel, so the channel does not
    // keep it for later use.
    EXPECT_FALSE(channel->Loop());
    PlayerTo({6.0f, 0.0f}, 3);
    EXPECT_EQ(Plays(), 2u) << "starts again from the beginning";
    EXPECT_TRUE(channel->IsPlaying());
}

// No player is made here, so a play could only come from the crate. It starts at the zone's x and
// gets a full second of frames.
TEST_F(AudioZoneTest, OtherTagsChangeNothing) {
    Step();
    Loose("Crate", {6.0f, 3.0f});
    Step(60);
    EXPECT_EQ(Plays(), 0u);
    EXPECT_FALSE(channel->IsPlaying());
}

}  // namespace
