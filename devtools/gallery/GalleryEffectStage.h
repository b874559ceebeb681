#pragma once

#include <functional>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace gallery {

/// Plays one effect on a gallery page again and again: every `interval` seconds the
/// last instance goes and a fresh one is spawned under the stage, as the game spawns
/// its effects. The first one comes in the first frame the page shows.
class GalleryEffectStage : public engine::Behaviour {
public:
    /// Makes one instance under `stage` (its object's transform); null when it cannot.
    using Spawner = std::function<engine::GameObject*(engine::Transform& stage)>;

    /// Seconds between replays (scaled time); 0 or less = one instance each time the
    /// page shows, for effects that run on by themselves.
    float interval = 2.5f;

    void SetSpawner(std::string name, Spawner spawner);
    const std::string& EffectName() const { return name_; }
    /// Instances made so far.
    int Spawned() const { return spawned_; }
    engine::GameObject* Current() const { return current_.Get(); }

    void OnEnabled() override;
    void OnFrame() override;

private:
    void Replay();
    void Warm(engine::GameObject& instance);

    std::string name_;
    Spawner spawner_;
    engine::Ref<engine::GameObject> current_;
    float untilNext_ = 0.0f;
    bool freshShow_ = true;
    int spawned_ = 0;
};

}  // namespace gallery
