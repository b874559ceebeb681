/*
 * Plays the effect's clip once at creation, and stays silent if no sound manager is registered by
 * then.
 */
#include "game/sound/EffectSound.h"

#include "game/sound/SoundManager.h"

namespace game {

void EffectSound::Describe(engine::TypeBuilder& t) {
    t.Field("clip", &EffectSound::clip).Field("volume", &EffectSound::volume);
}

void EffectSound::OnCreated() { SoundManager::PlaySfx(Svc(), clip, volume); }

}  // namespace game
