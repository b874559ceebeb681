/*
 * Start queues a job and wakes one worker thread, which takes jobs in order, decodes each with
 * libvorbisfile, converts the samples through an SDL audio stream and hands them to the job. One
 * mutex guards the queue, the current job and the quit flag; a job's results are passed to the
 * caller by its done flag instead. Jobs and decoder share a byte counter that stays alive as long
 * as either does, so a job may outlive the decoder.
 */
#include "engine/audio/SongDecoder.h"

#include <SDL.h>
#include <vorbis/vorbisfile.h>

#include "engine/audio/VorbisFile.h"

namespace engine {

namespace {

// Bytes asked of libvorbisfile per read: small enough that a cancel is noticed
// within a fraction of a millisecond of decoding.
constexpr int kReadBytes = 16384;

/// Owns an SDL audio stream (format, channel and rate conversion).
class ConversionStream {
public:
    explicit ConversionStream(SDL_AudioStream* s) : stream_(s) {}
    ~ConversionStream() {
        if (stream_) SDL_FreeAudioStream(stream_);
    }
    ConversionStream(const ConversionStream&) = delete;
    ConversionStream& operator=(const ConversionStream&) = delete;
    SDL_AudioStream* Get() const { return stream_; }

    /// Appends what the stream has converted so far.
    void DrainInto(std::vector<std::uint8_t>& out) const {
        const int ready = SDL_AudioStreamAvailable(stream_);
        if (ready <= 0) return;
        const std::size_t at = out.size();
        out.resize(at + static_cast<std::size_t>(ready));
        const int got = SDL_AudioStreamGet(stream_, out.data() + at, ready);
        // Trims to what SDL delivered; a failed get returns -1 and leaves `out` at its old size.
        out.resize(at + static_cast<std::size_t>(got > 0 ? got : 0));
    }

private:
    SDL_AudioStream* stream_;
};

}  // namespace

SongDecoder::Job::Job(std::filesystem::path file, std::shared_ptr<std::atomic<std::size_t>> bytesHeld)
    : file_(std::move(file)), bytesHeld_(std::move(bytesHeld)) {}

// Counts capacity, not size, to match what Keep added: reserved but unused bytes are held memory
// too.
SongDecoder::Job::~Job() { *bytesHeld_ -= samples_.capacity(); }

bool SongDecoder::Job::Done() const { return done_.load(std::memory_order_acquire); }

void SongDecoder::Job::Keep(std::vector<std::uint8_t> samples) {
    *bytesHeld_ -= samples_.capacity();
    samples_ = std::move(samples);
    *bytesHeld_ += samples_.capacity();
}

SongDecoder::SongDecoder(DeviceFormat device)
    : device_(device), bytesHeld_(std::make_shared<std::atomic<std::size_t>>(0)) {}

SongDecoder::~SongDecoder() {
    {
        std::lock_guard<std::mutex> hold(lock_);
        quit_ = true;
        // Cancelled jobs stay queued: the worker still pops each one and marks it done, so a
        // caller polling it is not left waiting.
        for (const auto& job : queue_) job->Cancel();
        if (current_) current_->Cancel();
    }
    wake_.notify_all();
    // Joined with the lock released, since the worker needs it to finish its loop.
    if (worker_.joinable()) worker_.join();
}

std::shared_ptr<SongDecoder::Job> SongDecoder::Start(const std::filesystem::path& file) {
    auto job = std::make_shared<Job>(file, bytesHeld_);
    {
        std::lock_guard<std::mutex> hold(lock_);
        queue_.push_back(job);
        if (!worker_.joinable()) worker_ = std::thread([this] { Run(); });
    }
    wake_.notify_one();
    return job;
}

void SongDecoder::WaitIdle() {
    std::unique_lock<std::mutex> hold(lock_);
    // The job being decoded has already left the queue, so an empty queue alone does not mean
    // idle.
    idle_.wait(hold, [this] { return queue_.empty() && !current_; });
}

void SongDecoder::Run() {
    std::unique_lock<std::mutex> hold(lock_);
    for (;;) {
        wake_.wait(hold, [this] { return quit_ || !queue_.empty(); });
        // Quit is acted on only once the queue is empty; until then the loop keeps taking jobs.
        if (queue_.empty()) return;  // quitting with nothing left
        std::shared_ptr<Job> job = std::move(queue_.front());
        queue_.pop_front();
        current_ = job;
        // Decoding runs unlocked, so Start can queue more songs without waiting for this one.
        hold.unlock();
        if (!job->Cancelled()) Decode(*job);
        // The release store pairs with the acquire load in Done(): a caller that sees true also
        // sees the finished error and samples.
        job->done_.store(true, std::memory_order_release);
        hold.lock();
        // A job its caller has let go of loses its samples now, not with the next one.
        current_.reset();
        job.reset();
        if (queue_.empty()) idle_.notify_all();
    }
}

void SongDecoder::Decode(Job& job) const {
    const std::string path = job.file_.string();
    VorbisFile vf;
    if (const int rc = vf.Open(job.file_); rc != 0) {
        job.error_ = path + ": not a readable Ogg Vorbis file (libvorbisfile error " + std::to_string(rc) + ")";
        return;
    }
    const vorbis_info* info = ov_info(vf.Get(), -1);
    if (!info || info->channels <= 0 || info->rate <= 0) {
        job.error_ = path + ": the song names no channels or sample rate";
        return;
    }
    const int channels = info->channels;
    const long rate = info->rate;
    ConversionStream stream(SDL_NewAudioStream(AUDIO_S16SYS, static_cast<Uint8>(channels), static_cast<int>(rate),
                                               device_.format, static_cast<Uint8>(device_.channels), device_.rate));
    if (!stream.Get()) {
        job.error_ = path + ": cannot convert its samples for the audio device: " + SDL_GetError();
        return;
    }

    std::vector<std::uint8_t> samples;
    const ogg_int64_t total = ov_pcm_total(vf.Get(), -1);
    if (total > 0) {
        const std::size_t frameBytes = static_cast<std::size_t>(SDL_AUDIO_BITSIZE(device_.format) / 8) *
                                       static_cast<std::size_t>(device_.channels);
        // Length after resampling, plus some slack: 4,410,000 frames at 44100 Hz on a 48000 Hz
        // device give 4,800,000 + 1024 frames. At 4 bytes per frame (16-bit stereo) that reserves
        // 19,204,096 bytes, so the vector need not regrow during the decode.
        const std::size_t frames = static_cast<std::size_t>(total) * static_cast<std::size_t>(device_.rate) /
                                       static_cast<std::size_t>(rate) + 1024;
        samples.reserve(frames * frameBytes);
    }
    char buffer[kReadBytes];
    const int bigEndian = SDL_BYTEORDER == SDL_BIG_ENDIAN ? 1 : 0;
    for (;;) {
        // A cancelled job ends with neither error nor samples, and Run still marks it done.
        if (job.Cancelled()) return;
        int section = 0;
        // Asks for signed 16-bit samples in native byte order, matching the AUDIO_S16SYS input of
        // the stream.
        const long got = ov_read(vf.Get(), buffer, kReadBytes, bigEndian, 2, 1, &section);
        if (got == 0) break;
        // OV_HOLE is itself negative, so it must be tested before the general error check.
        if (got == OV_HOLE) continue;  // a damaged page: skipped, as players do
        if (got < 0) {
            job.error_ = path + ": the song cannot be decoded (libvorbisfile error " + std::to_string(got) + ")";
            return;
        }
        // A chained Ogg file may change format between sections, while the stream was set up for
        // the first one's.
        const vorbis_info* now = ov_info(vf.Get(), section);
        if (!now || now->channels != channels || now->rate != rate) {
            job.error_ = path + ": the song changes its channels or sample rate partway";
            return;
        }
        if (SDL_AudioStreamPut(stream.Get(), buffer, static_cast<int>(got)) != 0) {
            job.error_ = path + ": cannot convert its samples for the audio device: " + SDL_GetError();
            return;
        }
        stream.DrainInto(samples);
    }
    // The converter holds back some input for resampling; without the flush the song's last
    // samples would be missing.
    SDL_AudioStreamFlush(stream.Get());
    stream.DrainInto(samples);
    if (samples.empty()) {
        job.error_ = path + ": the song holds no samples";
        return;
    }
    // Reached only after a complete decode, so a failed job never exposes partial samples.
    job.Keep(std::move(samples));
}

}  // namespace engine
