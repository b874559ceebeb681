#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioBackend.h"

namespace engine {

/// One call that reached the audio backend, as tests read it back.
struct AudioCall {
    enum class Op { Play, PlayOneShot, Stop, Pause, Resume, SetVolume };
    Op op;
    std::string clip;        // "" for calls without a clip
    int channel = 0;         // the voice id
    float volume = 0.0f;     // the channel's volume
    float volumeScale = 1.0f;  // one-shots only
    bool loop = false;       // Play only
    float gain = 0.0f;       // the factor the mixer would apply
};

std::string_view AudioOpName(AudioCall::Op op);

/// The silent backend (headless runs, --mute, no audio device): plays nothing and
/// records every call in order. A clip started with Play counts as playing until
/// Stop (the recorder has no clock, so clips never end by themselves).
class RecordingBackend final : public AudioBackend {
public:
    bool Silent() const override { return true; }
    int OpenVoice() override;
    void CloseVoice(int voice) override;
    void Play(int voice, const AudioClip& clip, bool loop, float volume, float gain) override;
    void PlayOneShot(int voice, const AudioClip& clip, float volume, float volumeScale, float gain) override;
    void Stop(int voice) override;
    void Pause(int voice) override;
    void Resume(int voice) override;
    void SetVolume(int voice, float volume, float gain) override;
    bool IsPlaying(int voice) const override;
    void PauseAll(bool paused) override { allPaused_ = paused; }

    /// Every call so far, oldest first.
    const std::vector<AudioCall>& Calls() const { return calls_; }
    /// The calls of one kind (optionally only those of one clip), oldest first.
    std::vector<AudioCall> CallsOf(AudioCall::Op op, std::string_view clip = {}) const;
    void Clear() { calls_.clear(); }
    /// The clip the voice holds for Play ("" if none).
    std::string ClipOf(int voice) const;
    bool AllPaused() const { return allPaused_; }
    std::size_t OpenVoices() const { return voices_.size(); }

private:
    struct Voice {
        std::string clip;
        bool playing = false;
        bool paused = false;
    };
    std::vector<AudioCall> calls_;
    std::map<int, Voice> voices_;
    int nextVoice_ = 1;
    bool allPaused_ = false;
};

}  // namespace engine
