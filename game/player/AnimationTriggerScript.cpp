/*
 * Forwards animation events, registered as operations by name, to the PlayerMovement looked up
 * once at creation. Each handler fetches the player from its reference again and only logs when
 * there is none. AttackTrigger goes further: it combines the player's marker and radius into a
 * circle and passes that to AttackHitTest.
 */
#include "game/player/AnimationTriggerScript.h"

#include "engine/core/Log.h"
#include "game/player/AttackHitTest.h"
#include "game/player/PlayerMovement.h"

namespace game {

namespace {
constexpr const char* kNoPlayer = "player not found in aniamator";
}

void AnimationTriggerScript::Describe(engine::TypeBuilder& t) {
    t.Operation("AnimationTrigger", &AnimationTriggerScript::AnimationTrigger);
    t.Operation("AttackTrigger", &AnimationTriggerScript::AttackTrigger);
    t.Operation("Dust", &AnimationTriggerScript::Dust);
}

void AnimationTriggerScript::OnCreated() { player.Reset(Object().GetInParent<PlayerMovement>()); }

void AnimationTriggerScript::AnimationTrigger() {
    if (PlayerMovement* p = player.Get()) {
        p->AnimationTrigger();
        return;
    }
    if (Svc().log) Svc().log->Info(kNoPlayer);
}

void AnimationTriggerScript::Dust() {
    PlayerMovement* p = player.Get();
    if (!p) {
        if (Svc().log) Svc().log->Info(kNoPlayer);
        return;
    }
    // Comparing addresses tells whether both behaviours sit on one object; only a player found on
    // an ancestor gets the call.
    if (&p->Object() != &Object()) p->Dust();
}

void AnimationTriggerScript::AttackTrigger() {
    PlayerMovement* p = player.Get();
    if (!p) {
        if (Svc().log) Svc().log->Info(kNoPlayer);
        return;
    }
    engine::GameObject* marker = p->attackposition.Get();
    if (!marker) {
        if (Svc().log) Svc().log->Warning("AttackTrigger: the player has no attackposition marker");
        return;
    }
    if (!Svc().physics) return;
    // The blow is tested in the plane, so the marker's depth is dropped.
    const glm::vec3 centre = marker->GetTransform().Position();
    AttackHitTest::Strike(*Svc().physics, {centre.x, centre.y}, p->circleradius);
}

}  // namespace game
