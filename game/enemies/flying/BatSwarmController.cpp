/*
 * Scatters copies of batPrefab around the controller and parents them to it; without a random
 * source it spawns nothing.
 */
#include "game/enemies/flying/BatSwarmController.h"

#include <climits>

#include "engine/core/Random.h"
#include "engine/core/Scene.h"

namespace game {

void BatSwarmController::Describe(engine::TypeBuilder& t) {
    t.Field("batPrefab", &BatSwarmController::batPrefab);
    // Only the upper end is really limited; zero and negative counts are accepted because the
    // spawn loop then does not run.
    t.Field("numberOfBats", &BatSwarmController::numberOfBats, engine::FieldRange<int>{INT_MIN, kMaxBats});
    t.Field("spawnArea", &BatSwarmController::spawnArea);
}

void BatSwarmController::OnFirstFrame() {
    engine::Random* random = Svc().random;
    if (!random) return;
    const glm::vec3 centre = GetTransform().Position();
    for (int i = 0; i < numberOfBats; ++i) {
        // Half the width to either side: a centre at x = 3 and a width of 10 give x from -2 to 8.
        const float rx = random->Range(-spawnArea.x / 2.0f, spawnArea.x / 2.0f);
        const float ry = random->Range(-spawnArea.y / 2.0f, spawnArea.y / 2.0f);
        GetScene().Instantiate(batPrefab, {centre.x + rx, centre.y + ry, 0.0f}, glm::quat(1.0f, 0.0f, 0.0f, 0.0f),
                               &GetTransform());
    }
}

}  // namespace game
