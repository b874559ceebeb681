#include "game/hazards/VanishInBurst.h"

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace game {

namespace {
// How far above the object's origin the burst appears, units.
constexpr float kBurstHeight = 0.5f;
}  // namespace

engine::Sequence VanishInBurst(engine::Behaviour& self, float delay, const engine::Prefab& burst, double burstLife) {
    co_await engine::WaitSeconds{delay};
    const glm::vec3 at = self.GetTransform().Position();
    if (burst)
        if (engine::GameObject* shown = self.GetScene().Instantiate(burst, {at.x, at.y + kBurstHeight, 0.0f}))
            self.GetScene().Destroy(*shown, burstLife);
    // Switching off stops every other copy of this sequence: one burst, one exit.
    self.Object().SetActive(false);
}

}  // namespace game
