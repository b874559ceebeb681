/*
 * Passes static play and volume calls on to the two channels of the manager in `instance`.
 * Creation adds the channels and the first frame starts the music. The static play calls all end
 * in PlaySound, which tells music from effects by the channel it is given: music replaces the
 * channel's clip, while effects are layered as one-shots.
 */
#include "game/sound/SoundManager.h"

namespace game {

engine::Ref<SoundManager> SoundManager::instance;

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
    // Scene data finds the setter by this exact text, so the spelling must change in both places
    // or in neither.
    t.Operation("SounFxVolume", &SoundManager::BindSounFxVolume);
    t.Operation("SoundVolume", &SoundManager::BindSoundVolume);
}

void SoundManager::OnCreated() {
    instance.Reset(this);
    auto& music = Object().AddBehaviour<engine::AudioChannel>();
    music.SetGroup(engine::AudioGroup::Music);
    music.SetLoop(true);
    music.SetVolume(kMusicStartVolume);
    // PlaySound recognises music by this reference, so it has to name the looping channel.
    musicSource.Reset(&music);
    auto& effects = Object().AddBehaviour<engine::AudioChannel>();
    effects.SetGroup(engine::AudioGroup::Effects);
    soundFx.Reset(&effects);
}

// The clip is this manager's own, but the static call plays it on the channel of whichever manager
// `instance` names.
void SoundManager::OnFirstFrame() { PlayMusic(musicGame, gamevolume); }

void SoundManager::PlaySfx(const engine::AudioClip& clip) {
    if (SoundManager* m = instance.Get()) m->PlaySound(clip, m->soundFx.Get());
}

void SoundManager::PlaySfx(const engine::AudioClip& clip, float volume) {
    if (SoundManager* m = instance.Get()) m->PlaySound(clip, m->soundFx.Get(), volume);
}

void SoundManager::PlayMusic(const engine::AudioClip& clip) {
    if (SoundManager* m = instance.Get()) m->PlaySound(clip, m->musicSource.Get());
}

void SoundManager::PlayMusic(const engine::AudioClip& clip, float volume) {
    if (SoundManager* m = instance.Get()) m->PlaySound(clip, m->musicSource.Get(), volume);
}

void SoundManager::PlaySound(const engine::AudioClip& clip, engine::AudioChannel* audioOut) {
    PlaySound(clip, audioOut, 1.0f);
}

void SoundManager::PlaySound(const engine::AudioClip& clip, engine::AudioChannel* audioOut, float volume) {
    // An empty clip changes nothing, so asking for empty music does not stop the music that is
    // playing.
    if (clip.Empty() || !audioOut) return;
    if (audioOut == musicSource.Get()) {
        // Music sounds at the channel's own volume; the requested one is ignored.
        audioOut->SetClip(clip);
        audioOut->Play();
        return;
    }
    // The scale handed over is a product: an effects volume of 0.5 and a request of 0.8 give 0.4.
    audioOut->PlayOneShot(clip, SoundVolume() * volume);
}

float SoundManager::MusicVolume() {
    SoundManager* m = instance.Get();
    engine::AudioChannel* c = m ? m->musicSource.Get() : nullptr;
    // A missing manager and a missing channel both end as null here, so a 0 can also mean that
    // there is nothing to ask.
    return c ? c->Volume() : 0.0f;
}

void SoundManager::SetMusicVolume(float volume) {
    SoundManager* m = instance.Get();
    if (engine::AudioChannel* c = m ? m->musicSource.Get() : nullptr) c->SetVolume(volume);
}

float SoundManager::SounFxVolume() {
    SoundManager* m = instance.Get();
    engine::AudioChannel* c = m ? m->soundFx.Get() : nullptr;
    return c ? c->Volume() : 0.0f;
}

void SoundManager::SetSounFxVolume(float volume) {
    SoundManager* m = instance.Get();
    if (engine::AudioChannel* c = m ? m->soundFx.Get() : nullptr) c->SetVolume(volume);
}

float SoundManager::SoundVolume() { return SounFxVolume(); }

// Sets the same channel as SetSounFxVolume, so two sliders bound to the two names move one value
// and the last write counts.
void SoundManager::SetSoundVolume(float volume) { SetSounFxVolume(volume); }

}  // namespace game
