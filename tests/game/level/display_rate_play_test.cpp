// The real levels on simulated displays of every common refresh rate and at the
// assist game speeds, through the desktop loop's own path: standing jumps leave the
// ground every time, the dash covers the same ground, the ground enemies keep their
// pace in game time (and slow with the game speed in wall-clock time), and a second
// without a display frame launches nothing.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/app/DisplayLoop.h"
#include "engine/app/HeadlessRunner.h"
#include "engine/app/InputScript.h"
#include "engine/app/World.h"
#include "engine/assets/AssetLibrary.h"
#include "engine/core/Scene.h"
#include "engine/scene/SceneManager.h"
#include "game/GameTypes.h"
#include "game/player/PlayerMovement.h"
#include "tests/fixtures/HeadlessWorld.h"

namespace {

using engine::World;

struct Display {
    double hz;
    double speed;  // the assist game speed
};

// The rates players' monitors run at, and the assist speeds on a 60 Hz one.
constexpr Display kDisplays[] = {{30, 1.0}, {60, 1.0}, {75, 1.0}, {144, 1.0}, {240, 1.0}, {60, 0.5}, {60, 0.75}};

std::string Name(const Display& d) {
    char text[48];
    std::snprintf(text, sizeof text, "%g Hz, game speed %g", d.hz, d.speed);
    return text;
}

// A script line in the middle of the game frame that ends at `gameSeconds` of the
// run (clear of the frames' edges, which no written time hits exactly), as a player
// at game speed `speed` presses it: 1 / speed later in wall-clock time.
std::string At(double gameSeconds, double speed, const std::string& what) {
    char when[32];
    std::snprintf(when, sizeof when, "%.6fs ", (gameSeconds - 0.5 / 60.0) / speed);
    return when + what + "\n";
}

// Where a thing that is gone (a killed enemy) is recorded, u.
constexpr float kGone = -1e9f;

// One run of a real scene in a fresh world, on a simulated display.
class Session {
public:
    // "Arena" (the enemies' proving ground) or a level of the build.
    explicit Session(const std::string& scene) {
        game::RegisterGameTypes(W().Types());
        if (scene == "Arena") {
            auto file = W().Svc().assets->Find("scenes/Arena.json");
            ok_ = file && W().Scenes().LoadSceneFromFile(*file).empty();
        } else {
            ok_ = W().Scenes().LoadInitial(scene);
        }
    }

    // Plays `frames` game frames on display `d` with the script `lines`, calling
    // `probe` after every game frame with its number.
    void Play(const Display& d, const std::string& lines, int frames, const std::function<void(int)>& probe) {
        ASSERT_TRUE(ok_) << "the scene loads";
        W().SetGameSpeedOverride(d.speed);
        std::string error;
        auto script = engine::InputScript::Parse(lines, "rates.txt", error);
        ASSERT_TRUE(script) << error;
        engine::HeadlessRunner runner(W(), std::move(*script));
        runner.SetRefreshRate(d.hz);
        int frame = 0;
        runner.SetFrameObserver([&](World&, std::uint64_t) { probe(++frame); });
        EXPECT_EQ(runner.Run(static_cast<std::uint64_t>(frames)), static_cast<std::uint64_t>(frames));
        EXPECT_EQ(w_.Errors(), 0u);
    }

