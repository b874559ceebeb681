/*
 * Plays voices on SDL_mixer channels: the first kOneShotChannels serve one-shots and each voice
 * takes one of the rest. Effects are loaded on first use and stay in memory, while a song is
 * decoded by a job and its voice waits until StartIfReady finds the samples done, at the play call
 * or in a later Update. A loop with an intro is two chunks over the same samples, chained by the
 * channel-finished callback. That callback shares only gSequels with the main thread, under a
 * lock. Samples are freed only after the channels using them have been halted.
 */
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

// A null `next` removes the entry, so the channel's next end is final.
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
        // One-shots, whole loops and halted voices have no entry and simply end here.
        if (it == gSequels.end()) return;
        next = it->second;
        // The hand-off happens once; from then on the chunk repeats through the -1 below until it
        // is halted.
        gSequels.erase(it);
    }
    Mix_PlayChannel(channel, next, -1);
}

int MixVolume(float gain) {
    // Written as a negation so that NaN also gives silence. On the mixer's scale of 128, a gain of
    // 0.3 gives 38 and gains above 1 stay at 128.
    if (!(gain > 0.0f)) return 0;
    return std::clamp(static_cast<int>(std::lround(gain * MIX_MAX_VOLUME)), 0, MIX_MAX_VOLUME);
}

}  // namespace

