/*
 * Plays the game's music and sound effects through two audio channels that each manager adds to
 * its own object. Static calls look up the world's registered manager, pick its music or effects
 * channel and end in the three-argument PlaySound, where the two kinds part ways. The volume
 * getters and setters go straight to those channels, so a channel's volume is the only copy of the
 * setting. Without a registered manager, plays and volume changes do nothing and the getters
 * return 0.
 */
#include "game/sound/SoundManager.h"

namespace game {

const engine::Ref<SoundManager>& SoundManager::instance(engine::Services& world) { return world.instances.Of<SoundManager>(); }

namespace {
// The music channel's volume on every new manager (0..1).
constexpr float kMusicStartVolume = 0.5f;
}  // namespace

void SoundManager::Describe(engine::TypeBuilder& t) {
    t.Field("musicGame", &SoundManager::musicGame);
    t.Field("gamevolume", &SoundManager::gamevolume);
    t.Field("soundClick", &SoundManager::soundClick);
    t.Field("soundGameover", &SoundManager::soundGameover);
    t.Field("soundGameFinish", &SoundManager::soundGameFinish);
    t.Field("sounddamageEnemy", &SoundManager::sounddamageEnemy);
    t.Field("soundcoinCollect", &SoundManager::soundcoinCollect);
    t.Field("soundItemCollected", &SoundManager::soundItemCollected);
    // Volume controls (sliders) in scene data bind to these setters.
    t.Operation("MusicVolume", &SoundManager::BindMusicVolume);
    t.Operation("SounFxVolume", &SoundManager::BindSounFxVolume);
    t.Operation("SoundVolume", &SoundManager::BindSoundVolume);
}

void SoundManager::OnCreated() {
    // The newest manager takes over all static calls. A sound asked for before any manager has
    // registered is dropped.
    Svc().instances.Of<SoundManager>().Reset(this);
    auto& music = Object().AddBehaviour<engine::AudioChannel>();
    music.SetGroup(engine::AudioGroup::Music);
    music.SetLoop(true);
    music.SetVolume(kMusicStartVolume);
    // PlaySound compares against this reference to tell music from effects, so it must point at
    // the looping channel.
    musicSource.Reset(&music);
    auto& effects = Object().AddBehaviour<engine::AudioChannel>();
    effects.SetGroup(engine::AudioGroup::Effects);
    soundFx.Reset(&effects);
}

// Waits for the first frame, by which time OnCreated has made the channels. The call goes through
// the registered manager, so with several in a world the newest one plays this clip.
void SoundManager::OnFirstFrame() { PlayMusic(Svc(), musicGame, gamevolume); }

void SoundManager::PlaySfx(engine::Services& world, const engine::AudioClip& clip) {
    if (SoundManager* m = instance(world).Get()) m->PlaySound(clip, m->soundFx.Get());
}

void SoundManager::PlaySfx(engine::Services& world, const engine::AudioClip& clip, float volume) {
    if (SoundManager* m = instance(world).Get()) m->PlaySound(clip, m->soundFx.Get(), volume);
}

void SoundManager::PlayMusic(engine::Services& world, const engine::AudioClip& clip) {
    if (SoundManager* m = instance(world).Get()) m->PlaySound(clip, m->musicSource.Get());
}

void SoundManager::PlayMusic(engine::Services& world, const engine::AudioClip& clip, float volume) {
    if (SoundManager* m = instance(world).Get()) m->PlaySound(clip, m->musicSource.Get(), volume);
}

void SoundManager::PlaySound(const engine::AudioClip& clip, engine::AudioChannel* audioOut) {
    // Full volume as a factor: an effect then plays at the effects volume itself.
    PlaySound(clip, audioOut, 1.0f);
}

void SoundManager::PlaySound(const engine::AudioClip& clip, engine::AudioChannel* audioOut, float volume) {
    // An unset clip is a normal case and plays nothing. For music it also leaves the current track
    // as it is.
    if (clip.Empty() || !audioOut) return;
    if (audioOut == musicSource.Get()) {
        // Music sounds at the channel's own volume; the requested one is ignored.
        audioOut->SetClip(clip);
        audioOut->Play();
        return;
    }
    // The requested volume scales the effects volume: 0.5 at an effects volume of 0.8 passes 0.4.
    // One-shots do not replace the channel's clip, so effects can overlap.
    audioOut->PlayOneShot(clip, SoundVolume(Svc()) * volume);
}

float SoundManager::MusicVolume(engine::Services& world) {
    SoundManager* m = instance(world).Get();
    engine::AudioChannel* c = m ? m->musicSource.Get() : nullptr;
    // A result of 0 can mean silence or that there is no manager or channel.
    return c ? c->Volume() : 0.0f;
}

void SoundManager::SetMusicVolume(engine::Services& world, float volume) {
    SoundManager* m = instance(world).Get();
    // Acts on the present manager only: a new one starts again at kMusicStartVolume.
    if (engine::AudioChannel* c = m ? m->musicSource.Get() : nullptr) c->SetVolume(volume);
}

float SoundManager::SounFxVolume(engine::Services& world) {
    SoundManager* m = instance(world).Get();
    engine::AudioChannel* c = m ? m->soundFx.Get() : nullptr;
    return c ? c->Volume() : 0.0f;
}

void SoundManager::SetSounFxVolume(engine::Services& world, float volume) {
    SoundManager* m = instance(world).Get();
    if (engine::AudioChannel* c = m ? m->soundFx.Get() : nullptr) c->SetVolume(volume);
}

// Another name for the effects volume, not a master level: music is unaffected by it and by its
// setter.
float SoundManager::SoundVolume(engine::Services& world) { return SounFxVolume(world); }

void SoundManager::SetSoundVolume(engine::Services& world, float volume) { SetSounFxVolume(world, volume); }

}  // namespace game
