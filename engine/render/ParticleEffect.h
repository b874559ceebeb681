#pragma once

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "engine/assets/AssetRefs.h"
#include "engine/core/Color.h"
#include "engine/render/Drawable.h"

namespace engine {

/// `count` particles emitted at once, `time` seconds into each cycle.
struct ParticleBurst {
    float time = 0.0f;
    int count = 0;
};
template <>
struct FieldCodec<ParticleBurst> {
    static constexpr const char* name = "burst {\"time\": s, \"count\": n}";
    static std::string Read(const Json& j, ParticleBurst& out, FieldReader& r);
    static Json Write(const ParticleBurst& v);
};

/// A particle system: emits particles by rate and bursts over a cycle of
/// `duration` seconds (repeating when `looping`), each living `lifetime` seconds,
/// starting at a speed in [speedMin, speedMax] within `spread` degrees of
/// `direction`, pulled by `gravity`, fading from the start to the end colour and
/// size. Particles live in world space. Advanced by the AnimationSystem with the
/// scaled frame time; each particle is drawn between its positions of the last two
/// game frames (one born since is drawn where it is). Units: world units, seconds,
/// degrees.
class ParticleEffect : public Drawable {
public:
    float duration = 1.0f;
    bool looping = false;
    bool playOnAwake = true;
    /// Particles per second while a cycle runs.
    float emissionRate = 0.0f;
    std::vector<ParticleBurst> bursts;
    float lifetime = 1.0f;
    float speedMin = 1.0f;
    float speedMax = 2.0f;
    /// Mean emission direction (0 = right, 90 = up) and the full cone width.
    float direction = 90.0f;
    float spread = 360.0f;
    /// Downward acceleration, units/s².
    float gravity = 0.0f;
    /// Particles start within this radius of the object.
    float radius = 0.0f;
    Color startColor = Color::White();
    Color endColor{1.0f, 1.0f, 1.0f, 0.0f};
    /// Edge length of a particle at birth and at death, units.
    float startSize = 0.2f;
    float endSize = 0.0f;
    /// Picture of a particle; none = a filled square.
    SpriteRef sprite;
    int maxParticles = 1000;

    /// Bounds on what data may ask for: particles alive at once (and in one burst),
    /// and particles emitted per second.
    static constexpr int kMaxParticles = 10000;
    static constexpr float kMaxEmissionRate = 100000.0f;

    static void Describe(TypeBuilder& t);

    /// Starts a cycle from its beginning (clearing nothing already flying).
    void Play();
    /// Stops emitting; particles in flight live out their lifetime.
    void Stop();
    /// Stops emitting and removes every particle.
    void Clear();
    bool IsPlaying() const { return playing_; }
    /// Emitting, or particles still alive.
    bool IsAlive() const { return playing_ || !particles_.empty(); }
    /// Length of the main cycle in seconds.
    float Duration() const { return duration; }
    std::size_t ParticleCount() const { return particles_.size(); }
    /// Seconds into the current cycle.
    float CycleTime() const { return cycleTime_; }

    /// Advances the simulation by `dt` scaled seconds (AnimationSystem).
    void Simulate(float dt);

    void OnCreated() override;
    void OnEnabled() override;
    void OnDisabled() override;
    void Draw(Renderer& renderer, SDL_Renderer* target) override;
    bool HasOwnDrawnState() const override { return true; }
    void CaptureDrawnState(const Renderer& renderer, std::uint64_t capture) override;

    struct Particle {
        glm::vec2 position;
        glm::vec2 velocity;
        float age;
        // Its positions at the end of the last two game frames, and the capture
        // that took the newer one (0 = born since).
        glm::vec2 drawnFrom{0.0f};
        glm::vec2 drawnAt{0.0f};
        std::uint64_t capturedIn = 0;
    };
    /// Where `particle` is drawn in the frame being drawn (see the class comment).
    glm::vec2 DrawnPosition(const Particle& particle, const Renderer& renderer) const;
    const std::vector<Particle>& Particles() const { return particles_; }

private:
    void Emit(int count);
    void RunCycle(float from, float to);
    float NextRandom();

    std::vector<Particle> particles_;
    float cycleTime_ = 0.0f;
    float emitCarry_ = 0.0f;
    bool playing_ = false;
    std::uint32_t rng_ = 0x9E3779B9u;
};

}  // namespace engine
