#include "engine/audio/MixerBackend.h"

#include <algorithm>
#include <cmath>
#include <mutex>

#include <SDL.h>
#include <SDL_mixer.h>

#include "engine/audio/LoopPoint.h"
#include "engine/core/Log.h"

namespace engine {

namespace {

// SDL_mixer's channels and chunks are process-wide.
bool gDeviceInUse = false;

constexpr int kOneShotTag = 1;
constexpr int kVoiceChannelsStep = 8;

// What each channel goes on with when its chunk ends by itself: the repeating part of
// a song whose intro is playing. SDL_mixer tells of the end from its audio thread
// while it mixes; starting the next chunk there continues in the same buffer, so no
// gap opens. Halting a channel also reports an end, so the entry is cleared first.
std::mutex gSequelsLock;
std::map<int, Mix_Chunk*> gSequels;

void SetSequel(int channel, Mix_Chunk* next) {
    std::lock_guard<std::mutex> hold(gSequelsLock);
    if (next) gSequels[channel] = next;
    else gSequels.erase(channel);
}

void ClearSequels() {
    std::lock_guard<std::mutex> hold(gSequelsLock);
    gSequels.clear();
}

// Never calls SDL_mixer while holding the lock: the mixer's own lock is taken first on
// the audio thread, and the main thread takes the two in the other order.
void OnChannelFinished(int channel) {
    Mix_Chunk* next = nullptr;
    {
        std::lock_guard<std::mutex> hold(gSequelsLock);
        auto it = gSequels.find(channel);
        if (it == gSequels.end()) return;
        next = it->second;
        gSequels.erase(it);
    }
    Mix_PlayChannel(channel, next, -1);
}

int MixVolume(float gain) {
    if (!(gain > 0.0f)) return 0;
    return std::clamp(static_cast<int>(std::lround(gain * MIX_MAX_VOLUME)), 0, MIX_MAX_VOLUME);
}

}  // namespace

std::unique_ptr<MixerBackend> MixerBackend::Open(const std::string& driver, Resolver resolver, Log* log,
                                                 std::string& error) {
    if (gDeviceInUse) {
        error = "the audio device is already open for another world";
        return nullptr;
    }
    bool ownsSubsystem = false;
    if (!SDL_WasInit(SDL_INIT_AUDIO)) {
        std::string previous = SDL_GetHint(SDL_HINT_AUDIODRIVER) ? SDL_GetHint(SDL_HINT_AUDIODRIVER) : "";
        if (!driver.empty()) SDL_SetHint(SDL_HINT_AUDIODRIVER, driver.c_str());
        int rc = SDL_InitSubSystem(SDL_INIT_AUDIO);
        if (!driver.empty()) SDL_SetHint(SDL_HINT_AUDIODRIVER, previous.empty() ? nullptr : previous.c_str());
        if (rc != 0) {
            error = SDL_GetError();
            return nullptr;
        }
        ownsSubsystem = true;
    }
    if (Mix_OpenAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        error = Mix_GetError();
        if (ownsSubsystem) SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    gDeviceInUse = true;
    ClearSequels();
    Mix_ChannelFinished(OnChannelFinished);
    std::unique_ptr<MixerBackend> backend(new MixerBackend(std::move(resolver), log));
    backend->allocated_ = Mix_AllocateChannels(kOneShotChannels + kVoiceChannelsStep);
    Mix_GroupChannels(0, kOneShotChannels - 1, kOneShotTag);
    for (int ch = backend->allocated_ - 1; ch >= kOneShotChannels; --ch) backend->freeChannels_.push_back(ch);
    return backend;
}

MixerBackend::MixerBackend(Resolver resolver, Log* log) : resolver_(std::move(resolver)), log_(log) {}

MixerBackend::~MixerBackend() {
    ClearSequels();
    Mix_HaltChannel(-1);
    Mix_ChannelFinished(nullptr);
    for (auto& [name, loaded] : chunks_) {
        if (loaded.repeat) Mix_FreeChunk(loaded.repeat);
        if (loaded.whole && loaded.whole != loaded.data) Mix_FreeChunk(loaded.whole);
        if (loaded.data) Mix_FreeChunk(loaded.data);
    }
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    gDeviceInUse = false;
}

const MixerBackend::Loaded* MixerBackend::Load(const AudioClip& clip) {
    if (clip.Empty()) return nullptr;
    auto it = chunks_.find(clip.Name());
    if (it != chunks_.end()) return it->second.whole ? &it->second : nullptr;
    Loaded& loaded = chunks_[clip.Name()];
    std::optional<std::filesystem::path> file = resolver_ ? resolver_(clip) : std::nullopt;
    if (!file) {
        std::string tried;
        for (const auto& f : AudioClip::CandidateFiles(clip.Name())) tried += (tried.empty() ? "" : ", ") + f.string();
        if (log_) log_->Error("no sound file for clip \"" + clip.Name() + "\" (looked for " + tried + ")");
        return nullptr;
    }
    loaded.data = Mix_LoadWAV(file->string().c_str());
    loaded.whole = loaded.data;
    if (!loaded.data) {
        if (log_)
            log_->Error("cannot load sound clip \"" + clip.Name() + "\" from " + file->string() + ": " + Mix_GetError());
        return nullptr;
    }
    AddRepeat(loaded, clip, *file);
    return &loaded;
}

void MixerBackend::AddRepeat(Loaded& loaded, const AudioClip& clip, const std::filesystem::path& file) {
    std::string error;
    const std::optional<LoopPoint> point = ReadLoopPoint(file, error);
    if (!point) {
        // The clip still plays; it just repeats from its first frame.
        if (!error.empty() && log_) log_->Warning("sound clip \"" + clip.Name() + "\" loops whole: " + error);
        return;
    }
    int rate = 0, channels = 0;
    Uint16 format = 0;
    if (Mix_QuerySpec(&rate, &format, &channels) == 0) return;
    const std::int64_t frameBytes = static_cast<std::int64_t>(SDL_AUDIO_BITSIZE(format) / 8) * channels;
    const std::int64_t frame = point->StartAt(rate);
    const std::int64_t begin = frame * frameBytes;
    const std::int64_t end = std::min<std::int64_t>(point->EndAt(rate) * frameBytes, loaded.data->alen);
    if (frame <= 0 || begin >= end) return;
    if (end < static_cast<std::int64_t>(loaded.data->alen)) {
        loaded.whole = Mix_QuickLoad_RAW(loaded.data->abuf, static_cast<Uint32>(end));
        if (!loaded.whole) {
            loaded.whole = loaded.data;
            return;
        }
    }
    loaded.repeat = Mix_QuickLoad_RAW(loaded.data->abuf + begin, static_cast<Uint32>(end - begin));
    if (loaded.repeat) loaded.repeatFrame = frame;
}

std::optional<std::int64_t> MixerBackend::LoopStartFrames(const AudioClip& clip) const {
    auto it = chunks_.find(clip.Name());
    if (it == chunks_.end() || !it->second.repeat) return std::nullopt;
    return it->second.repeatFrame;
}

bool MixerBackend::Preload(const AudioClip& clip) { return Load(clip) != nullptr; }

int MixerBackend::ChannelOf(int voice) const {
    auto it = voiceChannels_.find(voice);
    return it == voiceChannels_.end() ? -1 : it->second;
}

int MixerBackend::OpenVoice() {
    if (freeChannels_.empty()) {
        int before = allocated_;
        allocated_ = Mix_AllocateChannels(allocated_ + kVoiceChannelsStep);
        for (int ch = allocated_ - 1; ch >= before; --ch) freeChannels_.push_back(ch);
    }
    int voice = nextVoice_++;
    if (!freeChannels_.empty()) {
        voiceChannels_[voice] = freeChannels_.back();
        freeChannels_.pop_back();
    }
    return voice;
}

void MixerBackend::CloseVoice(int voice) {
    Stop(voice);
    int ch = ChannelOf(voice);
    if (ch >= 0) freeChannels_.push_back(ch);
    voiceChannels_.erase(voice);
    pausedVoices_.erase(voice);
}

void MixerBackend::Play(int voice, const AudioClip& clip, bool loop, float, float gain) {
    int ch = ChannelOf(voice);
    if (ch < 0) return;
    SetSequel(ch, nullptr);
    Mix_HaltChannel(ch);
    pausedVoices_.erase(voice);
    const Loaded* loaded = Load(clip);
    if (!loaded) return;
    Mix_Volume(ch, MixVolume(gain));
    if (loop && loaded->repeat) {
        // Set before playing: a very short intro may end before the call returns.
        SetSequel(ch, loaded->repeat);
        if (Mix_PlayChannel(ch, loaded->whole, 0) < 0) SetSequel(ch, nullptr);
        return;
    }
    Mix_PlayChannel(ch, loaded->whole, loop ? -1 : 0);
}

void MixerBackend::PlayOneShot(int voice, const AudioClip& clip, float, float volumeScale, float gain) {
    const Loaded* loaded = Load(clip);
    if (!loaded) return;
    int ch = Mix_GroupAvailable(kOneShotTag);
    if (ch < 0) ch = Mix_GroupOldest(kOneShotTag);
    if (ch < 0) return;
    Mix_HaltChannel(ch);
    Mix_Volume(ch, MixVolume(gain));
    if (Mix_PlayChannel(ch, loaded->whole, 0) < 0) return;
    oneShots_[ch] = OneShot{voice, volumeScale};
}

void MixerBackend::StopOneShotsOf(int voice) {
    for (auto it = oneShots_.begin(); it != oneShots_.end();) {
        if (it->second.voice == voice) {
            Mix_HaltChannel(it->first);
            it = oneShots_.erase(it);
        } else {
            ++it;
        }
    }
}

void MixerBackend::Stop(int voice) {
    int ch = ChannelOf(voice);
    if (ch >= 0) {
        SetSequel(ch, nullptr);
        Mix_HaltChannel(ch);
    }
    pausedVoices_.erase(voice);
    StopOneShotsOf(voice);
}

void MixerBackend::Pause(int voice) {
    int ch = ChannelOf(voice);
    if (ch < 0 || !Mix_Playing(ch)) return;
    Mix_Pause(ch);
    pausedVoices_.insert(voice);
}

void MixerBackend::Resume(int voice) {
    int ch = ChannelOf(voice);
    if (ch < 0) return;
    pausedVoices_.erase(voice);
    if (!allPaused_) Mix_Resume(ch);
}

void MixerBackend::SetVolume(int voice, float, float gain) {
    int ch = ChannelOf(voice);
    if (ch >= 0) Mix_Volume(ch, MixVolume(gain));
    for (const auto& [channel, shot] : oneShots_)
        if (shot.voice == voice && Mix_Playing(channel)) Mix_Volume(channel, MixVolume(gain * shot.scale));
}

bool MixerBackend::IsPlaying(int voice) const {
    int ch = ChannelOf(voice);
    return ch >= 0 && Mix_Playing(ch) && !Mix_Paused(ch);
}

void MixerBackend::PauseAll(bool paused) {
    if (paused == allPaused_) return;
    allPaused_ = paused;
    if (paused) {
        Mix_Pause(-1);
        return;
    }
    Mix_Resume(-1);
    for (int voice : pausedVoices_)
        if (int ch = ChannelOf(voice); ch >= 0) Mix_Pause(ch);
}

int MixerBackend::OneShotsSounding() const {
    int n = 0;
    for (int ch = 0; ch < kOneShotChannels; ++ch)
        if (Mix_Playing(ch)) ++n;
    return n;
}

}  // namespace engine