// Opens the one device this process may hold. On failure it returns null with the reason in
// `error`, having undone the steps taken so far, so the caller can fall back to another backend.
std::unique_ptr<MixerBackend> MixerBackend::Open(const std::string& driver, Resolver resolver, Log* log,
                                                 std::string& error) {
    if (gDeviceInUse) {
        error = "the audio device is already open for another world";
        return nullptr;
    }
    bool ownsSubsystem = false;
    if (!SDL_WasInit(SDL_INIT_AUDIO)) {
        // The old hint is copied because setting a new one may free SDL's string. It is put back
        // right after the init, so the chosen driver affects this call alone.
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
    DeviceFormat device;
    int rate = 0, channels = 0;
    Uint16 format = 0;
    // The decoder must produce samples in the format the mixer really runs at, so that is asked
    // for instead of assuming the values requested above.
    if (Mix_QuerySpec(&rate, &format, &channels) == 0) {
        error = Mix_GetError();
        Mix_CloseAudio();
        if (ownsSubsystem) SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    device.rate = rate;
    device.format = format;
    device.channels = channels;
    gDeviceInUse = true;
    // Entries left from an earlier device would start freed chunks, so the table is emptied before
    // the callback can run.
    ClearSequels();
    Mix_ChannelFinished(OnChannelFinished);
    std::unique_ptr<MixerBackend> backend(new MixerBackend(std::move(resolver), log, device));
    backend->allocated_ = Mix_AllocateChannels(kOneShotChannels + kVoiceChannelsStep);
    // The tag lets PlayOneShot search these channels only, so it can never take one that belongs
    // to a voice.
    Mix_GroupChannels(0, kOneShotChannels - 1, kOneShotTag);
    // Pushed from the highest down, since OpenVoice takes from the back: the first voice gets
    // channel kOneShotChannels.
    for (int ch = backend->allocated_ - 1; ch >= kOneShotChannels; --ch) backend->freeChannels_.push_back(ch);
    return backend;
}

MixerBackend::MixerBackend(Resolver resolver, Log* log, DeviceFormat device)
    : resolver_(std::move(resolver)), log_(log), decoder_(std::make_unique<SongDecoder>(device)) {}

MixerBackend::~MixerBackend() {
    // The order matters: with no sequels left, the halt below cannot start a loop again. Only then
    // are the chunks freed, and the views go before the jobs whose samples they point into.
    ClearSequels();
    Mix_HaltChannel(-1);
    Mix_ChannelFinished(nullptr);
    for (auto& [name, loaded] : chunks_) FreeViews(loaded);
    for (auto& [name, song] : songs_) {
        FreeViews(song.views);
        song.job->Cancel();
    }
    songs_.clear();
    decoder_.reset();
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    gDeviceInUse = false;
}

const MixerBackend::Loaded* MixerBackend::Load(const AudioClip& clip) {
    if (clip.Empty()) return nullptr;
    auto it = chunks_.find(clip.Name());
    // A failed load leaves its entry with a null `whole`, so later calls return null without
    // reading the disk or logging again.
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
    // Without a loop, `whole` and `data` are the same chunk; MakeLoopViews may replace `whole`
    // with a shorter view.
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
    SongLoopRead read = ReadSongLoop(file);
    // The clip still plays; it just repeats from its first frame.
    if (!read.error.empty() && log_) log_->Warning("sound clip \"" + clip.Name() + "\" loops whole: " + read.error);
    if (read.point) MakeLoopViews(loaded, *read.point, loaded.data->abuf, loaded.data->alen);
}

// Builds chunks that point into `samples` without copying or owning them, so the buffer must
// outlive them. An early return leaves `repeat` null, and callers then loop `whole` instead.
void MixerBackend::MakeLoopViews(Loaded& loaded, const LoopPoint& point, Uint8* samples, Uint32 bytes) {
    int rate = 0, channels = 0;
    Uint16 format = 0;
    if (Mix_QuerySpec(&rate, &format, &channels) == 0) return;
    // Chunks are cut in bytes but loops are given in frames. For 16-bit stereo a frame is 4 bytes,
    // so a start at frame 48000 lies at byte 192000.
    const std::int64_t frameBytes = static_cast<std::int64_t>(SDL_AUDIO_BITSIZE(format) / 8) * channels;
    const std::int64_t frame = point.StartAt(rate);
    const std::int64_t begin = frame * frameBytes;
    // Rate scaling rounds, so the computed end may fall slightly past the real samples.
    const std::int64_t end = std::min<std::int64_t>(point.EndAt(rate) * frameBytes, bytes);
    if (frame <= 0 || begin >= end) return;
    // The first pass must stop at the loop's end too, or the tail would sound before the repeat.
    // With 1000000 bytes and an end at 800000, `whole` becomes the first 800000.
    if (end < static_cast<std::int64_t>(bytes)) {
        Mix_Chunk* intro = Mix_QuickLoad_RAW(samples, static_cast<Uint32>(end));
        if (!intro) return;
        // For a song, `data` is null and the old `whole` is a view of its own, which is freed
        // here. For an effect it is `data` itself, which must stay because it owns the samples.
        if (loaded.whole && loaded.whole != loaded.data) Mix_FreeChunk(loaded.whole);
        loaded.whole = intro;
    }
    loaded.repeat = Mix_QuickLoad_RAW(samples + begin, static_cast<Uint32>(end - begin));
    if (loaded.repeat) loaded.repeatFrame = frame;
}

void MixerBackend::FreeViews(Loaded& loaded) {
    // Views go before `data`, whose samples they point into. The comparison keeps a chunk shared
    // by `whole` and `data` from being freed twice.
    if (loaded.repeat) Mix_FreeChunk(loaded.repeat);
    if (loaded.whole && loaded.whole != loaded.data) Mix_FreeChunk(loaded.whole);
    if (loaded.data) Mix_FreeChunk(loaded.data);
    loaded = Loaded{};
}

std::optional<std::int64_t> MixerBackend::LoopStartFrames(const AudioClip& clip) const {
    // A song has no answer until its views are built, even when its file is already known to name
    // a loop.
    if (auto song = songs_.find(clip.Name()); song != songs_.end())
        return song->second.views.repeat ? std::optional<std::int64_t>(song->second.views.repeatFrame) : std::nullopt;
    auto it = chunks_.find(clip.Name());
    if (it == chunks_.end() || !it->second.repeat) return std::nullopt;
    return it->second.repeatFrame;
}

// For a song, true means that decoding is under way or done, not that it will succeed; a failure
// shows up when a voice tries to start.
bool MixerBackend::Preload(const AudioClip& clip) {
    if (clip.Empty()) return false;
    const SongFile& file = SongFileOf(clip);
    if (!file.isSong) return Load(clip) != nullptr;
    if (file.broken) return false;
    if (songs_.count(clip.Name())) return true;
    // One song waits ready ahead of its play, no more: a level's next song, not a pile.
    DropPreparedSongs();
    SongFor(clip.Name(), file).prepared = true;
    return true;
}

// ---- songs ----

const MixerBackend::SongFile& MixerBackend::SongFileOf(const AudioClip& clip) {
    // What a clip is gets decided once and remembered, so the file's tags are read a single time.
    if (auto it = songFiles_.find(clip.Name()); it != songFiles_.end()) return it->second;
    SongFile& song = songFiles_[clip.Name()];
    // An effect already loaded whole keeps playing from memory.
    if (chunks_.count(clip.Name())) return song;
    std::optional<std::filesystem::path> file = resolver_ ? resolver_(clip) : std::nullopt;
    if (!file || file->extension() != ".ogg") return song;  // an effect, or missing: Load reports it
    song.isSong = true;
    song.file = *file;
    SongLoopRead read = ReadSongLoop(*file);
    // Only a file that cannot be opened is given up. Wrong loop tags leave the song playable,
    // repeating whole.
    if (read.unreadable) {
        song.broken = true;
        if (log_) log_->Error("cannot load sound clip \"" + clip.Name() + "\" from " + read.error);
        return song;
    }
    if (!read.error.empty() && log_) log_->Warning("sound clip \"" + clip.Name() + "\" loops whole: " + read.error);
    song.loop = read.point;
    return song;
}

MixerBackend::Song& MixerBackend::SongFor(const std::string& clip, const SongFile& file) {
    // Voices playing the same clip share one entry, and so one decode and one set of samples.
    auto it = songs_.find(clip);
    if (it != songs_.end()) return it->second;
    Song& song = songs_[clip];
    song.job = decoder_->Start(file.file);
    return song;
}

void MixerBackend::PlaySong(int voice, const std::string& clip, bool loop) {
    // SongFileOf must have run for this clip, since at() throws for an unknown one.
    Song& song = SongFor(clip, songFiles_.at(clip));
    song.prepared = false;
    ++song.users;
    voiceSongs_[voice] = VoiceSong{clip, loop, false};
    // The user count and the voice's entry have to be in place first, because this call looks them
    // up. If the decode has failed it also drops the song, so `song` must not be touched
    // afterwards.
    StartIfReady(voice);
}

// True once the song can be played. False means either still decoding or failed; on failure the
// song and its voices' entries are gone, so the caller's references and iterators into them are
// dead.
bool MixerBackend::ViewsReady(const std::string& clip, Song& song) {
    if (song.views.whole) return true;
    // The samples belong to the job until it is done, so they are not looked at before.
    if (!song.job->Done()) return false;
    std::vector<std::uint8_t>& samples = song.job->Samples();
    if (!song.job->Error().empty() || samples.empty()) {
        // Reported once: the clip stays silent from now on, for every voice that asked.
        songFiles_[clip].broken = true;
        if (log_) log_->Error("cannot load sound clip \"" + clip + "\" from " + song.job->Error());
        for (auto it = voiceSongs_.begin(); it != voiceSongs_.end();)
            it = it->second.clip == clip ? voiceSongs_.erase(it) : std::next(it);
        DropSong(clip);
        return false;
    }
    song.views.whole = Mix_QuickLoad_RAW(samples.data(), static_cast<Uint32>(samples.size()));
    if (!song.views.whole) return false;
    if (const std::optional<LoopPoint>& loop = songFiles_[clip].loop)
        MakeLoopViews(song.views, *loop, samples.data(), static_cast<Uint32>(samples.size()));
    return true;
}

// May be called again at any time: a voice without a song, already started or still held back is
// left as it is.
void MixerBackend::StartIfReady(int voice) {
    auto it = voiceSongs_.find(voice);
    if (it == voiceSongs_.end() || it->second.started) return;
    // A paused voice starts when it is resumed, so not one buffer of it sounds before.
    if (allPaused_ || pausedVoices_.count(voice)) return;
    // Copied because ViewsReady may erase this entry.
    const std::string clip = it->second.clip;
    const bool loop = it->second.loop;
    auto song = songs_.find(clip);
    if (song == songs_.end() || !ViewsReady(clip, song->second)) return;
    const int ch = ChannelOf(voice);
    if (ch < 0) return;
    it->second.started = true;
    const Loaded& views = song->second.views;
    if (loop && views.repeat) {
        // Set before playing: a very short intro may end before the call returns.
        SetSequel(ch, views.repeat);
        if (Mix_PlayChannel(ch, views.whole, 0) < 0) SetSequel(ch, nullptr);
        return;
    }
    Mix_PlayChannel(ch, views.whole, loop ? -1 : 0);
}

void MixerBackend::ReleaseSongOf(int voice) {
    auto it = voiceSongs_.find(voice);
    if (it == voiceSongs_.end()) return;
    // Copied because erasing the entry destroys the string that is needed for the lookup.
    const std::string clip = it->second.clip;
    voiceSongs_.erase(it);
    auto song = songs_.find(clip);
    // The last user takes the samples along: with two voices, the first release leaves the count
    // at 1 and the second drops the song.
    if (song != songs_.end() && --song->second.users <= 0) DropSong(clip);
}

// Every channel that played the song has been halted (and its sequel cleared) before
// this, so the mixer holds no pointer into the samples that go here.
void MixerBackend::DropSong(const std::string& clip) {
    auto it = songs_.find(clip);
    if (it == songs_.end()) return;
    // The views point into the job's samples, so they are freed while the job still exists.
    FreeViews(it->second.views);
    it->second.job->Cancel();
    songs_.erase(it);
}

void MixerBackend::DropPreparedSongs() {
    // Names are gathered first because DropSong erases from the map being walked. PlaySong clears
    // `prepared`, so a song in use is not picked.
    std::vector<std::string> unused;
    for (const auto& [clip, song] : songs_)
        if (song.prepared && song.users == 0) unused.push_back(clip);
    for (const auto& clip : unused) DropSong(clip);
}

void MixerBackend::Update() {
    std::vector<int> ended;
    for (const auto& [voice, song] : voiceSongs_) {
        // A waiting voice has an idle channel too and must not be taken for one that has ended.
        if (!song.started) continue;
        // A looping song never ends by itself (its hand-off to the loop happens on the
        // audio thread, where the channel is briefly idle): only one-time plays are checked.
        if (!song.loop && !Mix_Playing(ChannelOf(voice))) ended.push_back(voice);
    }
    for (int voice : ended) ReleaseSongOf(voice);
    // Gathered first because a failed decode erases voices from this map. An id erased that way is
    // simply not found when its turn comes.
    std::vector<int> waiting;
    for (const auto& [voice, song] : voiceSongs_)
        if (!song.started) waiting.push_back(voice);
    for (int voice : waiting) StartIfReady(voice);
}

void MixerBackend::FinishSongDecodes() {
    // Blocks until the decoder is idle; the update then starts whatever was waiting, without
    // another frame.
    decoder_->WaitIdle();
    Update();
}

int MixerBackend::VoicesWaitingForSongs() const {
    int n = 0;
    for (const auto& [voice, song] : voiceSongs_)
        if (!song.started) ++n;
    return n;
}

int MixerBackend::ChannelOf(int voice) const {
    auto it = voiceChannels_.find(voice);
    return it == voiceChannels_.end() ? -1 : it->second;
}

int MixerBackend::OpenVoice() {
    if (freeChannels_.empty()) {
        int before = allocated_;
        // If the mixer grants no more channels, the voice still gets an id, but ChannelOf gives -1
        // and Play does nothing for it.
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
    // Must come before the channel is handed back, or the next voice to get it would inherit the
    // sound.
    Stop(voice);
    int ch = ChannelOf(voice);
    if (ch >= 0) freeChannels_.push_back(ch);
    voiceChannels_.erase(voice);
    pausedVoices_.erase(voice);
}

// These three steps keep their order: a halt reports an end, which would start the sequel if it
// were still set, and releasing the song may free the samples the channel was reading.
void MixerBackend::HaltVoice(int voice, int channel) {
    SetSequel(channel, nullptr);
    Mix_HaltChannel(channel);
    ReleaseSongOf(voice);
}

void MixerBackend::Play(int voice, const AudioClip& clip, bool loop, float, float gain) {
    int ch = ChannelOf(voice);
    if (ch < 0) return;
    // The song this voice plays is held across the halt, so playing it again from its
    // start does not decode it again.
    auto current = voiceSongs_.find(voice);
    if (current != voiceSongs_.end() && current->second.clip == clip.Name()) {
        // With one voice the count goes from 1 to 2 here and back to 1 inside HaltVoice, so it
        // does not reach zero and the samples stay.
        ++songs_.at(clip.Name()).users;
        HaltVoice(voice, ch);
        pausedVoices_.erase(voice);
        Mix_Volume(ch, MixVolume(gain));
        PlaySong(voice, clip.Name(), loop);
        --songs_.at(clip.Name()).users;
        return;
    }
    // Comes before the empty check, so playing an absent clip still silences the voice.
    HaltVoice(voice, ch);
    pausedVoices_.erase(voice);
    if (clip.Empty()) return;
    if (const SongFile& file = SongFileOf(clip); file.isSong) {
        if (file.broken) return;
        Mix_Volume(ch, MixVolume(gain));
        PlaySong(voice, clip.Name(), loop);
        return;
    }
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
    // One-shots do not wait for a decode job: even an .ogg is loaded whole within this call the
    // first time.
    const Loaded* loaded = Load(clip);
    if (!loaded) return;
    int ch = Mix_GroupAvailable(kOneShotTag);
    // With each one-shot channel busy, the one that has played longest is cut off to make room.
    if (ch < 0) ch = Mix_GroupOldest(kOneShotTag);
    if (ch < 0) return;
    Mix_HaltChannel(ch);
    Mix_Volume(ch, MixVolume(gain));
    if (Mix_PlayChannel(ch, loaded->whole, 0) < 0) return;
    // Replaces the entry of the channel's last user, so stopping that voice no longer touches this
    // sound. The scale is kept for SetVolume; `gain` already contains it.
    oneShots_[ch] = OneShot{voice, volumeScale};
}

// Entries outlive their sounds, so this may halt an idle channel, which has no effect.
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
    if (ch >= 0) HaltVoice(voice, ch);
    pausedVoices_.erase(voice);
    // Done even when the voice has no channel, since its one-shots play elsewhere.
    StopOneShotsOf(voice);
}

bool MixerBackend::WaitsForSong(int voice) const {
    auto it = voiceSongs_.find(voice);
    return it != voiceSongs_.end() && !it->second.started;
}

void MixerBackend::Pause(int voice) {
    int ch = ChannelOf(voice);
    if (ch < 0) return;
    // The mixer has nothing to pause yet, so the mark alone keeps StartIfReady from starting the
    // song.
    if (WaitsForSong(voice)) {
        pausedVoices_.insert(voice);
        return;
    }
    // An idle channel is not marked, as there is nothing to resume later.
    if (!Mix_Playing(ch)) return;
    Mix_Pause(ch);
    pausedVoices_.insert(voice);
}

void MixerBackend::Resume(int voice) {
    int ch = ChannelOf(voice);
    if (ch < 0) return;
    pausedVoices_.erase(voice);
    if (WaitsForSong(voice)) {
        StartIfReady(voice);
        return;
    }
    // While the application is paused only the mark is removed; PauseAll(false) then lets the
    // voice sound.
    if (!allPaused_) Mix_Resume(ch);
}

void MixerBackend::SetVolume(int voice, float, float gain) {
    int ch = ChannelOf(voice);
    if (ch >= 0) Mix_Volume(ch, MixVolume(gain));
    // Here `gain` lacks the one-shot's scale, so it is multiplied in: 0.5 with a scale of 0.5
    // gives mixer volume 32. Finished one-shots are skipped.
    for (const auto& [channel, shot] : oneShots_)
        if (shot.voice == voice && Mix_Playing(channel)) Mix_Volume(channel, MixVolume(gain * shot.scale));
}

bool MixerBackend::IsPlaying(int voice) const {
    int ch = ChannelOf(voice);
    if (ch < 0) return false;
    // A song still decoding counts as playing: it was asked for and is on its way.
    if (WaitsForSong(voice)) return !allPaused_ && !pausedVoices_.count(voice);
    return Mix_Playing(ch) && !Mix_Paused(ch);
}

void MixerBackend::PauseAll(bool paused) {
    if (paused == allPaused_) return;
    allPaused_ = paused;
    if (paused) {
        Mix_Pause(-1);
        return;
    }
    // This wakes paused voices as well, so those marked by Pause are paused again right after.
    Mix_Resume(-1);
    for (int voice : pausedVoices_)
        if (int ch = ChannelOf(voice); ch >= 0 && !WaitsForSong(voice)) Mix_Pause(ch);
    // Songs that finished decoding during the pause were held back by `allPaused_` and start now.
    Update();
}

int MixerBackend::OneShotsSounding() const {
    int n = 0;
    // Voice channels lie above this range and are not counted; a paused one-shot still is.
    for (int ch = 0; ch < kOneShotChannels; ++ch)
        if (Mix_Playing(ch)) ++n;
    return n;
}

}  // namespace engine