    World& W() { return w_.World(); }
    glm::vec3 PlayerAt() {
        auto* p = W().GetScene().FindBehaviour<game::PlayerMovement>();
        return p ? p->GetTransform().Position() : glm::vec3(kGone);
    }

private:
    testing_support::HeadlessWorld w_;
    bool ok_ = false;
};

// What the hero did in Level1: twelve standing jumps, then a dash to the right.
struct HeroRun {
    std::vector<float> jumpRise;  // height of each jump above the ground it left, u
    float dash = 0.0f;            // ground the dash covered, u
};

constexpr int kJumps = 12;
constexpr double kFirstJump = 1.0;    // game s
constexpr double kJumpSpacing = 1.0;  // game s: time to land and settle
constexpr double kDashAt = kFirstJump + kJumps * kJumpSpacing;
constexpr double kDashLook = 0.6;  // game s after the dash to measure it

HeroRun PlayHero(const Display& d) {
    Session s("Level1");
    std::string lines;
    for (int i = 0; i < kJumps; ++i) lines += At(kFirstJump + i * kJumpSpacing, d.speed, "tap key:Space");
    lines += At(kDashAt, d.speed, "tap key:F");
    HeroRun run;
    run.jumpRise.assign(kJumps, 0.0f);
    float ground = 0.0f;
    float dashFrom = 0.0f;
    s.Play(d, lines, static_cast<int>((kDashAt + kDashLook) * 60.0), [&](int frame) {
        const glm::vec3 p = s.PlayerAt();
        const double t = frame / 60.0;
        if (t < kFirstJump) ground = p.y;
        const auto jump = static_cast<int>(std::floor((t - kFirstJump) / kJumpSpacing));
        if (jump >= 0 && jump < kJumps) {
            float& rise = run.jumpRise[static_cast<std::size_t>(jump)];
            rise = std::max(rise, p.y - ground);
        }
        if (t < kDashAt) dashFrom = p.x;
        run.dash = p.x - dashFrom;
    });
    return run;
}

TEST(DisplayRatePlay, StandingJumpsLeaveTheGroundAndTheDashCoversItsGroundOnEveryDisplay) {
    const HeroRun at60 = PlayHero({60, 1.0});
    for (float rise : at60.jumpRise) ASSERT_GT(rise, 1.0f) << "every jump leaves the ground at 60 Hz";
    EXPECT_GT(at60.dash, 2.0f) << "the dash went somewhere";
    for (const Display& d : kDisplays) {
        SCOPED_TRACE(Name(d));
        const HeroRun run = PlayHero(d);
        for (int i = 0; i < kJumps; ++i) {
            const auto n = static_cast<std::size_t>(i);
            EXPECT_NEAR(run.jumpRise[n], at60.jumpRise[n], 1e-4f) << "jump " << i + 1;
        }
        EXPECT_NEAR(run.dash, at60.dash, 1e-4f);
    }
}

// The Arena's ground enemies, frame by frame: where each stands and how fast it goes.
struct EnemyRun {
    std::vector<std::vector<float>> x;  // [enemy][game frame], u
    std::vector<float> topSpeed;        // per game second, u/s
    std::vector<float> topWallSpeed;    // per wall-clock second, u/s
};

constexpr const char* kGroundEnemies[] = {"Brawler", "SpikerFloor", "BrawlerFar"};
constexpr int kArenaFrames = 600;

EnemyRun PlayArena(const Display& d) {
    Session s("Arena");
    EnemyRun run;
    const std::size_t n = std::size(kGroundEnemies);
    run.x.assign(n, {});
    run.topSpeed.assign(n, 0.0f);
    run.topWallSpeed.assign(n, 0.0f);
    double lastWall = 0.0;
    // The hero walks in among them, so they patrol, charge and strike.
    s.Play(d, At(0.5, d.speed, "down key:Right"), kArenaFrames, [&](int) {
        const double wall = s.W().GetTime().RealTime();
        for (std::size_t i = 0; i < n; ++i) {
            engine::GameObject* o = s.W().GetScene().FindByPath(kGroundEnemies[i]);
            const float x = o ? o->GetTransform().Position().x : kGone;
            if (!run.x[i].empty() && x != kGone && run.x[i].back() != kGone) {
                const float step = std::fabs(x - run.x[i].back());
                run.topSpeed[i] = std::max(run.topSpeed[i], step * 60.0f);
                run.topWallSpeed[i] = std::max(run.topWallSpeed[i], static_cast<float>(step / (wall - lastWall)));
            }
            run.x[i].push_back(x);
        }
        lastWall = wall;
    });
    return run;
}

TEST(DisplayRatePlay, GroundEnemiesKeepTheirPaceInGameTimeOnEveryDisplay) {
    const EnemyRun at60 = PlayArena({60, 1.0});
    EXPECT_GT(at60.topSpeed[0], 1.5f * at60.topSpeed[2]) << "the near brawler charges; the far one only patrols";
    for (const Display& d : kDisplays) {
        SCOPED_TRACE(Name(d));
        const EnemyRun run = PlayArena(d);
        for (std::size_t i = 0; i < std::size(kGroundEnemies); ++i) {
            SCOPED_TRACE(kGroundEnemies[i]);
            ASSERT_EQ(run.x[i].size(), at60.x[i].size());
            for (std::size_t f = 0; f < run.x[i].size(); ++f)
                ASSERT_NEAR(run.x[i][f], at60.x[i][f], 1e-4f) << "game frame " << f + 1;
            EXPECT_NEAR(run.topSpeed[i], at60.topSpeed[i], 1e-2f);
            // A slower game is slower to watch: wall-clock speeds scale with it.
            EXPECT_NEAR(run.topWallSpeed[i], at60.topWallSpeed[i] * d.speed, 1e-2f);
        }
    }
}

// The hero and the Arena's ground enemies after every game frame on a 60 Hz display
// whose display frame `hitchAt` comes `hitch` seconds late; the game frames that
// display frame ran go to `ranInHitch`.
std::vector<std::vector<float>> PlayThroughAHitch(int hitchAt, double hitch, int* ranInHitch) {
    Session s("Arena");
    std::vector<std::vector<float>> frames;
    engine::DisplayLoop loop(s.W());
    engine::DisplayLoop::Hooks hooks;
    hooks.wantsFrame = [&] { return frames.size() < static_cast<std::size_t>(kArenaFrames); };
    hooks.events = [](World& w) {
        if (w.GetTime().FrameCount() == 30) w.GetInput().KeyDown(engine::Key::Right);
    };
    hooks.after = [&](World& w) {
        std::vector<float> at;
        const glm::vec3 hero = s.PlayerAt();
        at.insert(at.end(), {hero.x, hero.y});
        for (const char* name : kGroundEnemies) {
            engine::GameObject* o = w.GetScene().FindByPath(name);
            const glm::vec3 p = o ? o->GetTransform().Position() : glm::vec3(kGone);
            at.insert(at.end(), {p.x, p.y});
        }
        frames.push_back(std::move(at));
    };
    double now = 0.0;
    for (int display = 1; frames.size() < static_cast<std::size_t>(kArenaFrames); ++display) {
        now += 1.0 / 60.0;
        if (display == hitchAt) now += hitch;
        const int ran = loop.DisplayFrame(now, hooks);
        if (display == hitchAt) *ranInHitch = ran;
    }
    return frames;
}

TEST(DisplayRatePlay, ASecondWithoutADisplayFrameRunsAHandfulOfOrdinaryFramesAndLaunchesNothing) {
    int ran = 0;
    const auto smooth = PlayThroughAHitch(0, 0.0, &ran);
    // The hitch falls as the hero walks into the first brawler's patrol.
    const auto hitched = PlayThroughAHitch(150, 1.0, &ran);
    EXPECT_EQ(ran, engine::FrameClock::kMaxCatchUp) << "the rest of the second is dropped";
    ASSERT_EQ(hitched.size(), smooth.size());
    for (std::size_t f = 0; f < smooth.size(); ++f)
        ASSERT_EQ(hitched[f], smooth[f]) << "game frame " << f + 1 << ": a hitch only delays the game";
}

}  // namespace
