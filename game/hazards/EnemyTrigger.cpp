#include "game/hazards/EnemyTrigger.h"

#include "engine/physics/Collider.h"
#include "game/player/PlayerMovement.h"

namespace game {

namespace {
// How long the enemies stay on at the start, scaled s.
constexpr float kWakeWindow = 0.1f;
}  // namespace

void EnemyTrigger::Describe(engine::TypeBuilder& t) { t.Field("Enimies", &EnemyTrigger::Enimies); }

void EnemyTrigger::OnFirstFrame() { StartSequence(DisbleEnemies(kWakeWindow), "DisbleEnemies"); }

engine::Sequence EnemyTrigger::DisbleEnemies(float delay) {
    co_await engine::WaitSeconds{delay};
    SetEnemiesActive(false);
}

void EnemyTrigger::OnTriggerEntered(engine::Collider& other) {
    if (other.Object().Get<PlayerMovement>()) SetEnemiesActive(true);
}

void EnemyTrigger::SetEnemiesActive(bool active) {
    // Copy the references: waking or sleeping an enemy runs its hooks, which may
    // change the level's objects.
    const std::vector<engine::Ref<engine::GameObject>> enemies = Enimies;
    for (const auto& ref : enemies)
        if (engine::GameObject* enemy = ref.Get()) enemy->SetActive(active);
}

}  // namespace game
