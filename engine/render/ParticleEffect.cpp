/*
 * Simulates a spray of particles on the CPU and draws it as tinted pictures or plain squares. Each
 * `Simulate` step first ages and moves the particles in flight, then walks the emission cycle
 * through `RunCycle`, which hands counts to `Emit`. `CaptureDrawnState` records positions per game
 * frame, and `Draw` blends from them through `DrawnPosition`. The packed `particles_` vector is
 * shared by all of these, while `cycleTime_` and `emitCarry_` carry emission from one step to the
 * next. The burst codec at the top checks the counts that data may ask for.
 */
#include "engine/render/ParticleEffect.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/constants.hpp>

#include "engine/anim/AnimationSystem.h"
#include "engine/assets/Atlas.h"
#include "engine/core/Random.h"
#include "engine/render/Renderer.h"

namespace engine {

// `count` is required and must be a JSON integer (5.0 is refused); `time` may be left out and is
// then 0. `out.time` is already written when a later check fails, so `out` may be half filled
// after an error.
std::string FieldCodec<ParticleBurst>::Read(const Json& j, ParticleBurst& out, FieldReader&) {
    if (!j.is_object() || !j.contains("count") || !j["count"].is_number_integer() ||
        (j.contains("time") && !j["time"].is_number()))
        return detail::TypeError(name, j);
    out.time = j.value("time", 0.0f);
    if (out.time < 0.0f) return "burst time must not be negative";
    const Json& count = j["count"];
    const auto most = static_cast<std::uint64_t>(ParticleEffect::kMaxParticles);
    // Compared in 64 bits before narrowing to int: 4294967297 would otherwise wrap to 1 and pass.
    const bool fits = count.is_number_unsigned() ? count.get<std::uint64_t>() <= most
                                                 : count.get<std::int64_t>() >= 0 &&
                                                       static_cast<std::uint64_t>(count.get<std::int64_t>()) <= most;
    if (!fits)
        return "burst count must be from 0 to " + std::to_string(ParticleEffect::kMaxParticles) + ", got " +
               count.dump();
    out.count = count.get<int>();
    return {};
}

Json FieldCodec<ParticleBurst>::Write(const ParticleBurst& v) { return Json{{"time", v.time}, {"count", v.count}}; }

void ParticleEffect::Describe(TypeBuilder& t) {
    t.Field("duration", &ParticleEffect::duration);
    t.Field("looping", &ParticleEffect::looping);
    t.Field("playOnAwake", &ParticleEffect::playOnAwake);
    t.Field("emissionRate", &ParticleEffect::emissionRate, FieldRange<float>{0.0f, kMaxEmissionRate});
    t.Field("bursts", &ParticleEffect::bursts);
    t.Field("lifetime", &ParticleEffect::lifetime);
    t.Field("speedMin", &ParticleEffect::speedMin);
    t.Field("speedMax", &ParticleEffect::speedMax);
    t.Field("direction", &ParticleEffect::direction);
    t.Field("spread", &ParticleEffect::spread);
    t.Field("gravity", &ParticleEffect::gravity);
    t.Field("radius", &ParticleEffect::radius);
    t.Field("startColor", &ParticleEffect::startColor);
    t.Field("endColor", &ParticleEffect::endColor);
    t.Field("startSize", &ParticleEffect::startSize);
    t.Field("endSize", &ParticleEffect::endSize);
    t.Field("sprite", &ParticleEffect::sprite);
    t.Field("maxParticles", &ParticleEffect::maxParticles, FieldRange<int>{0, kMaxParticles});
    DescribeDrawing<ParticleEffect>(t);
    t.Operation("Play", &ParticleEffect::Play);
    t.Operation("Stop", &ParticleEffect::Stop);
    t.Operation("Clear", &ParticleEffect::Clear);
}

void ParticleEffect::OnCreated() {
    // Seeded from the world's random source, so headless runs repeat exactly.
    if (Random* random = Svc().random) rng_ = random->NextBits();
    // Xorshift never leaves state 0: every draw would be 0 and all particles would take the same
    // edge of the cone at the lowest speed. The second test covers a creation index that cancels
    // the constant.
    if (rng_ == 0) rng_ = 0x9E3779B9u ^ static_cast<std::uint32_t>(CreationIndex());
    if (rng_ == 0) rng_ = 1;
}

// `playOnAwake` takes effect on every enabling, not just the first; `OnDisabled` has emptied the
// effect in between.
void ParticleEffect::OnEnabled() {
    Drawable::OnEnabled();
    if (AnimationSystem* system = Svc().animation) system->Register(*this);
    if (playOnAwake) Play();
}

void ParticleEffect::OnDisabled() {
    Drawable::OnDisabled();
    if (AnimationSystem* system = Svc().animation) system->Unregister(*this);
    Clear();
}

// Emits nothing itself: rewinding to 0 lets bursts at time 0 fire in the next `Simulate`.
void ParticleEffect::Play() {
    playing_ = true;
    cycleTime_ = 0.0f;
    emitCarry_ = 0.0f;
}

void ParticleEffect::Stop() { playing_ = false; }

void ParticleEffect::Clear() {
    playing_ = false;
    particles_.clear();
}

float ParticleEffect::NextRandom() {
    // xorshift32: cheap and good enough for spray directions.
    rng_ ^= rng_ << 13;
    rng_ ^= rng_ >> 17;
    rng_ ^= rng_ << 5;
    // The top 24 bits fit a float exactly, so the result is in [0, 1) and never rounds up to 1.
    return static_cast<float>(rng_ >> 8) * (1.0f / 16777216.0f);
}

// Particles beyond `maxParticles` are dropped, not postponed. Room is held at 0 when the limit has
// been lowered below the number already alive.
void ParticleEffect::Emit(int count) {
    const int room = std::max(0, maxParticles - static_cast<int>(particles_.size()));
    count = std::min(count, room);
    if (count <= 0) return;
    const Transform& t = GetTransform();
    const glm::vec3 origin = t.Position();
    // The emitter turns with its object and mirrors with it (a character facing left).
    const DrawnPose pose = KeptPlacement::Of(t.LocalToWorld(), origin).Pose();
    // Mirroring flips left and right only: 30 degrees becomes 150, while 90 (up) stays 90. The
    // object's rotation is added afterwards.
    const float base = (pose.mirrored ? 180.0f - direction : direction) + pose.angleDegrees;
    const float lo = std::min(speedMin, speedMax), hi = std::max(speedMin, speedMax);
    for (int i = 0; i < count; ++i) {
        // Half the spread falls on each side: direction 90 with spread 60 gives angles from 60 up
        // to 120.
        const float angle = glm::radians(base + (NextRandom() - 0.5f) * spread);
        const float speed = lo + (hi - lo) * NextRandom();
        glm::vec2 pos(origin.x, origin.y);
        if (radius > 0.0f) {
            const float a = NextRandom() * glm::two_pi<float>();
            // The square root spreads particles evenly over the disc's area; a plain draw would
            // crowd the centre. A draw of 0.25 lands at half the radius, which encloses a quarter
            // of the area.
            const float r = radius * std::sqrt(NextRandom());
            pos += glm::vec2(std::cos(a), std::sin(a)) * r;
        }
        particles_.push_back({pos, glm::vec2(std::cos(angle), std::sin(angle)) * speed, 0.0f});
    }
}

// The span is half open, so a burst on the border of two steps fires once, in the later one.
void ParticleEffect::RunCycle(float from, float to) {
    for (const ParticleBurst& b : bursts)
        if (b.time >= from && b.time < to) Emit(b.count);
    if (emissionRate > 0.0f) {
        // The fraction is kept for later steps, or low rates would never emit. At rate 10 and
        // steps of 0.25 s, the first step makes 2.5, emits 2 and keeps 0.5; the next reaches 3.0
        // and emits 3.
        emitCarry_ += emissionRate * (to - from);
        const int n = static_cast<int>(emitCarry_);
        emitCarry_ -= static_cast<float>(n);
        Emit(n);
    }
}

// Particles emitted in this step come after the moving pass, so they first age and move in the
// next one.
void ParticleEffect::Simulate(float dt) {
    if (dt <= 0.0f) return;
    const float life = lifetime;
    std::size_t keep = 0;
    for (std::size_t i = 0; i < particles_.size(); ++i) {
        Particle p = particles_[i];
        p.age += dt;
        if (p.age >= life) continue;
        p.velocity.y -= gravity * dt;
        p.position += p.velocity * dt;
        // Survivors are packed forward in their old order; `keep` never passes `i`, so no unread
        // particle is overwritten.
        particles_[keep++] = p;
    }
    particles_.resize(keep);

    if (!playing_) return;
    // The loop below could not advance through a zero duration. The one-second span fires bursts
    // timed before 1 s and adds one second's worth of `emissionRate`, whether or not `looping` is
    // set.
    if (duration <= 0.0f) {
        // A cycle of no length: its bursts once, then done.
        RunCycle(0.0f, 1.0f);
        playing_ = false;
        return;
    }
    float remaining = dt;
    // Bounded: a huge frame on a short looping cycle replays at most this many cycles.
    for (int passes = 0; remaining > 0.0f && passes < 64; ++passes) {
        // Splits the step at the cycle's end. With duration 1, `cycleTime_` 0.9 and a step of 0.3,
        // a looping effect runs 0.9 to 1.0, then 0 to 0.2.
        const float end = std::min(cycleTime_ + remaining, duration);
        RunCycle(cycleTime_, end);
        remaining -= end - cycleTime_;
        cycleTime_ = end;
        if (cycleTime_ < duration) break;
        if (!looping) {
            playing_ = false;
            break;
        }
        cycleTime_ = 0.0f;
    }
}

void ParticleEffect::CaptureDrawnState(const Renderer&, std::uint64_t capture) {
    for (Particle& p : particles_) {
        // The old `drawnAt` must be read before the next line replaces it. A newborn, or a
        // particle whose last capture was not the directly preceding one, starts from its present
        // position and so does not slide in from a stale place.
        p.drawnFrom = p.capturedIn != 0 && p.capturedIn + 1 == capture ? p.drawnAt : p.position;
        p.drawnAt = p.position;
        p.capturedIn = capture;
    }
}

glm::vec2 ParticleEffect::DrawnPosition(const Particle& particle, const Renderer& renderer) const {
    const float alpha = renderer.DrawAlpha();
    // A particle without a record from the latest capture has nothing to blend from. Otherwise,
    // moving from x = 2 to x = 4 at alpha 0.25 draws it at 2.5.
    if (particle.capturedIn != renderer.CaptureCount() || alpha >= 1.0f) return particle.position;
    return particle.drawnFrom + (particle.position - particle.drawnFrom) * alpha;
}

void ParticleEffect::Draw(Renderer& renderer, SDL_Renderer* target) {
    if (particles_.empty()) return;
    const float ppu = renderer.PixelsPerUnit();
    // Keeps the division below defined when `lifetime` is 0 or negative.
    const float life = lifetime > 0.0f ? lifetime : 1.0f;
    // Null when any link to the picture is missing; the particles are then drawn as filled
    // squares.
    const Image* image = sprite.sprite && sprite.sprite->atlas ? sprite.sprite->atlas->GetImage() : nullptr;
    SDL_Rect src{};
    if (image) src = {sprite.sprite->x, sprite.sprite->y, sprite.sprite->w, sprite.sprite->h};
    for (const Particle& p : particles_) {
        // Share of life used up, driving both colour and size; clamped because `lifetime` may be
        // shortened while particles fly.
        const float k = std::clamp(p.age / life, 0.0f, 1.0f);
        const Color c{startColor.r + (endColor.r - startColor.r) * k, startColor.g + (endColor.g - startColor.g) * k,
                      startColor.b + (endColor.b - startColor.b) * k, startColor.a + (endColor.a - startColor.a) * k};
        const float size = (startSize + (endSize - startSize) * k) * ppu;
        if (size <= 0.0f || c.a <= 0.0f) continue;
        const glm::vec2 at = renderer.WorldToView(DrawnPosition(p, renderer));
        const SDL_FRect dst{at.x - size * 0.5f, at.y - size * 0.5f, size, size};
        // `dst` is in view pixels and centred on the particle, so one is skipped only when its
        // whole square is outside the view.
        if (dst.x > Renderer::kViewWidth || dst.y > Renderer::kViewHeight || dst.x + size < 0.0f || dst.y + size < 0.0f)
            continue;
        if (image) {
            renderer.CopyImage(target, *image, src, dst, c);
        } else {
            renderer.FillRect(target, dst, c);
        }
    }
}

}  // namespace engine
