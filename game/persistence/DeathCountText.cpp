/*
 * Copies a death count between the saved record and a text label, and reacts to the player-death
 * event. The event handler is registered on the first frame and removed on destruction; it leaves
 * the count alone and, once the stored lives are used up, searches the scene for a panel to open.
 */
#include "game/persistence/DeathCountText.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "game/persistence/GameData.h"
#include "game/persistence/GameEventsManager.h"
#include "game/persistence/GlobalDbValue.h"

namespace game {

namespace {
const char* kNoHub = "GameEventsManager nahi mil rha hai ";
const char* kHandlerName = "OnPlayerDeath";
}  // namespace

void DeathCountText::LoadData(const GameData& data) { deathCount = data.deathCount; }

void DeathCountText::SaveData(GameData& data) { data.deathCount = deathCount; }

void DeathCountText::OnCreated() {
    deathCountText.Reset(Object().Get<engine::UiText>());
    if (!deathCountText) Svc().log->Warning("DeathCountText on " + Object().Name() + " has no text label");
}

void DeathCountText::OnFirstFrame() {
    if (GameEventsManager* hub = GameEventsManager::instance(Svc()).Get()) {
        hub->onPlayerDeath.Subscribe(this, kHandlerName, [this] { OnPlayerDeath(); });
    } else {
        Svc().log->Info(kNoHub);
    }
}

// The subscribed handler captures this object, so it is withdrawn here with the same owner and
// name it was registered under.
void DeathCountText::OnDestroyed() {
    if (GameEventsManager* hub = GameEventsManager::instance(Svc()).Get()) {
        hub->onPlayerDeath.Unsubscribe(this, kHandlerName);
    } else {
        Svc().log->Info(kNoHub);
    }
}

// The label is rewritten each frame, so a count changed by LoadData shows up without any
// notification.
void DeathCountText::OnFrame() {
    if (engine::UiText* label = deathCountText.Get()) label->SetText(std::to_string(deathCount));
}

void DeathCountText::OnPlayerDeath() {
    if (!Svc().store) return;
    // A stored value of 1 opens nothing; 0 or a negative value does.
    if (GlobalDbValue::Global_Lives(*Svc().store) <= 0) ShowNotEnoughCoins();
}

void DeathCountText::ShowNotEnoughCoins() {
    // The panel belongs to the shop; it is reached through its registered operation so
    // the persistence code needs nothing of the shop but its name.
    for (engine::Behaviour* b : GetScene().AllBehaviours()) {
        // Behaviours being destroyed are passed over, and the search ends at the first usable
        // match.
        if (!b || !b->IsLive() || b->DestroyPending() || !b->Type() || b->Type()->name != notEnoughCoinsType) continue;
        if (const engine::OperationInfo* show = b->Type()->FindOperation(showUpOperation)) show->Call(*b, nullptr);
        return;
    }
}

void DeathCountText::Describe(engine::TypeBuilder& t) {
    t.Field("deathCount", &DeathCountText::deathCount);
    t.Operation("OnPlayerDeath", &DeathCountText::OnPlayerDeath);
}

}  // namespace game
