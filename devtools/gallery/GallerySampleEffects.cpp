/*
 * Makes gallery effects in code for particle sprites that no prefab shows, plus a dashing hero
 * that drops after-images. Make describes each particle sample as a list of Emitter settings and
 * hands it to its local `add`, which filters it and wraps it in a spawner. Nothing enters the
 * scene until a stage calls that spawner, and each call builds a new object tree under the stage.
 * The spawners share one SampleMaker, which refers to the scene and the asset library, so both
 * must outlive the effects.
 */
#include "devtools/gallery/GallerySampleEffects.h"

#include <cstdint>
#include <memory>
#include <string>

#include "devtools/gallery/GalleryDasher.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorGraph.h"
#include "engine/assets/AssetLibrary.h"
#include "engine/core/Scene.h"
#include "engine/render/ParticleEffect.h"
#include "engine/render/SpriteRenderer.h"

namespace gallery {

namespace {

constexpr engine::Color Hex(std::uint32_t rgba) {
    return {static_cast<float>((rgba >> 24) & 0xff) / 255.0f, static_cast<float>((rgba >> 16) & 0xff) / 255.0f,
            static_cast<float>((rgba >> 8) & 0xff) / 255.0f, static_cast<float>(rgba & 0xff) / 255.0f};
}

// The settings of one emitter; the rest keep ParticleEffect's defaults.
struct Emitter {
    // Without the "particles/" prefix, which Has and Effect add. It must stay the first member,
    // because the samples below write Emitter e{"spark_0"} and leave the rest at their defaults.
    std::string sprite;
    // Particles thrown at once at time 0. With 0 no burst is set, and the emitter depends on
    // `rate`.
    int burst = 0;
    float rate = 0.0f;
    float lifetime = 1.0f;
    float speedMin = 1.0f, speedMax = 2.0f;
    // Degrees, with 90 up and 270 down; `spread` is the full width of the cone around `direction`.
    float direction = 90.0f, spread = 360.0f;
    // The samples that fall use a positive value, and rising ones such as the embers a negative
    // one.
    float gravity = 0.0f;
    float radius = 0.0f;
    engine::Color start = engine::Color::White();
    // White with alpha 0, so a sample that sets no end colour still fades out.
    engine::Color end{1.0f, 1.0f, 1.0f, 0.0f};
    float startSize = 0.2f, endSize = 0.0f;
    /// Emits for this long, s (looping effects repeat it).
    float duration = 0.5f;
    bool looping = false;
    /// Local offset from the effect's origin, units.
    glm::vec2 offset{0.0f};
};

class SampleMaker {
public:
    SampleMaker(engine::Scene& scene, engine::AssetLibrary& assets) : scene_(scene), assets_(assets) {}

    // Tells a missing sprite before anything is spawned, so `add` can drop the sample as a whole.
    bool Has(const std::string& sprite) const { return assets_.GetSprite("particles/" + sprite) != nullptr; }

    // Spawns every emitter as one effect: built whole, then started together.
    GalleryEffectStage::Spawner Effect(std::string name, std::vector<Emitter> emitters) {
        // Name and emitters are copied into the spawner, but the maker is held as a bare `this`.
        // The result must not outlive the maker, which is why Make wraps it together with a shared
        // pointer.
        return [this, name, emitters](engine::Transform& stage) -> engine::GameObject* {
            engine::GameObject& root = scene_.CreateConstructing(name, &stage);
            root.GetTransform().SetLocalPosition({0.0f, 0.0f, 0.0f});
            int i = 0;
            for (const Emitter& e : emitters) {
                // Children are numbered from 1, so the second emitter of "coin burst" is "coin
                // burst-2".
                engine::GameObject& o =
                    scene_.CreateConstructing(name + "-" + std::to_string(++i), &root.GetTransform());
                o.GetTransform().SetLocalPosition({e.offset.x, e.offset.y, 0.0f});
                auto& p = o.AddBehaviour<engine::ParticleEffect>();
                p.sprite.name = "particles/" + e.sprite;
                // The name and the pointer are both filled in here, at each spawn. `add` has
                // already confirmed through Has that the sprite exists.
                p.sprite.sprite = assets_.GetSprite(p.sprite.name);
                if (e.burst > 0) p.bursts = {{0.0f, e.burst}};
                p.emissionRate = e.rate;
                p.duration = e.duration;
                p.looping = e.looping;
                p.lifetime = e.lifetime;
                p.speedMin = e.speedMin;
                p.speedMax = e.speedMax;
                p.direction = e.direction;
                p.spread = e.spread;
                p.gravity = e.gravity;
                p.radius = e.radius;
                p.startColor = e.start;
                p.endColor = e.end;
                p.startSize = e.startSize;
                p.endSize = e.endSize;
                // Far above what the samples keep alive: the embers, at 14 per second for 1.5 s,
                // have about 21 at a time.
                p.maxParticles = 200;
                p.sortingLayer = "Effects";
            }
            // Called once, on the root, after all children have their settings. Finishing earlier
            // would start emitters that are only half set up.
            scene_.FinishConstruction(root);
            return &root;
        };
    }

