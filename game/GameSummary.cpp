/*
 * Builds a JSON snapshot of a running world in one pass: active scene and frame count, then the
 * player found by type in the scene, then stored progress, the progress notice and the log counts.
 * It only reads, and parts that may be absent become null or are left out, so it also works in a
 * scene with no player, such as a menu.
 */
#include "game/GameSummary.h"

#include "engine/app/World.h"
#include "engine/scene/SceneManager.h"
#include "engine/store/SettingsStore.h"
#include "game/persistence/GlobalDbValue.h"
#include "game/player/PlayerMovement.h"
#include "game/player/states/PlayerStateManager.h"
#include "game/player/states/PlayerStates.h"
#include "game/settings/ProgressBanner.h"

namespace game {

nlohmann::ordered_json DescribeRun(engine::World& world) {
    nlohmann::ordered_json s;
    // ordered_json keeps insertion order, so the order of these assignments is the key order of
    // the output.
    s["scene"] = world.Scenes().ActiveSceneName();
    s["frames"] = world.GetTime().FrameCount();
    if (PlayerMovement* player = world.GetScene().FindBehaviour<PlayerMovement>()) {
        glm::vec3 p = player->GetTransform().Position();
        s["player"] = {{"x", p.x}, {"y", p.y}, {"health", player->health}};
        // The "state" key is left out, not set to null, until a state is current.
        if (player->playerStateManager && player->playerStateManager->CurrentState())
            s["player"]["state"] = player->playerStateManager->CurrentState()->anim;
    } else {
        s["player"] = nullptr;
    }
    // Read with the defaults but without storing them: a summary changes nothing.
    engine::SettingsStore& store = world.Store();
    s["lives"] = store.GetInt(GlobalDbValue::global_lives, 3);
    s["coins"] = store.GetInt(GlobalDbValue::global_coin, 300);
    s["levelIndex"] = store.GetInt(GlobalDbValue::global_currentlevelIndex, 0);
    // The notice the player sees when progress is not being kept, as the UI shows it.
    const ProgressBanner* banner = world.GetScene().FindBehaviour<ProgressBanner>();
    const std::string notice = banner ? banner->Shown() : std::string();
    // A default-constructed JSON value is null, so an empty notice is written as null, not "".
    s["progressNotice"] = notice.empty() ? nlohmann::ordered_json() : nlohmann::ordered_json(notice);
    const engine::Log& log = world.GetLog();
    s["log"] = {{"info", log.Count(engine::LogLevel::Info)},
                {"warning", log.Count(engine::LogLevel::Warning)},
                {"error", log.Count(engine::LogLevel::Error)}};
    return s;
}

}  // namespace game
