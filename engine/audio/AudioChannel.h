#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioGroup.h"
#include "engine/core/Behaviour.h"

namespace engine {

class AudioSystem;

/// A sound source on a scene object (the game's "audio channel"): one clip that
/// plays, loops, pauses and stops, plus one-shots that overlap it and each other.
///
/// Volume is 0..1 (clamped) and applies at once to what is playing, one-shots
/// included (a one-shot sounds at volume × its scale). The loop flag is read when
/// Play starts the clip. The channel plays only while live: disabling stops it, and
/// enabling plays its clip again when `playOnAwake` is set. In a world without
/// sound every call does nothing.
class AudioChannel : public Behaviour {
public:
    static void Describe(TypeBuilder& t);
    ~AudioChannel() override;

    const AudioClip& Clip() const { return clip_; }
    /// A different clip stops the one playing.
    void SetClip(const AudioClip& clip);
    float Volume() const { return volume_; }
    void SetVolume(float volume);
    bool Loop() const { return loop_; }
    void SetLoop(bool loop) { loop_ = loop; }
    bool PlayOnAwake() const { return playOnAwake_; }
    void SetPlayOnAwake(bool on) { playOnAwake_ = on; }
    AudioGroup Group() const { return group_; }
    void SetGroup(AudioGroup group);

    /// Starts the clip from its beginning (nothing without a clip).
    void Play();
    void Stop();
    void Pause();
    void UnPause();
    /// The clip is sounding (not paused, not finished, not stopped).
    bool IsPlaying() const;
    /// Plays `clip` once over whatever sounds, at volume × `volumeScale` (scales
    /// above 1 are passed on; the mixer clips at full loudness). An absent clip does
    /// nothing.
    void PlayOneShot(const AudioClip& clip, float volumeScale = 1.0f);

    /// The backend voice id (0 before the channel first became live).
    int Voice() const { return voice_; }

    void OnCreated() override;
    void OnEnabled() override;
    void OnDisabled() override;
    void OnDestroyed() override;

    // Engine use (AudioSystem): re-sends the volume after a gain change.
    void ApplyVolume();

private:
    void PlayOneShotClip(AudioClip clip) { PlayOneShot(clip, 1.0f); }
    float GainNow() const;
    bool Ready() const { return audio_ && voice_ != 0; }
    void CloseVoice();

    AudioClip clip_;
    float volume_ = 1.0f;
    bool loop_ = false;
    bool playOnAwake_ = true;
    AudioGroup group_ = AudioGroup::Effects;
    AudioSystem* audio_ = nullptr;
    int voice_ = 0;
    bool paused_ = false;
};

}  // namespace engine
