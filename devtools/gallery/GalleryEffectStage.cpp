#include "devtools/gallery/GalleryEffectStage.h"

#include <algorithm>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/render/ParticleEffect.h"

namespace gallery {

namespace {
// How far an effect that runs on is played ahead, s, and in what steps.
constexpr float kWarmSeconds = 3.0f;
constexpr float kWarmStep = 1.0f / 60.0f;
}  // namespace

void GalleryEffectStage::SetSpawner(std::string name, Spawner spawner) {
    name_ = std::move(name);
    spawner_ = std::move(spawner);
}

void GalleryEffectStage::OnEnabled() {
    untilNext_ = 0.0f;
    freshShow_ = true;
}

void GalleryEffectStage::OnFrame() {
    if (interval <= 0.0f) {
        // Runs on by itself: one instance each time the page shows.
        if (freshShow_) Replay();
        freshShow_ = false;
        return;
    }
    freshShow_ = false;
    if (Svc().time) untilNext_ -= Svc().time->DeltaTime();
    if (untilNext_ > 0.0f) return;
    untilNext_ = interval;
    Replay();
}

void GalleryEffectStage::Replay() {
    if (!spawner_) return;
    if (engine::GameObject* old = current_.Get()) GetScene().Destroy(*old);
    current_.Reset(spawner_(GetTransform()));
    if (!current_) return;
    ++spawned_;
    if (interval <= 0.0f) Warm(*current_);
}

void GalleryEffectStage::Warm(engine::GameObject& instance) {
    // An effect that runs on is shown as it looks once going, not as it starts.
    std::vector<engine::ParticleEffect*> effects;
    instance.GetAllInChildren(effects);
    for (engine::ParticleEffect* e : effects) {
        if (!e->looping) continue;
        const float seconds = std::min(kWarmSeconds, e->lifetime);
        for (float t = 0.0f; t < seconds; t += kWarmStep) e->Simulate(kWarmStep);
    }
}

}  // namespace gallery
