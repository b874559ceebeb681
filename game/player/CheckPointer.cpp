#include "game/player/CheckPointer.h"

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/physics/Collider.h"
#include "game/player/PlayerMovement.h"
#include "game/sound/SoundManager.h"

namespace game {

namespace {
constexpr const char* kNoPlayer = "Checkpoint cant find player";
}

void CheckPointer::Describe(engine::TypeBuilder& t) {
    t.Field("particlePrefab", &CheckPointer::particlePrefab);
    t.Field("playerposition", &CheckPointer::playerposition);
}

void CheckPointer::OnCreated() {
    player.Reset(GetScene().FindBehaviour<PlayerMovement>());
    soundManager.Reset(GetScene().FindBehaviour<SoundManager>());
}

void CheckPointer::OnFirstFrame() {
    // Every checkpoint that wakes up puts the respawn point back at the level start.
    if (PlayerMovement* p = player.Get())
        p->checkpointPos = {0.0f, 0.0f};
    else if (Svc().log)
        Svc().log->Info(kNoPlayer);
}

void CheckPointer::OnTriggerEntered(engine::Collider& other) {
    if (!other.Object().CompareTag("Player")) return;
    PlayerMovement* p = player.Get();
    if (!p) {
        // Without a player the checkpoint cannot record anything; it stays to be taken later.
        if (Svc().log) Svc().log->Info(kNoPlayer);
        return;
    }
    const glm::vec3 at = other.Object().GetTransform().Position();
    p->checkpointPos = {at.x, at.y};
    if (SoundManager* sounds = soundManager.Get()) SoundManager::PlaySfx(Svc(), sounds->soundGameFinish);
    if (particlePrefab) GetScene().Instantiate(particlePrefab, GetTransform().Position());
    GetScene().Destroy(Object());
}

}  // namespace game
