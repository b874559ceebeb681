/*
 * Adds 100 coins to the stored total on each press and plays the click sound. The coins are stored
 * first and do not depend on a sound manager being found.
 */
#include "game/shop/WtchAds.h"

#include "engine/core/Scene.h"
#include "game/persistence/GlobalDbValue.h"

namespace game {

void WtchAds::Describe(engine::TypeBuilder& t) {
    t.Field("soundManager", &WtchAds::soundManager);
    t.Operation("AddMoreCoin", &WtchAds::AddMoreCoin);
}

void WtchAds::OnFirstFrame() { soundManager.Reset(GetScene().FindBehaviour<SoundManager>()); }

void WtchAds::AddMoreCoin() {
    engine::SettingsStore& store = *Svc().store;
    GlobalDbValue::SetGlobal_Coin(store, GlobalDbValue::Global_Coin(store) + 100);
    if (SoundManager* sound = soundManager.Get()) SoundManager::PlaySfx(Svc(), sound->soundClick);
}

}  // namespace game
