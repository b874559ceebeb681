/*
 * Wears an object down by a fixed amount per blow and starts the disappearances once health is
 * used up. Damage does the counting, the sound and the walk over the targets; the delays and
 * bursts run in sequences, each barrier on its own component and this object's through
 * VanishInBurst.
 */
#include "game/hazards/Destructible.h"

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "game/hazards/Targets.h"
#include "game/hazards/VanishInBurst.h"
#include "game/sound/SoundManager.h"

namespace game {

namespace {
// Health one blow takes.
constexpr float kBlowDamage = 20.0f;
// How long the burst of a broken object stays, scaled s.
constexpr double kBurstLife = 2.0;
}  // namespace

void Destructible::Describe(engine::TypeBuilder& t) {
    t.Field("health", &Destructible::health);
    t.Field("maxHealth", &Destructible::maxHealth);
    t.Field("deactivateTime", &Destructible::deactivateTime);
    t.Field("DestroyParticle", &Destructible::DestroyParticle);
    t.Field("sound", &Destructible::sound);
    t.Field("targets", &Destructible::targets);
    t.Operation("Damage", &Destructible::Damage);
}

// Overrides any health loaded from the level data, so maxHealth alone sets the number of blows:
// 100 lasts five.
void Destructible::OnFirstFrame() { health = maxHealth; }

void Destructible::Damage() {
    health -= kBlowDamage;
    SoundManager::PlaySfx(Svc(), sound);
    for (const engine::Ref<engine::GameObject>& entry : targets) {
        engine::GameObject* target = entry.Get();
        // Exactly zero counts as broken: from 100, the fifth blow leaves 0 and gets past this
        // test.
        if (!target || health > 0.0f) continue;
        if (Targets* barrier = target->Get<Targets>()) {
            // A barrier already switched off cannot start its own disappearance.
            if (barrier->IsLive()) barrier->StartSequence(barrier->Deactiveteself(), "Deactiveteself");
        } else if (Svc().log) {
            Svc().log->Error("Destructible \"" + Object().Name() + "\": target \"" + target->Name() +
                             "\" has no Targets");
        }
        // Inside the loop, so one present target is needed, though even one lacking Targets is
        // enough.
        if (IsLive()) StartSequence(Deactiveteself(), "Deactiveteself");
    }
}

engine::Sequence Destructible::Deactiveteself() {
    return VanishInBurst(*this, deactivateTime, DestroyParticle, kBurstLife);
}

}  // namespace game
