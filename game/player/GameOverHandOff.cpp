/*
 * Finds the newest usable menu manager by type name and calls its game-over operation through the
 * registry, logging a warning if none is found.
 */
#include "game/player/GameOverHandOff.h"

#include "engine/core/Behaviour.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/TypeRegistry.h"

namespace game {

void GameOverHandOff::Show(engine::Behaviour& caller) {
    const std::vector<engine::Behaviour*>& all = caller.GetScene().AllBehaviours();
    // The newest manager is the current level's (it takes over as instance when created).
    for (auto it = all.rbegin(); it != all.rend(); ++it) {
        engine::Behaviour* b = *it;
        // Managers awaiting destruction are passed over, and one without the operation doesn't end
        // the search, so an older manager can still answer.
        if (!b || b->DestroyPending() || !b->Type() || b->Type()->name != "MenuManager") continue;
        if (const engine::OperationInfo* op = b->Type()->FindOperation("GameOverPanel")) {
            op->Call(*b, nullptr);
            return;
        }
    }
    if (engine::Log* log = caller.Svc().log)
        log->Warning("no MenuManager in the scene to show the game-over panel");
}

}  // namespace game
