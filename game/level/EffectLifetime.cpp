#include "game/level/EffectLifetime.h"

#include "engine/core/GameObject.h"
#include "engine/render/ParticleEffect.h"

namespace game {

namespace {
// Life of an effect without a particle effect to time it, scaled s.
constexpr double kFallbackLife = 1.0;
}  // namespace

double EffectLifetime(const engine::GameObject& effect) {
    if (const auto* particles = effect.GetInChildren<engine::ParticleEffect>(true)) return particles->Duration();
    return kFallbackLife;
}

}  // namespace game
