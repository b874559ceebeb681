/*
 * Open switches the solid collider off and starts CloseDoor, which shows the opening, waits and
 * hands over to Close. Both Open and Close reach the collider through col, which is empty until
 * the first frame has run.
 */
#include "game/level/Door.h"

#include "engine/anim/Animator.h"
#include "engine/physics/BoxCollider.h"
#include "game/sound/SoundManager.h"

namespace game {

void Door::Describe(engine::TypeBuilder& t) {
    t.Field("animator", &Door::animator);
    t.Field("sound", &Door::sound);
    t.Field("time", &Door::time);
    t.Operation("Open", &Door::Open);
    t.Operation("Close", &Door::Close);
}

void Door::OnFirstFrame() { col.Reset(Object().Get<engine::BoxCollider>()); }

void Door::Open() {
    if (engine::BoxCollider* c = col.Get()) c->SetEnabled(false);
    StartSequence(CloseDoor(), "CloseDoor");
}

engine::Sequence Door::CloseDoor() {
    Animate("open");
    SoundManager::PlaySfx(Svc(), sound);
    co_await engine::WaitSeconds{time};
    Close();
}

// Reached from CloseDoor after the wait, or directly as an operation of the level data.
void Door::Close() {
    if (engine::BoxCollider* c = col.Get()) c->SetEnabled(true);
    Animate("close");
    SoundManager::PlaySfx(Svc(), sound);
}

void Door::Animate(const char* trigger) {
    if (engine::Animator* a = animator.Get()) a->SetTrigger(trigger);
}

}  // namespace game
