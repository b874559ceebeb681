/*
 * Sells one life per press for coins, reading and writing both totals in the settings store. With
 * too few coins nothing is taken and the not-enough-coins panel opens instead, if the world has
 * one.
 */
#include "game/shop/BuyLives.h"

#include "engine/core/Scene.h"
#include "game/persistence/GlobalDbValue.h"
#include "game/shop/NotEnoughCoinsAds.h"

namespace game {

void BuyLives::Describe(engine::TypeBuilder& t) {
    t.Field("price", &BuyLives::price);
    t.Field("soundManager", &BuyLives::soundManager);
    t.Operation("AddLives", &BuyLives::AddLives);
}

// Replaces whatever the scene data put in soundManager with the manager found in the scene.
void BuyLives::OnFirstFrame() { soundManager.Reset(GetScene().FindBehaviour<SoundManager>()); }

void BuyLives::AddLives() {
    engine::SettingsStore& store = *Svc().store;
    const int coins = GlobalDbValue::Global_Coin(store);
    // Having exactly the price is enough, and leaves 0 coins.
    if (coins < price) {
        if (NotEnoughCoinsAds* panel = NotEnoughCoinsAds::instance(Svc()).Get()) panel->ShowUp();
    } else {
        GlobalDbValue::SetGlobal_Coin(store, coins - price);
        GlobalDbValue::SetGlobal_Lives(store, GlobalDbValue::Global_Lives(store) + 1);
    }
    // The press is heard whether or not the purchase went through.
    if (SoundManager* sound = soundManager.Get()) SoundManager::PlaySfx(Svc(), sound->soundClick);
}

}  // namespace game
