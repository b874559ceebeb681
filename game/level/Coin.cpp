/*
 * Turns a contact into a lasting collected mark in the settings store. The first frame shows or
 * hides the picture by that mark, and a later contact checks the same mark before CollectedCoin
 * sets it, plays the effects, starts the hiding sequence and raises the event that launches the
 * flying images.
 */
#include "game/level/Coin.h"

#include "engine/anim/Animator.h"
#include "engine/core/Guid.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/store/SettingsStore.h"
#include "game/level/EffectLifetime.h"
#include "game/persistence/GameEventsManager.h"
#include "game/sound/SoundManager.h"

namespace game {

namespace {
// How long the emptied picture's object stays before it is hidden, scaled s.
constexpr double kHideDelay = 0.3;
}  // namespace

void Coin::Describe(engine::TypeBuilder& t) {
    t.Field("id", &Coin::id);
    t.Field("visual", &Coin::visual);
    t.Field("coinParticle", &Coin::coinParticle);
}

void Coin::GenerateGuid() {
    if (engine::Random* random = Svc().random) id = engine::NewGuid(*random);
}

void Coin::OnFirstFrame() {
    soundManager.Reset(GetScene().FindBehaviour<SoundManager>());
    engine::SettingsStore* store = Svc().store;
    if (!store) return;
    engine::SpriteRenderer* picture = visual.Get();
    if (store->GetInt(id, 0) == 1) {
        if (picture) picture->Object().SetActive(false);
        return;
    }
    if (picture) picture->Object().SetActive(true);
    store->SetInt(id, 0);
}

void Coin::OnTriggerEntered(engine::Collider&) {
    engine::SettingsStore* store = Svc().store;
    // CollectedCoin writes 1 before the hiding delay starts, so a second contact within those 0.3
    // s reads 1 and collects nothing. Without a store no contact collects the coin.
    if (store && store->GetInt(id, 0) == 0) CollectedCoin();
}

void Coin::CollectedCoin() {
    if (SoundManager* sounds = soundManager.Get()) SoundManager::PlaySfx(Svc(), sounds->soundcoinCollect);
    if (engine::SettingsStore* store = Svc().store) store->SetInt(id, 1);
    if (coinParticle) {
        if (engine::GameObject* burst = GetScene().Instantiate(coinParticle, GetTransform().Position()))
            GetScene().Destroy(*burst, EffectLifetime(*burst));
    }
    StartSequence(DestroyCoin(), "DestroyCoin");
    // CoinCollectedText reads the position from this transform as the start of its flights.
    if (GameEventsManager* events = GameEventsManager::instance(Svc()).Get())
        events->CoinCollected(GetTransform());
    else if (Svc().log)
        Svc().log->Warning("GameEventsManager nahi mil rha hai ");
}

engine::Sequence Coin::DestroyCoin() {
    if (engine::SpriteRenderer* picture = visual.Get()) {
        picture->SetSprite(nullptr);
        // A spinning coin's animator would paint the next frame back in.
        if (auto* spin = picture->Object().Get<engine::Animator>()) spin->SetEnabled(false);
    }
    co_await engine::WaitSeconds{kHideDelay};
    // The reference is asked again after the wait, since the picture may have gone in the
    // meantime.
    if (engine::SpriteRenderer* picture = visual.Get()) picture->Object().SetActive(false);
}

}  // namespace game
