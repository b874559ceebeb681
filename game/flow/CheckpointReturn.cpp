#include "game/flow/CheckpointReturn.h"

#include <algorithm>

#include "engine/core/Scene.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/FollowCamera.h"
#include "engine/scene/SceneManager.h"
#include "game/player/CheckPointer.h"
#include "game/player/PlayerMovement.h"

namespace game {

namespace {

std::string PathOf(const engine::GameObject& object) {
    std::string path = object.Name();
    for (const engine::GameObject* up = object.ParentObject(); up; up = up->ParentObject())
        path = up->Name() + "/" + path;
    return path;
}

}  // namespace

void CheckpointReturn::Describe(engine::TypeBuilder& t) { (void)t; }

void CheckpointReturn::Carry(engine::Scene& scene, const std::string& levelName) {
    const PlayerMovement* player = scene.FindBehaviour<PlayerMovement>(true);
    if (!player) return;
    engine::GameObject& carrier = scene.CreateObject("CheckpointReturn");
    scene.MarkPersistent(carrier);
    auto& carried = carrier.AddBehaviour<CheckpointReturn>();
    carried.level = levelName;
    carried.respawnPoint = player->checkpointPos;
    // A taken checkpoint is gone from the level; the ones still there wait for the player.
    for (const CheckPointer* checkpoint : scene.FindBehaviours<CheckPointer>(true))
        carried.untaken.push_back(PathOf(checkpoint->Object()));
}

void CheckpointReturn::OnEnabled() {
    if (engine::SceneManager* scenes = Svc().scenes)
        sceneLoaded_ = scenes->Subscribe([this](const std::string& name) { SceneLoaded(name); });
}

void CheckpointReturn::OnDisabled() { sceneLoaded_.Reset(); }

void CheckpointReturn::SceneLoaded(const std::string& sceneName) {
    sceneLoaded_.Reset();
    if (sceneName != level) {
        GetScene().Destroy(Object());
        return;
    }
    arrived_ = true;
    // Hidden at once, so a taken checkpoint never has a frame to reset the respawn point.
    for (CheckPointer* checkpoint : GetScene().FindBehaviours<CheckPointer>(true)) {
        engine::GameObject& object = checkpoint->Object();
        if (std::find(untaken.begin(), untaken.end(), PathOf(object)) != untaken.end()) continue;
        object.SetActive(false);
        GetScene().Destroy(object);
    }
}

void CheckpointReturn::OnFrame() {
    // The reloaded level's first frame: this object is older than all of the level's,
    // so it runs after their first-frame set-up (the player at the start, the respawn
    // point at the origin) and before anything of theirs moves.
    if (!arrived_) return;
    PlacePlayer();
    GetScene().Destroy(Object());
}

void CheckpointReturn::PlacePlayer() {
    PlayerMovement* player = GetScene().FindBehaviour<PlayerMovement>();
    if (!player) return;
    player->checkpointPos = respawnPoint;
    player->m_Position = respawnPoint;
    player->GetTransform().SetPosition({respawnPoint.x, respawnPoint.y, 0.0f});
    if (engine::RigidBody* body = player->rb.Get()) body->SetPosition(respawnPoint);
    player->SetZeroVelocity();
    for (engine::FollowCamera* camera : GetScene().FindBehaviours<engine::FollowCamera>()) camera->Snap();
}

}  // namespace game
