#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"

namespace game {

/// The main menu's continue control: loads the saved game record and opens the build
/// scene of the record's level index, directly (no loading screen). The newest one
/// wins and survives scene loads; it marks the root of its object persistent, so it
/// belongs on a root object of its own.
class SceneChange : public engine::Behaviour {
public:
    /// The live one of `world`; the newest created wins.
    static const engine::Ref<SceneChange>& instance(engine::Services& world);

    /// Loads the record through the persistence manager, then the build scene at the
    /// record's level index; nothing is loaded without a manager or a record.
    void LoadGame();
    void LoadNextLevel() {}

    void OnFirstFrame() override;

    static void Describe(engine::TypeBuilder& t);
};

}  // namespace game
