/*
 * Opens and closes the panel that failed purchases lead to, and gives 100 coins per press. Each
 * new behaviour registers itself as the world's instance, which is how the shop buttons find it.
 * The panel object is switched on and off separately.
 */
#include "game/shop/NotEnoughCoinsAds.h"

#include "engine/core/Scene.h"
#include "game/persistence/GlobalDbValue.h"

namespace game {

const engine::Ref<NotEnoughCoinsAds>& NotEnoughCoinsAds::instance(engine::Services& world) { return world.instances.Of<NotEnoughCoinsAds>(); }

void NotEnoughCoinsAds::Describe(engine::TypeBuilder& t) {
    t.Field("panel", &NotEnoughCoinsAds::panel);
    t.Field("soundManager", &NotEnoughCoinsAds::soundManager);
    t.Operation("ShowUp", &NotEnoughCoinsAds::ShowUp);
    t.Operation("Close", &NotEnoughCoinsAds::Close);
    t.Operation("AddCoin", &NotEnoughCoinsAds::AddCoin);
}

void NotEnoughCoinsAds::OnCreated() {
    // Registered at creation, ahead of the first frame, and replacing any earlier panel as the one
    // that purchases open.
    Svc().instances.Of<NotEnoughCoinsAds>().Reset(this);
    soundManager.Reset(GetScene().FindBehaviour<SoundManager>());
}

// The panel starts closed even if the scene data has it active.
void NotEnoughCoinsAds::OnFirstFrame() { Close(); }

void NotEnoughCoinsAds::ShowUp() {
    if (engine::GameObject* p = panel.Get()) p->SetActive(true);
}

void NotEnoughCoinsAds::Close() {
    if (engine::GameObject* p = panel.Get()) p->SetActive(false);
}

void NotEnoughCoinsAds::AddCoin() {
    engine::SettingsStore& store = *Svc().store;
    GlobalDbValue::SetGlobal_Coin(store, GlobalDbValue::Global_Coin(store) + 100);
    if (SoundManager* sound = soundManager.Get()) SoundManager::PlaySfx(Svc(), sound->soundClick);
}

}  // namespace game
