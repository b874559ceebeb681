#pragma once

#include <optional>

#include <glm/glm.hpp>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"
#include "game/hazards/FollwType.h"
#include "game/hazards/PathPointEnumerator.h"

namespace game {

class PathDefination;

/// Travels a path back and forth (moving platforms, moving saws), optionally
/// spinning; the spin follows the path's direction, so a saw turns the other way on
/// its way back. The follower moves its own transform; a kinematic body on it
/// follows at the next physics step.
class FollowPath : public engine::Behaviour {
public:
    /// Rotation per frame (not per second) about the local x, y and z axes, degrees,
    /// times `direction`.
    glm::vec3 rotateVal{0.0f, 0.0f, 0.0f};
    /// Copy of the path's direction, refreshed every frame.
    int direction = 0;
    FollwType type = FollwType::MoveTowards;
    engine::Ref<PathDefination> path;
    /// Units per second for MoveTowards; blend rate per second for Lerp.
    float speed = 1.0f;
    /// Distance below which the current point counts as reached, units.
    float maxdistanceToGoal = 0.1f;
    /// The path's enumerator, made on the first frame; its current point is the goal.
    std::optional<PathPointEnumerator> _currentPoint;

    static void Describe(engine::TypeBuilder& t);

    void OnFirstFrame() override;
    void OnFrame() override;

private:
    void Spin();
};

}  // namespace game
