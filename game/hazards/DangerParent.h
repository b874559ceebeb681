#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"

namespace game {

class FollowPath;

/// A blade hazard (a saw): the player who runs into its trigger area is hurt,
/// frozen for a hit-stop and knocked back along the saw's own facing, whichever
/// side the player came from. The knock-back runs on the player, so it ends even
/// if the saw goes away meanwhile.
class DangerParent : public engine::Behaviour {
public:
    /// The path follower that moves the saw; kept for the level data, unused here.
    engine::Ref<FollowPath> follow;
    /// Horizontal direction of the knock-back: +1 right, -1 left.
    float facingDir = 1.0f;

    static void Describe(engine::TypeBuilder& t);

    void OnTriggerEntered(engine::Collider& other) override;
};

}  // namespace game
