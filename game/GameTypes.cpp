#include "game/GameTypes.h"

#include "engine/core/TypeRegistry.h"
#include "game/persistence/CharSkinSelect.h"
#include "game/persistence/DataPersistenceManager.h"
#include "game/persistence/DeathCountText.h"
#include "game/persistence/GameEventsManager.h"
#include "game/persistence/SceneChange.h"
#include "game/player/AnimationTriggerScript.h"
#include "game/player/CameraShake.h"
#include "game/player/CheckPointer.h"
#include "game/player/Deadzone.h"
#include "game/player/FolowCam.h"
#include "game/player/GhostFade.h"
#include "game/player/Healtbar.h"
#include "game/player/InputController.h"
#include "game/player/Player.h"
#include "game/player/PlayerControls.h"
#include "game/player/PlayerMovement.h"
#include "game/sound/SoundManager.h"

namespace game {

void RegisterGameTypes(engine::TypeRegistry& registry) {
    // persistence
    registry.Register<GameEventsManager>("GameEventsManager");
    registry.Register<DataPersistenceManager>("DataPersistenceManager");
    registry.Register<DeathCountText>("DeathCountText");
    registry.Register<CharSkinSelect>("CharSkinSelect");
    registry.Register<SceneChange>("SceneChange");
    // player
    registry.Register<InputController>("InputController");
    registry.Register<PlayerControls>("PlayerControls");
    registry.Register<CameraShake>("CameraShake");
    registry.Register<FolowCam>("FolowCam");
    registry.Register<AnimationTriggerScript>("AnimationTriggerScript");
    registry.Register<CheckPointer>("CheckPointer");
    registry.Register<Healtbar>("Healtbar");
    registry.Register<Deadzone>("Deadzone");
    registry.Register<PlayerMovement>("PlayerMovement");
    registry.Register<Player>("Player");
    registry.Register<GhostFade>("GhostFade");
    // sound
    registry.Register<SoundManager>("SoundManager");
}

}  // namespace game
