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
#include "engine/audio/LoopPoint.h"
#include "engine/audio/SongDecoder.h"

struct Mix_Chunk;

namespace engine {

class Log;

/// The audible backend on SDL_mixer. Every sound is a Mix_Chunk on a mixer channel
/// (the game has several looping channels at once, music and ambient zones, which a
/// single Mix_Music stream cannot carry): each voice owns a dedicated mixer channel,
/// and one-shots take free channels of a shared group (the oldest one-shot is cut
/// when all are busy). Effect files (WAV) are loaded on first use and kept; a file
/// that cannot be found or read is reported once and that clip stays silent.
///
/// Songs (Ogg Vorbis files played on a voice) are decoded on a worker thread: Play
/// returns at once, and the song starts on the first Update after its decode ends
/// (a few hundred ms for a 100 s song). Its samples are held only while a voice plays
/// or waits for it, plus one song prepared ahead (Preload) that has not played yet.
/// The file's header and loop are read on the main thread when the song is first
/// asked for, so a broken file is reported there, once.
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
    /// Starts the songs whose decode has ended, reports failed ones and lets go of
    /// songs that finished by themselves.
    void Update() override;

    /// Loads an effect now (so its first play does not wait for the disk), or starts
    /// decoding a song ahead of its play. False if it cannot be loaded.
    bool Preload(const AudioClip& clip);
    /// Blocks until every song decode asked for has ended, then updates: for tests and
    /// benchmarks, which must not wait on the clock. No frame calls it.
    void FinishSongDecodes();
    /// Voices whose song is still decoding (or decoded while they are paused).
    int VoicesWaitingForSongs() const;
    /// Bytes of decoded song samples held in memory.
    std::size_t SongBytesHeld() const { return decoder_->BytesHeld(); }
    /// Mixer channels playing a one-shot right now.
    int OneShotsSounding() const;
    /// Where a loaded clip's repeating part starts, in frames of the device's stream;
    /// nothing for a clip that repeats whole (or is not loaded, or a song not decoded).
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

    /// What the main thread read of a song file when it was first asked for.
    struct SongFile {
        bool isSong = false;  // an Ogg Vorbis file (else the clip is an effect)
        bool broken = false;  // reported once; the clip stays silent
        std::filesystem::path file;
        std::optional<LoopPoint> loop;
    };
    /// A song being decoded or held: `views` point into the job's samples once made.
    struct Song {
        std::shared_ptr<SongDecoder::Job> job;
        Loaded views;
        int users = 0;          // voices playing or waiting for it
        bool prepared = false;  // decoded ahead of a play that has not come yet
    };
    /// The song a voice plays or waits for.
    struct VoiceSong {
        std::string clip;
        bool loop = false;
        bool started = false;
    };

    MixerBackend(Resolver resolver, Log* log, DeviceFormat device);
    const Loaded* Load(const AudioClip& clip);
    void AddRepeat(Loaded& loaded, const AudioClip& clip, const std::filesystem::path& file);
    int ChannelOf(int voice) const;
    void StopOneShotsOf(int voice);
    void HaltVoice(int voice, int channel);
    bool WaitsForSong(int voice) const;

    const SongFile& SongFileOf(const AudioClip& clip);
    Song& SongFor(const std::string& clip, const SongFile& file);
    void PlaySong(int voice, const std::string& clip, bool loop);
    /// Starts the voice's song if it is decoded and the voice not paused.
    void StartIfReady(int voice);
    bool ViewsReady(const std::string& clip, Song& song);
    void ReleaseSongOf(int voice);
    void DropSong(const std::string& clip);
    void DropPreparedSongs();
    static void MakeLoopViews(Loaded& loaded, const LoopPoint& point, std::uint8_t* samples, std::uint32_t bytes);
    static void FreeViews(Loaded& loaded);

    struct OneShot {
        int voice = 0;
        float scale = 1.0f;
    };
    Resolver resolver_;
    Log* log_;
    std::map<std::string, Loaded> chunks_;  // whole null = failed, not retried
    // Joined before the device closes: SDL's resampler tables go with the audio subsystem.
    std::unique_ptr<SongDecoder> decoder_;
    std::map<std::string, SongFile> songFiles_;
    std::map<std::string, Song> songs_;
    std::map<int, VoiceSong> voiceSongs_;
    std::map<int, int> voiceChannels_;          // voice -> mixer channel
    std::set<int> pausedVoices_;
    std::vector<int> freeChannels_;
    std::map<int, OneShot> oneShots_;  // mixer channel -> owner
    int allocated_ = 0;
    int nextVoice_ = 1;
    bool allPaused_ = false;
};

}  // namespace engine
