#include "game/enemies/EnemyhealthBar.h"

#include <cmath>

#include "game/enemies/Enemy.h"

namespace game {

void EnemyhealthBar::Describe(engine::TypeBuilder& t) {
    t.Field("health", &EnemyhealthBar::health);
    t.Field("enemy", &EnemyhealthBar::enemy);
}

float EnemyhealthBar::FillOf(float health, float maxHealth) {
    // A zero or negative maximum would make the fill NaN or turn it inside out.
    if (!(maxHealth > 0.0f)) return 0.0f;
    const float share = health / maxHealth;
    return share > 0.0f ? share : 0.0f;
}

void EnemyhealthBar::OnFrame() {
    const Enemy* e = enemy.Get();
    engine::GameObject* fill = health.Get();
    if (!e || !fill) return;
    const glm::vec3 scale{FillOf(e->health, e->maxHealth), 1.0f, 0.0f};
    // Most frames nothing changed; an untouched transform keeps its version.
    if (fill->GetTransform().LocalScale() != scale) fill->GetTransform().SetLocalScale(scale);
}

void EnemyhealthBar::OnLateFrame() {
    engine::Transform& own = GetTransform();
    // Level within rounding: setting it exactly each frame would touch the transform
    // (and so everything cached on it) every frame for nothing.
    constexpr float kLevel = 1.0f - 1e-6f;
    if (std::abs(own.Rotation().w) < kLevel) own.SetRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
}

}  // namespace game
