// Frame costs of drawing and animation on the software renderer (the headless and
// CI path; a GPU renderer only gets faster).
#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <SDL.h>
#include <SDL_image.h>
#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include "bench/ScratchDir.h"
#include "engine/anim/AnimationSystem.h"
#include "engine/anim/Animator.h"
#include "engine/app/World.h"
#include "engine/assets/AssetLibrary.h"
#include "engine/core/Random.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleEffect.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteRenderer.h"

namespace {

// The atlas has one row per kind and one column per frame. The kind count also sizes the array of
// animator graphs, so sprites cycle through all the kinds by index.
constexpr int kSpriteKinds = 8;
constexpr int kFramesPerClip = 4;

// A temporary asset folder with one atlas: eight 32×32 sprite kinds of four
// frames each (a coin, a bat, ... as far as the renderer cares), with transparent
// corners so blending is real, and a looping clip per kind.
class BenchArt {
public:
    // Draws the atlas in memory, then writes the PNG and the JSON that names its sprites and
    // clips. Both must be on disk before a world that uses this folder loads the art.
    BenchArt() {
        std::filesystem::create_directories(Root() / "atlases");
        constexpr int kSize = 32;
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, kSize * kFramesPerClip, kSize * kSpriteKinds, 32,
                                                        SDL_PIXELFORMAT_ARGB8888);
        SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 0, 0, 0, 0));
        nlohmann::json j{{"format", 1}, {"image", "bench.png"}, {"pixelsPerUnit", 32}};
        for (int k = 0; k < kSpriteKinds; ++k) {
            nlohmann::json frames = nlohmann::json::array();
            for (int f = 0; f < kFramesPerClip; ++f) {
                // The opaque body is inset 4 pixels on each side, leaving a 24×24 square in a
                // transparent border. Kind 1, frame 2 has its cell at (64, 32) and its body at
                // (68, 36).
                SDL_Rect body{f * kSize + 4, k * kSize + 4, kSize - 8, kSize - 8};
                SDL_FillRect(s, &body, SDL_MapRGBA(s->format, 40 * k, 255 - 30 * f, 128, 255));
                const std::string name = "kind" + std::to_string(k) + "_" + std::to_string(f);
                j["sprites"][name] = {{"rect", {f * kSize, k * kSize, kSize, kSize}}, {"pivot", {0.5, 0.5}}};
                frames.push_back(name);
            }
            // The clip's frame list holds the sprite names registered above, so the two must stay
            // in step. Rates run from 8 to 15 fps, so the kinds do not all change frame together.
            j["clips"]["kind" + std::to_string(k)] = {
                {"frames", frames}, {"fps", 8 + k}, {"loop", true}, {"events", nlohmann::json::array()}};
        }
        IMG_SavePNG(s, (Root() / "atlases" / "bench.png").string().c_str());
        SDL_FreeSurface(s);
        // The temporary stream closes at the end of this statement, so the JSON is flushed before
        // the constructor returns.
        std::ofstream(Root() / "atlases" / "bench.json") << j.dump();
    }
    const std::filesystem::path& Root() const { return root_.Path(); }

private:
    bench::ScratchDir root_;
};

// Builds a two-state graph in which both states play the same clip, Fast at speed 2. The bool
// parameter alone drives it: true moves Idle to Fast, false moves it back.
std::shared_ptr<const engine::AnimatorGraph> KindGraph(int kind) {
    const std::string clip = "bench/kind" + std::to_string(kind);
    const nlohmann::json j = {
        {"parameters", {{{"name", "Fast"}, {"type", "bool"}}}},
        {"states", {{{"name", "Idle"}, {"clip", clip}}, {{"name", "Fast"}, {"clip", clip}, {"speed", 2}}}},
        {"transitions",
         {{{"from", "Idle"}, {"to", "Fast"}, {"conditions", {{{"param", "Fast"}, {"mode", "if"}}}}},
          {{"from", "Fast"}, {"to", "Idle"}, {"conditions", {{{"param", "Fast"}, {"mode", "ifNot"}}}}}}}};
    std::string error;
    return engine::AnimatorGraph::Parse(j, "bench" + std::to_string(kind), error);
}

