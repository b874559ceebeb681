/*
 * Opens and closes one panel object and adds free coins to the settings store. Other behaviours
 * reach it through `instance`, which is set on creation, and call ShowUp.
 */
#include "game/shop/NotEnoughCoinsAds.h"

#include "engine/core/Scene.h"
#include "game/persistence/GlobalDbValue.h"

namespace game {

engine::Ref<NotEnoughCoinsAds> NotEnoughCoinsAds::instance;

void NotEnoughCoinsAds::Describe(engine::TypeBuilder& t) {
    t.Field("panel", &NotEnoughCoinsAds::panel);
    t.Field("soundManager", &NotEnoughCoinsAds::soundManager);
    t.Operation("ShowUp", &NotEnoughCoinsAds::ShowUp);
    t.Operation("Close", &NotEnoughCoinsAds::Close);
    t.Operation("AddCoin", &NotEnoughCoinsAds::AddCoin);
}

void NotEnoughCoinsAds::OnCreated() {
    instance.Reset(this);
    soundManager.Reset(GetScene().FindBehaviour<SoundManager>());
}

// Hides a panel that the scene data left active; a ShowUp made before this first frame is undone
// by it.
void NotEnoughCoinsAds::OnFirstFrame() { Close(); }

void NotEnoughCoinsAds::ShowUp() {
    if (engine::GameObject* p = panel.Get()) p->SetActive(true);
}

void NotEnoughCoinsAds::Close() {
    if (engine::GameObject* p = panel.Get()) p->SetActive(false);
}

void NotEnoughCoinsAds::AddCoin() {
    engine::SettingsStore& store = *Svc().store;
    // The total is read again on each press, so presses add up: 30 coins become 130, then 230.
    GlobalDbValue::SetGlobal_Coin(store, GlobalDbValue::Global_Coin(store) + 100);
    if (SoundManager* sound = soundManager.Get()) SoundManager::PlaySfx(sound->soundClick);
}

}  // namespace game
