/*
 * Exercises particle effects by stepping a headless world through fixed frames of 1/60 s and
 * checking counts, ages, positions and playing state against hand-worked times. Effects are
 * configured while their object is inactive, then activated, and emission starts in the next step.
 * A particle keeps age 0 through the frame that emits it, so after N steps a particle from the
 * first frame is N-1 frames old. The later tests also cover registration with the animation
 * system, drawn pixels and the reading of bursts from JSON.
 */
#include <gtest/gtest.h>

#include "engine/anim/AnimationSystem.h"
#include "engine/render/ParticleEffect.h"
#include "tests/engine/render/render_test_support.h"

namespace {

using engine::ParticleBurst;
using engine::ParticleEffect;
using testing_support::HeadlessWorld;

// The scene owns the returned effect, so the reference is good only while the world and the object
// last. The setup callback runs before activation and may also change the object's transform.
ParticleEffect& MakeEffect(HeadlessWorld& hw, const std::function<void(ParticleEffect&)>& setup) {
    // Built inactive so the settings are in place before it wakes and plays.
    engine::GameObject& o = hw.Scene().CreateObject("Effect");
    o.SetActive(false);
    ParticleEffect& e = o.AddBehaviour<ParticleEffect>();
    setup(e);
    o.SetActive(true);
    return e;
}

TEST(ParticleEffectTest, BurstsEmitTheirCountAtTheirTime) {
    HeadlessWorld hw;
    auto& e = MakeEffect(hw, [](ParticleEffect& p) {
        p.duration = 1.0f;
        p.lifetime = 5.0f;
        p.bursts = {ParticleBurst{0.0f, 10}, ParticleBurst{0.5f, 5}};
    });
    // Activation alone emits nothing; even a burst at time 0 waits for the first step.
    EXPECT_EQ(e.ParticleCount(), 0u);
    hw.Step();
    EXPECT_EQ(e.ParticleCount(), 10u);
    hw.Step(28);  // t = 29/60 < 0.5
    EXPECT_EQ(e.ParticleCount(), 10u);
    // Forty frames in all, 0.667 s, which is past the second burst at 0.5 s.
    hw.Step(11);
    EXPECT_EQ(e.ParticleCount(), 15u);
    hw.Step(60);  // the cycle is over: no more
    EXPECT_EQ(e.ParticleCount(), 15u);
}

TEST(ParticleEffectTest, ParticlesDieAtTheEndOfTheirLifetime) {
    HeadlessWorld hw;
    auto& e = MakeEffect(hw, [](ParticleEffect& p) {
        p.duration = 0.1f;
        p.lifetime = 0.5f;
        p.bursts = {ParticleBurst{0.0f, 8}};
    });
    hw.Step();
    ASSERT_EQ(e.ParticleCount(), 8u);
    // The checks fall one frame either side of the 0.5 s lifetime (0.483 s and 0.517 s), so
    // neither depends on how a sum of exactly 30 frames rounds.
    hw.Step(29);  // age 29/60
    EXPECT_EQ(e.ParticleCount(), 8u);
    // Emission ended at 0.1 s, so it is the remaining particles that keep the effect alive here.
    EXPECT_TRUE(e.IsAlive());
    hw.Step(2);  // age 31/60
    EXPECT_EQ(e.ParticleCount(), 0u);
    EXPECT_FALSE(e.IsPlaying());
    EXPECT_FALSE(e.IsAlive());
}

TEST(ParticleEffectTest, DurationIsTheMainCycleInSeconds) {
    HeadlessWorld hw;
    auto& e = MakeEffect(hw, [](ParticleEffect& p) {
        p.duration = 0.75f;
        p.lifetime = 0.1f;
        p.emissionRate = 10.0f;
    });
    EXPECT_FLOAT_EQ(e.Duration(), 0.75f);
    hw.Step(44);  // 0.733 s
    EXPECT_TRUE(e.IsPlaying());
    hw.Step(2);  // 0.767 s
    EXPECT_FALSE(e.IsPlaying());
}

TEST(ParticleEffectTest, LoopingCyclesRepeatTheirBursts) {
    HeadlessWorld hw;
    auto& e = MakeEffect(hw, [](ParticleEffect& p) {
        p.duration = 0.5f;
        p.looping = true;
        p.lifetime = 10.0f;
        p.bursts = {ParticleBurst{0.0f, 3}};
    });
    // 75 frames are 1.25 s, so three cycles have begun with 3 particles each. The 10 s lifetime
    // keeps all 9 in the count.
    hw.Step(75);  // cycles begin at 0, 0.5 and 1.0 s
    EXPECT_EQ(e.ParticleCount(), 9u);
    EXPECT_TRUE(e.IsPlaying());
}

TEST(ParticleEffectTest, RateEmitsThatManyPerSecond) {
    HeadlessWorld hw;
    auto& e = MakeEffect(hw, [](ParticleEffect& p) {
        p.duration = 5.0f;
        p.lifetime = 10.0f;
        p.emissionRate = 30.0f;
    });
    hw.Step(60);
    // The tolerance of one allows for a particle due right at the one-second boundary.
    EXPECT_NEAR(static_cast<double>(e.ParticleCount()), 30.0, 1.0);
}

TEST(ParticleEffectTest, MaxParticlesCapsTheCount) {
    HeadlessWorld hw;
    auto& e = MakeEffect(hw, [](ParticleEffect& p) {
        p.lifetime = 10.0f;
        p.maxParticles = 7;
        p.bursts = {ParticleBurst{0.0f, 100}};
    });
    hw.Step();
    EXPECT_EQ(e.ParticleCount(), 7u);
}

TEST(ParticleEffectTest, StopEndsEmissionButLetsParticlesFly) {
    HeadlessWorld hw;
    auto& e = MakeEffect(hw, [](ParticleEffect& p) {
        p.duration = 10.0f;
        p.lifetime = 1.0f;
        p.emissionRate = 60.0f;
    });
    hw.Step(30);
    const std::size_t before = e.ParticleCount();
    EXPECT_GT(before, 0u);
    e.Stop();
    EXPECT_FALSE(e.IsPlaying());
    EXPECT_TRUE(e.IsAlive());
    // The oldest particle is at most 40 frames old after this, under the 1 s lifetime, so the
    // count must hold exactly. Sixty frames more put even the youngest past it.
    hw.Step(10);
    EXPECT_EQ(e.ParticleCount(), before);
    hw.Step(60);
    EXPECT_FALSE(e.IsAlive());
    e.Play();
    hw.Step();
    EXPECT_TRUE(e.IsPlaying());
    EXPECT_GT(e.ParticleCount(), 0u);
}

TEST(ParticleEffectTest, WithoutPlayOnAwakeNothingHappensUntilPlay) {
    HeadlessWorld hw;
    auto& e = MakeEffect(hw, [](ParticleEffect& p) {
        p.playOnAwake = false;
        p.bursts = {ParticleBurst{0.0f, 4}};
    });
    hw.Step(10);
    EXPECT_FALSE(e.IsAlive());
    e.Play();
    hw.Step();
    EXPECT_EQ(e.ParticleCount(), 4u);
}

TEST(ParticleEffectTest, FrozenTimeFreezesParticles) {
    HeadlessWorld hw;
    auto& e = MakeEffect(hw, [](ParticleEffect& p) {
        p.duration = 1.0f;
        p.lifetime = 0.2f;
        p.bursts = {ParticleBurst{0.0f, 5}};
    });
    hw.Step();
    hw.Time().SetTimeScale(0.0f);
    // Two seconds of frames, ten times the lifetime, yet at time scale 0 nothing ages or expires.
    hw.Step(120);
    EXPECT_EQ(e.ParticleCount(), 5u);
    EXPECT_FLOAT_EQ(e.Particles()[0].age, 0.0f);
}

TEST(ParticleEffectTest, SpeedDirectionAndGravityMoveParticles) {
    HeadlessWorld hw;
    auto& right = MakeEffect(hw, [](ParticleEffect& p) {
        p.lifetime = 10.0f;
        p.speedMin = p.speedMax = 2.0f;
        p.direction = 0.0f;
        p.spread = 0.0f;
        p.bursts = {ParticleBurst{0.0f, 1}};
    });
    auto& falling = MakeEffect(hw, [](ParticleEffect& p) {
        p.lifetime = 10.0f;
        p.speedMin = p.speedMax = 0.0f;
        // Stepwise integration at 1/60 s can miss the exact fall of 0.5 × 10 × 0.5² = 1.25 by
        // about 0.04, which the 0.05 tolerance below covers.
        p.gravity = 10.0f;
        p.bursts = {ParticleBurst{0.0f, 1}};
    });
    hw.Step(31);  // emitted in frame 1, then 30 frames of flight
    ASSERT_EQ(right.ParticleCount(), 1u);
    EXPECT_NEAR(right.Particles()[0].position.x, 1.0f, 1e-3f);
    EXPECT_NEAR(right.Particles()[0].position.y, 0.0f, 1e-4f);
    // Half a second of 10 units/s² fall: about 1.25 units.
    EXPECT_NEAR(falling.Particles()[0].position.y, -1.25f, 0.05f);
}

TEST(ParticleEffectTest, MirroredEmitterSpraysTheOtherWay) {
    HeadlessWorld hw;
    auto& e = MakeEffect(hw, [](ParticleEffect& p) {
        p.lifetime = 10.0f;
        p.speedMin = p.speedMax = 1.0f;
        p.direction = 20.0f;
        p.spread = 0.0f;
        p.bursts = {ParticleBurst{0.0f, 1}};
        // Unmirrored, 20 degrees points right and slightly up, about (0.94, 0.34). Negating x must
        // flip only the horizontal part, which a half turn would not do.
        p.GetTransform().SetLocalScale({-1.0f, 1.0f, 1.0f});
    });
    hw.Step(2);
    ASSERT_EQ(e.ParticleCount(), 1u);
    EXPECT_LT(e.Particles()[0].velocity.x, 0.0f);
    EXPECT_GT(e.Particles()[0].velocity.y, 0.0f);
}

TEST(ParticleEffectTest, SameSeedSameSpray) {
    std::vector<glm::vec2> runs[2];
    for (auto& run : runs) {
        engine::WorldOptions options;
        options.seed = 42;
        // Each run gets a fresh world from the same seed, so no random state carries over and the
        // positions can be compared exactly.
        HeadlessWorld hw(options);
        auto& e = MakeEffect(hw, [](ParticleEffect& p) {
            p.lifetime = 10.0f;
            p.radius = 1.0f;
            p.bursts = {ParticleBurst{0.0f, 20}};
        });
        hw.Step(10);
        for (const auto& p : e.Particles()) run.push_back(p.position);
    }
    EXPECT_EQ(runs[0], runs[1]);
}

TEST(ParticleEffectTest, DisabledEffectsLeaveTheAnimationSystem) {
    HeadlessWorld hw;
    auto& e = MakeEffect(hw, [](ParticleEffect& p) { p.bursts = {ParticleBurst{0.0f, 3}}; });
    engine::AnimationSystem& system = *hw.World().Svc().animation;
    EXPECT_EQ(system.EffectCount(), 1u);
    // Deactivating both unregisters the effect and drops its live particles.
    e.Object().SetActive(false);
    EXPECT_EQ(system.EffectCount(), 0u);
    EXPECT_EQ(e.ParticleCount(), 0u);
    hw.Scene().Destroy(e.Object());
    // Destroying an effect that has already left must not take it out of the count a second time.
    hw.Step();
    EXPECT_EQ(system.EffectCount(), 0u);
}

class ParticleDrawing : public render_test::RenderWorld {};

TEST_F(ParticleDrawing, ParticlesDrawAsColouredSquares) {
    engine::GameObject& o = Scene().CreateObject("Sparks");
    o.SetActive(false);
    auto& e = o.AddBehaviour<ParticleEffect>();
    e.lifetime = 10.0f;
    e.speedMin = e.speedMax = 0.0f;
    e.startSize = e.endSize = 0.5f;  // 32 px
    e.startColor = e.endColor = {0.0f, 1.0f, 0.0f, 1.0f};
    e.bursts = {ParticleBurst{0.0f, 1}};
    o.GetTransform().SetPosition({1.0f, 0.0f, 0.0f});
    o.SetActive(true);
    Step();
    Draw();
    // One unit is 64 pixels from the centre at 640, so the square is centred on 704 and spans 688
    // to 720; 724 lies just outside it.
    EXPECT_EQ(Pixel(704, 360), render_test::kGreen);
    EXPECT_EQ(Pixel(704 + 20, 360), render_test::kBlack);
}

TEST(ParticleBurstCodec, ReadsAndRejects) {
    // The reader interface needs these overrides, but a burst holds only plain numbers, so empty
    // ones are enough.
    struct NoAssets final : engine::FieldReader {
        void DeferObject(const std::string&, std::function<std::string(engine::GameObject&)>) override {}
        engine::Prefab LoadPrefab(const std::string&, std::string&) override { return nullptr; }
        engine::AssetLibrary* Assets() override { return nullptr; }
    } reader;
    ParticleBurst b;
    // Read returns an empty string on success and an error text otherwise. The rejected inputs
    // below are a negative count, a missing count and a value that is not an object.
    EXPECT_EQ(engine::FieldCodec<ParticleBurst>::Read(engine::Json{{"time", 0.25}, {"count", 4}}, b, reader), "");
    EXPECT_FLOAT_EQ(b.time, 0.25f);
    EXPECT_EQ(b.count, 4);
    EXPECT_NE(engine::FieldCodec<ParticleBurst>::Read(engine::Json{{"count", -1}}, b, reader), "");
    EXPECT_NE(engine::FieldCodec<ParticleBurst>::Read(engine::Json{{"time", 1}}, b, reader), "");
    EXPECT_NE(engine::FieldCodec<ParticleBurst>::Read(engine::Json(3), b, reader), "");
}

}  // namespace