    // The hero dashes across the stage, dropping after-images.
    GalleryEffectStage::Spawner Dash(engine::Prefab trail) {
        return [this, trail](engine::Transform& stage) -> engine::GameObject* {
            // May be null when the skin or the clip is missing. The hero then has no picture and
            // no Animator, but the dasher is still added.
            const engine::Clip* dash = assets_.GetClip("hero_ember/dash");
            engine::GameObject& root = scene_.CreateConstructing("after-image", &stage);
            engine::GameObject& hero = scene_.CreateConstructing("Dasher", &root.GetTransform());
            // Starts left of the stage's centre, to leave room for the run across.
            hero.GetTransform().SetLocalPosition({-1.6f, 0.0f, 0.0f});
            auto& sprite = hero.AddBehaviour<engine::SpriteRenderer>();
            sprite.SetSprite(dash && !dash->frames.empty() ? dash->frames.front() : nullptr);
            sprite.orderInLayer = 10;
            if (dash) {
                // A graph with a single looping state is enough to keep the clip playing. Each
                // spawn makes its own, so replays share no graph.
                auto graph = std::make_shared<engine::AnimatorGraph>();
                engine::AnimState state;
                state.name = "dash";
                state.clip = dash->FullName();
                state.loop = true;
                graph->states.push_back(state);
                hero.AddBehaviour<engine::Animator>().SetGraph(graph);
            }
            auto& dasher = hero.AddBehaviour<GalleryDasher>();
            // Set before FinishConstruction, so the dasher has its prefab by the time it starts.
            dasher.trail = trail;
            scene_.FinishConstruction(root);
            return &root;
        };
    }

private:
    engine::Scene& scene_;
    engine::AssetLibrary& assets_;
};

}  // namespace

std::vector<GalleryEffect> GallerySampleEffects::Make(engine::Scene& scene, engine::AssetLibrary& assets,
                                                      const std::set<std::string>& used, engine::Prefab trail) {
    // The maker outlives this call inside the spawners.
    auto maker = std::make_shared<SampleMaker>(scene, assets);
    std::vector<GalleryEffect> out;
    using Anchor = GalleryEffect::Anchor;
    // Left out when a sprite it needs is missing, or when prefabs show all of them.
    auto add = [&](GalleryEffect effect, std::vector<Emitter> emitters) {
        // One sprite that no prefab uses is enough to keep the sample: if "burst_2" is used and
        // "shine_0" is not, the coin burst stays with both emitters.
        bool fresh = false;
        for (const Emitter& e : emitters) {
            // A single missing sprite drops the whole sample instead of showing it with a part
            // gone.
            if (!maker->Has(e.sprite)) return;
            fresh = fresh || !used.count("particles/" + e.sprite);
        }
        if (!fresh) return;
        effect.description = "sample: " + effect.description;
        GalleryEffectStage::Spawner inner = maker->Effect(effect.name, std::move(emitters));
        // The wrapper owns a share of the maker, so the bare pointer inside `inner` stays valid as
        // long as any effect is kept.
        effect.spawn = [maker, inner](engine::Transform& stage) { return inner(stage); };
        out.push_back(std::move(effect));
    };

    {
        // Seven colours with a flat and an edge picture make 14 emitters, and 7 × 5 + 7 × 3 = 56
        // pieces in all. As `add` needs every sprite, one missing colour removes the confetti
        // altogether.
        std::vector<Emitter> confetti;
        for (const char* colour : {"red", "orange", "yellow", "green", "blue", "purple", "white"})
            for (const bool edge : {false, true}) {
                Emitter e{std::string("confetti_") + colour + (edge ? "_edge" : "")};
                e.burst = edge ? 3 : 5;
                e.lifetime = 1.5f;
                e.speedMin = 3.5f;
                e.speedMax = 6.0f;
                // A 70 degree cone around the default upward direction, so pieces leave between 55
                // and 125 degrees.
                e.spread = 70.0f;
                e.gravity = 6.0f;
                e.radius = 0.2f;
                // Alpha ends at 0.2, not 0, so the pieces are still faintly visible when they
                // vanish.
                e.end = {1.0f, 1.0f, 1.0f, 0.2f};
                e.startSize = edge ? 0.16f : 0.22f;
                e.endSize = edge ? 0.12f : 0.18f;
                confetti.push_back(e);
            }
        // The empty last field is the spawner, which `add` fills in. The 2.5 s interval leaves a
        // pause after the 1.5 s lifetime.
        add({"confetti", "level clear: seven colours tumbling", Anchor::Floor, 2.5f, GalleryEffect::Room::Stage, {}},
            confetti);
    }
    {
        // Keeps the default spread of 360, so sparks leave in all directions before gravity bends
        // them down.
        Emitter e{"spark_0"};
        e.burst = 14;
        e.lifetime = 0.45f;
        e.speedMin = 2.5f;
        e.speedMax = 5.0f;
        e.gravity = 9.0f;
        e.radius = 0.1f;
        e.start = Hex(0xffd565ff);
        e.end = Hex(0xdc4a3500);
        e.startSize = 0.3f;
        e.endSize = 0.06f;
        add({"sparks",
             "blade hits: hot sparks thrown and falling",
             Anchor::Middle,
             1.5f,
             GalleryEffect::Room::Stage,
             {}},
            {e});
    }
    {
        Emitter ring{"burst_2"};
        ring.burst = 1;
        ring.lifetime = 0.3f;
        // With no speed the single ring stays in place and only grows, from 0.4 to 1.3, as it
        // fades.
        ring.speedMin = ring.speedMax = 0.0f;
        ring.end = Hex(0xffffff00);
        ring.startSize = 0.4f;
        ring.endSize = 1.3f;
        Emitter shine{"shine_0"};
        shine.burst = 8;
        shine.lifetime = 0.55f;
        shine.speedMin = 1.5f;
        shine.speedMax = 3.0f;
        shine.start = Hex(0xfff1b5ff);
        shine.end = Hex(0xffd56500);
        shine.startSize = 0.3f;
        shine.endSize = 0.05f;
        add({"coin burst", "coin picked up: a ring and shine", Anchor::Middle, 1.5f, GalleryEffect::Room::Stage, {}},
            {ring, shine});
    }
    {
        std::vector<Emitter> dust;
        // Two narrow cones, at 0 and 180 degrees, send the puffs right and left along the ground;
        // one full circle would also throw dust upwards.
        for (float dir : {0.0f, 180.0f}) {
            Emitter e{"dust_1"};
            e.burst = 4;
            e.lifetime = 0.55f;
            e.speedMin = 1.0f;
            e.speedMax = 2.2f;
            e.direction = dir;
            e.spread = 30.0f;
            e.gravity = -0.8f;
            e.start = Hex(0xc38d52dd);
            e.end = Hex(0x8d5b3400);
            e.startSize = 0.5f;
            e.endSize = 0.15f;
            // Lifts the origin a little above the floor line on which the effect is anchored.
            e.offset = {0.0f, 0.15f};
            dust.push_back(e);
        }
        add({"dust", "hard landing: puffs rolling out both ways", Anchor::Floor, 1.5f, GalleryEffect::Room::Stage, {}},
            dust);
    }
    {
        Emitter e{"ember"};
        // 14 per second living 1.5 s keeps about 21 embers in the air once the stream has settled.
        e.rate = 14.0f;
        e.looping = true;
        e.duration = 1.0f;
        e.lifetime = 1.5f;
        e.speedMin = 0.6f;
        e.speedMax = 1.4f;
        e.spread = 30.0f;
        e.gravity = -0.4f;
        e.radius = 0.2f;
        e.start = Hex(0xffd565ff);
        e.end = Hex(0xa8283a00);
        e.startSize = 0.16f;
        e.endSize = 0.05f;
        // Interval 0 marks an effect that runs on, the same value the prefab effects use for
        // looping ones.
        add({"embers", "torch and hearth embers rising (runs on)", Anchor::Floor, 0.0f, GalleryEffect::Room::Stage, {}},
            {e});
    }
    {
        Emitter e{"smoke_1"};
        e.rate = 5.0f;
        e.looping = true;
        e.duration = 1.0f;
        e.lifetime = 1.8f;
        e.speedMin = 0.3f;
        e.speedMax = 0.7f;
        e.spread = 40.0f;
        e.radius = 0.2f;
        e.start = Hex(0xc3bfc9cc);
        e.end = Hex(0x87839100);
        // Puffs more than double in size while their alpha falls from 0.8 to 0, so the smoke thins
        // out as it spreads.
        e.startSize = 0.5f;
        e.endSize = 1.1f;
        add({"smoke",
             "smouldering wreck, smoke drifting up (runs on)",
             Anchor::Floor,
             0.0f,
             GalleryEffect::Room::Stage,
             {}},
            {e});
    }
    {
        Emitter e{"heal_0"};
        e.burst = 8;
        e.lifetime = 0.9f;
        e.speedMin = 0.8f;
        e.speedMax = 1.6f;
        e.spread = 30.0f;
        e.gravity = -0.5f;
        // A wide starting radius, so the crosses rise from an area and not from a single point.
        e.radius = 0.45f;
        e.start = Hex(0xcfe674ff);
        e.end = Hex(0x4f8c3c00);
        e.startSize = 0.35f;
        e.endSize = 0.12f;
        add({"heal", "apple eaten: green crosses rising", Anchor::Middle, 1.8f, GalleryEffect::Room::Stage, {}}, {e});
    }
    {
        // The three parts end one after another: the flash after 0.25 s, the fire after 0.45 s and
        // the smoke after 1.1 s. The 2 s interval leaves a short gap before the next blast.
        Emitter flash{"glow"};
        flash.burst = 1;
        flash.lifetime = 0.25f;
        flash.speedMin = flash.speedMax = 0.0f;
        flash.start = Hex(0xfff1b5ff);
        flash.end = Hex(0xdc4a3500);
        flash.startSize = 0.6f;
        flash.endSize = 2.4f;
        Emitter fire{"soft"};
        fire.burst = 10;
        fire.lifetime = 0.45f;
        fire.speedMin = 1.5f;
        fire.speedMax = 3.0f;
        fire.start = Hex(0xf7a83aff);
        fire.end = Hex(0xa8283a00);
        fire.startSize = 0.5f;
        fire.endSize = 0.2f;
        Emitter smoke{"smoke_2"};
        smoke.burst = 6;
        smoke.lifetime = 1.1f;
        smoke.speedMin = 0.4f;
        smoke.speedMax = 0.9f;
        smoke.gravity = -0.6f;
        smoke.radius = 0.3f;
        smoke.start = Hex(0x56525fdd);
        smoke.end = Hex(0x36334000);
        smoke.startSize = 0.5f;
        smoke.endSize = 0.9f;
        add({"explosion", "missile blast: flash, fire and smoke", Anchor::Middle, 2.0f, GalleryEffect::Room::Stage, {}},
            {smoke, fire, flash});
    }
    {
        Emitter e{"leaf"};
        e.rate = 3.0f;
        e.looping = true;
        e.duration = 1.0f;
        // A long life at a low rate: 3 per second for 3.2 s keeps about 10 leaves on the stage,
        // scattered by the radius of 1.6.
        e.lifetime = 3.2f;
        e.speedMin = 0.3f;
        e.speedMax = 0.6f;
        e.direction = 270.0f;
        e.spread = 70.0f;
        e.gravity = 0.15f;
        e.radius = 1.6f;
        e.start = Hex(0xffffffff);
        e.end = Hex(0xffffff00);
        e.startSize = 0.25f;
        e.endSize = 0.22f;
        add({"leaves",
             "forest canopy: leaves drifting down (runs on)",
             Anchor::Top,
             0.0f,
             GalleryEffect::Room::Stage,
             {}},
            {e});
    }
    {
        Emitter e{"drop"};
        e.rate = 2.5f;
        e.looping = true;
        e.duration = 1.0f;
        e.lifetime = 0.75f;
        e.speedMin = 0.0f;
        e.speedMax = 0.2f;
        e.direction = 270.0f;
        // No spread and almost no starting speed, so drops fall straight down and gravity does
        // nearly all the work.
        e.spread = 0.0f;
        e.gravity = 7.0f;
        e.radius = 1.6f;
        e.start = Hex(0xb6e3f0ff);
        // The last byte 66 is an alpha of 0.4, so a drop is still visible when its life ends.
        e.end = Hex(0x6ea8cc66);
        e.startSize = 0.2f;
        e.endSize = 0.2f;
        add({"drips", "cave ceiling: water dripping (runs on)", Anchor::Top, 0.0f, GalleryEffect::Room::Stage, {}},
            {e});
    }
    // The prefab is null when Build could not load it, and the after-image sample is then left
    // out.
    if (trail) {
        GalleryEffectStage::Spawner dash = maker->Dash(trail);
        // Added directly and not through `add`, since there are no emitters whose sprites could be
        // checked. The lambda holds the maker for the same reason as there.
        out.push_back({"after-image", "dash: " + trail->Name() + " prefab dropped along the way", Anchor::Floor, 1.5f,
                       GalleryEffect::Room::Stage, [maker, dash](engine::Transform& stage) { return dash(stage); }});
    }
    return out;
}

}  // namespace gallery
