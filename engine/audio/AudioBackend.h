#pragma once

#include "engine/audio/AudioClip.h"

namespace engine {

/// Where the audio channels' sound goes: the SDL mixer, or a recorder that plays
/// nothing. A voice is one channel's own playback line; one-shots started on a voice
/// overlap on free lines and belong to it (stopping or closing the voice ends them).
///
/// Volumes: `volume` is the channel's volume (0..1) and `volumeScale` a one-shot's
/// factor as the caller gave them (kept for the record); `gain` is the linear factor
/// actually applied: volume × scale × the engine's master and group gains.
class AudioBackend {
public:
    virtual ~AudioBackend() = default;

    /// True when nothing is heard (headless, muted, or no audio device).
    virtual bool Silent() const = 0;

    /// A new voice id (1 or more).
    virtual int OpenVoice() = 0;
    /// Stops everything the voice plays and frees it.
    virtual void CloseVoice(int voice) = 0;

    /// Plays `clip` from its beginning on the voice, replacing what it played.
    virtual void Play(int voice, const AudioClip& clip, bool loop, float volume, float gain) = 0;
    /// Plays `clip` once, overlapping whatever else sounds.
    virtual void PlayOneShot(int voice, const AudioClip& clip, float volume, float volumeScale, float gain) = 0;
    /// Stops the voice's clip and its one-shots.
    virtual void Stop(int voice) = 0;
    virtual void Pause(int voice) = 0;
    virtual void Resume(int voice) = 0;
    /// Changes the voice's volume at once, for its one-shots too (their scale kept).
    virtual void SetVolume(int voice, float volume, float gain) = 0;
    /// The voice's own clip is sounding (not paused, not finished).
    virtual bool IsPlaying(int voice) const = 0;

    /// Holds or releases all sound (the application lost or regained focus).
    virtual void PauseAll(bool paused) = 0;

    /// Once a frame, on the main thread: whatever finished loading in the background
    /// starts sounding.
    virtual void Update() {}
};

}  // namespace engine
