/*
 * Spends the apple on contact with a player below 100 health: sound, heal, optional effect, then
 * its object goes inactive. Other contacts leave the apple in place.
 */
#include "game/level/AppleHeal.h"

#include "engine/core/Scene.h"
#include "engine/physics/Collider.h"
#include "game/player/PlayerMovement.h"
#include "game/sound/SoundManager.h"

namespace game {

namespace {
// Health at or above which an apple is left alone.
constexpr float kFullHealth = 100.0f;
}  // namespace

void AppleHeal::Describe(engine::TypeBuilder& t) {
    t.Field("healtToAdd", &AppleHeal::healtToAdd);
    t.Field("Effect", &AppleHeal::Effect);
    t.Field("sound", &AppleHeal::sound);
    t.Field("soundVolumn", &AppleHeal::soundVolumn);
}

void AppleHeal::OnTriggerEntered(engine::Collider& other) {
    PlayerMovement* player = other.Object().Get<PlayerMovement>();
    if (!player) return;
    if (player->health >= kFullHealth) {
        player->health = kFullHealth;
        return;
    }
    SoundManager::PlaySfx(Svc(), sound, soundVolumn);
    // The sum is not capped here: 90 health and the default 25 give 115 for the moment.
    player->health += healtToAdd;
    if (Effect) GetScene().Instantiate(Effect, GetTransform().Position());
    Object().SetActive(false);
}

}  // namespace game
