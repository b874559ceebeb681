/*
 * Handles one skin entry from lock to choice, with the unlock mark, the chosen skin and the coins
 * all held in the settings store. The first frame works out ownership into isUnlock, and later
 * presses go by that flag: an owned skin is chosen, a locked one goes to Unlock. The state label
 * is refreshed every frame, because choosing another entry changes what this one must say.
 */
#include "game/shop/CharacterSelect.h"

#include "engine/store/SettingsStore.h"
#include "game/persistence/GlobalDbValue.h"
#include "game/shop/NotEnoughCoinsAds.h"

namespace game {

void CharacterSelect::Describe(engine::TypeBuilder& t) {
    t.Field("characterID", &CharacterSelect::characterID);
    t.Field("price", &CharacterSelect::price);
    t.Field("defaultUnLock", &CharacterSelect::defaultUnLock);
    t.Field("isUnlock", &CharacterSelect::isUnlock);
    t.Field("unlockGo", &CharacterSelect::unlockGo);
    t.Field("priceText", &CharacterSelect::priceText);
    t.Field("stateText", &CharacterSelect::stateText);
    t.Operation("PickSkin", &CharacterSelect::PickSkin);
    t.Operation("Unlock", &CharacterSelect::Unlock);
}

std::string CharacterSelect::UnlockKey() const {
    // The id makes the key unique to the entry, so two entries with the same characterID share one
    // unlock.
    return std::string(GlobalDbValue::character) + std::to_string(characterID);
}

void CharacterSelect::OnFirstFrame() {
    // Only a stored 1 means owned; reading leaves the store as it was.
    const bool owned = defaultUnLock || Svc().store->GetInt(UnlockKey(), 0) == 1;
    // Overwrites any value isUnlock had from scene data.
    isUnlock = owned;
    if (engine::GameObject* overlay = unlockGo.Get()) overlay->SetActive(!owned);
    if (engine::UiText* label = priceText.Get()) label->SetText(std::to_string(price));
}

void CharacterSelect::OnFrame() {
    // Until the skin is owned, the state label keeps the text it came with.
    if (!isUnlock) return;
    if (engine::UiText* label = stateText.Get())
        label->SetText(GlobalDbValue::Global_Skin(*Svc().store) == characterID ? "Selected" : "Choose");
}

void CharacterSelect::PickSkin() {
    if (isUnlock) GlobalDbValue::SetGlobal_Skin(*Svc().store, characterID);
    else Unlock();
}

void CharacterSelect::Unlock() {
    engine::SettingsStore& store = *Svc().store;
    const int coins = GlobalDbValue::Global_Coin(store);
    // Leaves before anything is written, so a refused purchase changes neither the coins nor the
    // unlock mark.
    if (coins < price) {
        if (NotEnoughCoinsAds* panel = NotEnoughCoinsAds::instance(Svc()).Get()) panel->ShowUp();
        return;
    }
    GlobalDbValue::SetGlobal_Coin(store, coins - price);
    store.SetInt(UnlockKey(), 1);
    isUnlock = true;
    // The overlay is otherwise set only on the first frame, so the purchase has to hide it here.
    if (engine::GameObject* overlay = unlockGo.Get()) overlay->SetActive(false);
}

}  // namespace game
