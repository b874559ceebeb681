/*
 * Drives one backend voice from a scene object's lifecycle. OnCreated opens the voice, enabling
 * may start the clip, disabling stops it, and destruction gives the voice back. Playback calls
 * first check Ready, so they do nothing before the voice exists or after it is closed. Volume
 * changes reach the backend as a combined gain through ApplyVolume.
 */
#include "engine/audio/AudioChannel.h"

#include <algorithm>

#include "engine/audio/AudioSystem.h"

namespace engine {

void AudioChannel::Describe(TypeBuilder& t) {
    t.Field("clip", &AudioChannel::clip_)
        .Field("volume", &AudioChannel::volume_)
        .Field("loop", &AudioChannel::loop_)
        .Field("playOnAwake", &AudioChannel::playOnAwake_)
        .Field("group", &AudioChannel::group_)
        .Operation("Play", &AudioChannel::Play)
        .Operation("Stop", &AudioChannel::Stop)
        .Operation("Pause", &AudioChannel::Pause)
        .Operation("UnPause", &AudioChannel::UnPause)
        .Operation("SetVolume", &AudioChannel::SetVolume)
        .Operation("PlayOneShot", &AudioChannel::PlayOneShotClip);
}

AudioChannel::~AudioChannel() { CloseVoice(); }

void AudioChannel::OnCreated() {
    // Described fields are bound straight to the members, bypassing SetVolume, so the range is
    // enforced here.
    volume_ = std::clamp(volume_, 0.0f, 1.0f);
    audio_ = Svc().audio;
    if (!audio_) return;
    voice_ = audio_->OpenVoice(*this);
    audio_->Preload(clip_);
}

void AudioChannel::OnEnabled() {
    if (playOnAwake_ && clip_) Play();
}

void AudioChannel::OnDisabled() { Stop(); }

void AudioChannel::OnDestroyed() { CloseVoice(); }

// Runs from both OnDestroyed and the destructor; clearing the members makes the second call
// harmless.
void AudioChannel::CloseVoice() {
    if (Ready()) audio_->CloseVoice(*this, voice_);
    voice_ = 0;
    audio_ = nullptr;
}

// Volume 0.5 with a system gain of 0.8 gives 0.4.
float AudioChannel::GainNow() const { return audio_ ? volume_ * audio_->Gain(group_) : 0.0f; }

void AudioChannel::SetClip(const AudioClip& clip) {
    // Setting the same clip again must not interrupt it.
    if (clip == clip_) return;
    if (Ready() && audio_->Backend().IsPlaying(voice_)) Stop();
    clip_ = clip;
    if (audio_) audio_->Preload(clip_);
}

void AudioChannel::SetVolume(float volume) {
    volume_ = std::clamp(volume, 0.0f, 1.0f);
    ApplyVolume();
}

void AudioChannel::SetGroup(AudioGroup group) {
    group_ = group;
    ApplyVolume();
}

void AudioChannel::ApplyVolume() {
    if (Ready()) audio_->Backend().SetVolume(voice_, volume_, GainNow());
}

void AudioChannel::Play() {
    if (!Ready() || !IsLive() || !clip_) return;
    paused_ = false;
    audio_->Backend().Play(voice_, clip_, loop_, volume_, GainNow());
}

void AudioChannel::Stop() {
    paused_ = false;
    if (Ready()) audio_->Backend().Stop(voice_);
}

void AudioChannel::Pause() {
    // Only a sounding clip can be paused, so UnPause never resumes one that had already finished
    // or been stopped.
    if (!Ready() || !audio_->Backend().IsPlaying(voice_)) return;
    paused_ = true;
    audio_->Backend().Pause(voice_);
}

void AudioChannel::UnPause() {
    if (!Ready() || !paused_) return;
    paused_ = false;
    audio_->Backend().Resume(voice_);
}

bool AudioChannel::IsPlaying() const { return Ready() && audio_->Backend().IsPlaying(voice_); }

void AudioChannel::PlayOneShot(const AudioClip& clip, float volumeScale) {
    if (!Ready() || !IsLive() || !clip) return;
    // The raw volume and scale travel beside the final gain: at channel gain 0.4 and scale 0.5 the
    // shot is applied at 0.2.
    audio_->Backend().PlayOneShot(voice_, clip, volume_, volumeScale, GainNow() * volumeScale);
}

}  // namespace engine