// A level-sized scene seen through the main camera: `sprites` animated sprites
// spread over the view, and particle effects holding `particles` live particles.
struct BenchScene {
    // The asset root is set before any object is created. The fixed seeds here and below give
    // every run the same layout, so timings can be compared.
    BenchScene(int sprites, int particles, bool offscreen) {
        engine::WorldOptions options;
        options.quietLog = true;
        options.seed = 7;
        world = std::make_unique<engine::World>(options);
        world->Svc().assets->SetRoots({art.Root()});
        if (offscreen) world->Svc().renderer->UseOffscreenTarget();
        engine::Scene& scene = world->GetScene();
        engine::GameObject& cam = scene.CreateObject("Main Camera");
        cam.SetTag("MainCamera");
        cam.AddBehaviour<engine::Camera>().background = {0.2f, 0.3f, 0.5f, 1.0f};

        engine::Random random(11);
        const float halfW = 10.0f, halfH = 5.625f;
        std::shared_ptr<const engine::AnimatorGraph> graphs[kSpriteKinds];
        for (int k = 0; k < kSpriteKinds; ++k) graphs[k] = KindGraph(k);
        for (int i = 0; i < sprites; ++i) {
            engine::GameObject& o = scene.CreateObject("Sprite");
            o.GetTransform().SetPosition({random.Range(-halfW, halfW), random.Range(-halfH, halfH), 0.0f});
            // Multiples of 16 are also multiples of 4, so each rotated sprite is mirrored too. Of
            // 2000 sprites, 500 are mirrored and 125 of those are also rotated.
            if (i % 4 == 0) o.GetTransform().SetLocalScale({-1.0f, 1.0f, 1.0f});
            if (i % 16 == 0) o.GetTransform().SetEulerZ(random.Range(0.0f, 360.0f));
            auto& sr = o.AddBehaviour<engine::SpriteRenderer>();
            sr.orderInLayer = i % 5;
            auto& animator = o.AddBehaviour<engine::Animator>();
            animator.SetGraph(graphs[i % kSpriteKinds]);
            animators.push_back(&animator);
        }
        // Ten looping sprays; each keeps about a tenth of the particles alive.
        const int effects = particles > 0 ? 10 : 0;
        for (int e = 0; e < effects; ++e) {
            engine::GameObject& o = scene.CreateObject("Effect");
            // Kept inactive until its fields and position are set, so the effect is activated with
            // its final settings.
            o.SetActive(false);
            auto& fx = o.AddBehaviour<engine::ParticleEffect>();
            fx.looping = true;
            fx.duration = 1.0f;
            fx.lifetime = 1.0f;
            // Rate times lifetime gives the live count: 500 particles over 10 effects is 50 a
            // second for 1 second, so 50 each, which is also the cap below. The cap uses integer
            // division, so a total under 10 would make it 0.
            fx.emissionRate = static_cast<float>(particles) / effects;
            fx.maxParticles = particles / effects;
            fx.speedMin = 1.0f;
            fx.speedMax = 3.0f;
            fx.gravity = 4.0f;
            fx.startSize = 0.25f;
            fx.endSize = 0.05f;
            fx.startColor = {1.0f, 0.8f, 0.2f, 1.0f};
            fx.endColor = {1.0f, 0.2f, 0.0f, 0.2f};
            o.GetTransform().SetPosition({-9.0f + 2.0f * e, -2.0f, 0.0f});
            o.SetActive(true);
            effectsList.push_back(&fx);
        }
        // Warm up: first frames, textures, a full cycle of particles.
        for (int i = 0; i < 90; ++i) world->Step(1.0f / 60.0f);
    }

    std::size_t LiveParticles() const {
        std::size_t n = 0;
        for (auto* e : effectsList) n += e->ParticleCount();
        return n;
    }

    // Declared before the world, so the files exist before the world is made and the folder
    // outlasts it on destruction.
    BenchArt art;
    std::unique_ptr<engine::World> world;
    // Borrowed pointers to behaviours in the world's scene, usable only while those objects exist.
    std::vector<engine::Animator*> animators;
    std::vector<engine::ParticleEffect*> effectsList;
};

void BM_RenderFrame(benchmark::State& state) {
    BenchScene scene(static_cast<int>(state.range(0)), 500, true);
    engine::Renderer& renderer = *scene.world->Svc().renderer;
    // One untimed render first, so the cost of first use stays out of the measurement. The loop
    // never steps the world, so it draws the same scene state each time.
    renderer.Render(scene.world->GetScene(), 1.0f);
    for (auto _ : state) {
        renderer.Render(scene.world->GetScene(), 1.0f);
        benchmark::ClobberMemory();
    }
    state.counters["particles"] = static_cast<double>(scene.LiveParticles());
}
BENCHMARK(BM_RenderFrame)->Arg(2000)->Unit(benchmark::kMillisecond);

void BM_AnimateAndParticles(benchmark::State& state) {
    BenchScene scene(static_cast<int>(state.range(0)), 500, false);
    engine::AnimationSystem& animation = *scene.world->Svc().animation;
    // Counts updates to time the switches: at 30, 30 / 30 is odd and sets Fast; at 60 the quotient
    // is 2 and clears it. The switching is part of the timed work.
    int frame = 0;
    for (auto _ : state) {
        // Every 30th frame half the controllers switch state, as gameplay does.
        if (++frame % 30 == 0)
            for (std::size_t i = 0; i < scene.animators.size(); i += 2)
                scene.animators[i]->SetBool("Fast", (frame / 30) % 2 == 1);
        animation.Update(1.0f / 60.0f);
        benchmark::ClobberMemory();
    }
    state.counters["particles"] = static_cast<double>(scene.LiveParticles());
}
BENCHMARK(BM_AnimateAndParticles)->Arg(2000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
