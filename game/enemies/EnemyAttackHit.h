#pragma once

namespace game {

class Enemy;

/// The melee blow a ground enemy's attack clip delivers: every player collider
/// inside the enemy's attack circle takes a hit, a hit-stop and a knock-back.
class EnemyAttackHit {
public:
    /// Hits every collider with a PlayerMovement inside the circle of radius
    /// `enemy.circleradius` (units) around `enemy.attackposition`, on every layer
    /// but the one queries skip. The knock-back runs on the player itself, so it
    /// ends even if the enemy goes away first. Returns the number of hits.
    static int Perform(Enemy& enemy);
};

}  // namespace game
