#pragma once

#include <filesystem>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/audio/AudioBackend.h"

struct Mix_Chunk;

namespace engine {

class Log;

/// The audible backend on SDL_mixer. Every sound is a Mix_Chunk on a mixer channel
/// (the game has several looping channels at once, music and ambient zones, which a
/// single Mix_Music stream cannot carry): each voice owns a dedicated mixer channel,
/// and one-shots take free channels of a shared group (the oldest one-shot is cut
/// when all are busy). Clip files are loaded on first use and kept; a file that
/// cannot be found or read is reported once and that clip stays silent.
///
/// A song whose file names a loop (see LoopPoint) plays its intro once when looped:
/// it plays up to the loop's end, and as that ends the mixer goes straight on, within
/// the same buffer, with the loop repeating.
///
/// SDL_mixer has one device per process: only one MixerBackend can be open at a time.
class MixerBackend final : public AudioBackend {
public:
    /// Finds a clip's file, or nothing.
    using Resolver = std::function<std::optional<std::filesystem::path>(const AudioClip&)>;

    /// Opens the audio device (`driver` empty = SDL's choice). Null with `error` set
    /// when no device can be opened.
    static std::unique_ptr<MixerBackend> Open(const std::string& driver, Resolver resolver, Log* log,
                                              std::string& error);
    ~MixerBackend() override;
    MixerBackend(const MixerBackend&) = delete;
    MixerBackend& operator=(const MixerBackend&) = delete;

    bool Silent() const override { return false; }
    int OpenVoice() override;
    void CloseVoice(int voice) override;
    void Play(int voice, const AudioClip& clip, bool loop, float volume, float gain) override;
    void PlayOneShot(int voice, const AudioClip& clip, float volume, float volumeScale, float gain) override;
    void Stop(int voice) override;
    void Pause(int voice) override;
    void Resume(int voice) override;
    void SetVolume(int voice, float volume, float gain) override;
    bool IsPlaying(int voice) const override;
    void PauseAll(bool paused) override;

    /// Loads a clip now (so its first play does not wait for the disk). False if it
    /// cannot be loaded.
    bool Preload(const AudioClip& clip);
    /// Mixer channels playing a one-shot right now.
    int OneShotsSounding() const;
    /// Where a loaded clip's repeating part starts, in frames of the device's stream;
    /// nothing for a clip that repeats whole (or is not loaded).
    std::optional<std::int64_t> LoopStartFrames(const AudioClip& clip) const;

    /// Mixer channels kept for one-shots.
    static constexpr int kOneShotChannels = 24;

private:
    /// A clip's samples. For a song with a loop, `whole` plays up to the loop's end and
    /// `repeat` is the loop alone; both are views on `data`'s samples.
    struct Loaded {
        Mix_Chunk* data = nullptr;
        Mix_Chunk* whole = nullptr;
        Mix_Chunk* repeat = nullptr;
        std::int64_t repeatFrame = 0;
    };

    MixerBackend(Resolver resolver, Log* log);
    const Loaded* Load(const AudioClip& clip);
    void AddRepeat(Loaded& loaded, const AudioClip& clip, const std::filesystem::path& file);
    int ChannelOf(int voice) const;
    void StopOneShotsOf(int voice);

    struct OneShot {
        int voice = 0;
        float scale = 1.0f;
    };
    Resolver resolver_;
    Log* log_;
    std::map<std::string, Loaded> chunks_;  // whole null = failed, not retried
    std::map<int, int> voiceChannels_;          // voice -> mixer channel
    std::set<int> pausedVoices_;
    std::vector<int> freeChannels_;
    std::map<int, OneShot> oneShots_;  // mixer channel -> owner
    int allocated_ = 0;
    int nextVoice_ = 1;
    bool allPaused_ = false;
};

}  // namespace engine
