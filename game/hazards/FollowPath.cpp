/*
 * Moves an object towards the current point of a path and steps to the next point once it is close
 * enough. The first frame creates the enumerator and places the object on the starting point. Each
 * later step spins, copies the path's direction, moves, then tests the distance left, so a newly
 * chosen point is approached from the following frame.
 */
#include "game/hazards/FollowPath.h"

#include <algorithm>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "game/hazards/PathDefination.h"

namespace game {

void FollowPath::Describe(engine::TypeBuilder& t) {
    t.Field("rotateVal", &FollowPath::rotateVal);
    t.Field("direction", &FollowPath::direction);
    t.Field("type", &FollowPath::type);
    t.Field("path", &FollowPath::path);
    t.Field("speed", &FollowPath::speed);
    t.Field("maxdistanceToGoal", &FollowPath::maxdistanceToGoal);
}

void FollowPath::OnFirstFrame() {
    PathDefination* p = path.Get();
    if (!p) {
        if (Svc().log) Svc().log->Info("cant be null");
        return;
    }
    // A new enumerator has no current point until MoveNext is called. Without a path it stays
    // unset, and OnFrame stops before moving.
    _currentPoint.emplace(p->GetPoints());
    _currentPoint->MoveNext();
    if (engine::GameObject* point = _currentPoint->Current())
        GetTransform().Teleport(point->GetTransform().Position());
}

void FollowPath::OnFrame() {
    // Last frame's direction: nothing spins on the first frame.
    Spin();
    if (const PathDefination* p = path.Get()) direction = p->direction;
    if (!_currentPoint) return;
    engine::GameObject* point = _currentPoint->Current();
    if (!point) return;

    const glm::vec3 goal = point->GetTransform().Position();
    const glm::vec3 from = GetTransform().Position();
    const float dt = Svc().time ? Svc().time->DeltaTime() : 0.0f;
    glm::vec3 to = from;
    switch (type) {
        case FollwType::Lerp:
            // At speed 5 and a 0.02 s frame this covers a tenth of the gap; the clamp keeps a long
            // frame from overshooting.
            to = from + (goal - from) * std::clamp(dt * speed, 0.0f, 1.0f);
            break;
        case FollwType::MoveTowards: {
            const glm::vec3 gap = goal - from;
            const float distance = glm::length(gap);
            const float step = dt * speed;
            // A gap no longer than the step ends exactly on the goal, which prevents overshooting.
            to = (distance <= step || distance == 0.0f) ? goal : from + gap / distance * step;
            break;
        }
    }
    if (to != from) GetTransform().SetPosition(to);

    const glm::vec3 left = goal - to;
    // Squared lengths avoid a square root: a limit of 0.1 compares against 0.01.
    if (glm::dot(left, left) < maxdistanceToGoal * maxdistanceToGoal) _currentPoint->MoveNext();
}

void FollowPath::Spin() {
    const glm::vec3 degrees = rotateVal * static_cast<float>(direction);
    if (degrees == glm::vec3(0.0f)) return;
    // About the object's own axes, z first, then x, then y.
    const glm::quat turn = glm::angleAxis(glm::radians(degrees.y), glm::vec3(0, 1, 0)) *
                           glm::angleAxis(glm::radians(degrees.x), glm::vec3(1, 0, 0)) *
                           glm::angleAxis(glm::radians(degrees.z), glm::vec3(0, 0, 1));
    // Multiplying on the right turns about local axes; normalizing stops rounding errors from
    // building up over many frames.
    GetTransform().SetLocalRotation(glm::normalize(GetTransform().LocalRotation() * turn));
}

}  // namespace game
