#pragma once

namespace engine { class GameObject; }

namespace game {

/// How long a spawned effect (a hit spark, a dust puff, a coin burst) is kept before
/// it is destroyed, scaled s: one cycle of its particle effect; an effect without one
/// is left for a second, so effects cannot pile up.
double EffectLifetime(const engine::GameObject& effect);

}  // namespace game
