#pragma once

#include <glm/glm.hpp>

#include "engine/core/Behaviour.h"
#include "engine/core/ObjectTemplate.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"

namespace game {

class PlayerMovement;
class SoundManager;

/// A checkpoint: when the player walks into its trigger area the respawn point
/// moves to where the player stands, a sound and an optional effect play, and the
/// checkpoint goes (it is taken once).
class CheckPointer : public engine::Behaviour {
public:
    /// The scene's player, found when created.
    engine::Ref<PlayerMovement> player;
    /// Effect spawned where the checkpoint stood; may be empty.
    engine::Prefab particlePrefab;
    /// The scene's sound manager, found when created.
    engine::Ref<SoundManager> soundManager;
    /// Declared by the checkpoint record; nothing uses it.
    glm::vec2 playerposition{0.0f, 0.0f};

    static void Describe(engine::TypeBuilder& t);

    void OnCreated() override;
    void OnFirstFrame() override;
    void OnTriggerEntered(engine::Collider& other) override;
};

}  // namespace game
