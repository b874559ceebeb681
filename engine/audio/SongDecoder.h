#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace engine {

/// The sample layout of the audio device: what decoded songs are converted to.
struct DeviceFormat {
    int rate = 0;                ///< frames per second (Hz)
    std::uint16_t format = 0;    ///< an SDL audio format (AUDIO_S16SYS...)
    int channels = 0;            ///< interleaved channels per frame
};

/// Decodes Ogg Vorbis songs into the device's format on one worker thread of its own,
/// so the frame that asks for a song never waits for its decode (a 100 s song takes a
/// few hundred ms). One job per request; the caller polls it or waits on the
/// decoder's completion signal. Nothing of SDL_mixer is touched off the main thread:
/// the worker reads the file with libvorbisfile and converts with an SDL_AudioStream
/// of its own.
class SongDecoder {
public:
    /// One song's decode: filled by the worker, read by the caller once Done().
    class Job {
    public:
        /// The decode has ended: samples ready, failed or cancelled.
        bool Done() const;
        /// Why the decode failed (path and reason), "" when it did not. Done() first.
        const std::string& Error() const { return error_; }
        /// The samples in the device's format. Done() first.
        std::vector<std::uint8_t>& Samples() { return samples_; }
        /// Asks the worker to give the job up; its samples are dropped.
        void Cancel() { cancelled_.store(true, std::memory_order_relaxed); }
        bool Cancelled() const { return cancelled_.load(std::memory_order_relaxed); }

        Job(std::filesystem::path file, std::shared_ptr<std::atomic<std::size_t>> bytesHeld);
        ~Job();
        Job(const Job&) = delete;
        Job& operator=(const Job&) = delete;

    private:
        friend class SongDecoder;
        void Keep(std::vector<std::uint8_t> samples);

        const std::filesystem::path file_;
        std::shared_ptr<std::atomic<std::size_t>> bytesHeld_;
        std::atomic<bool> cancelled_{false};
        std::atomic<bool> done_{false};
        // Written by the worker before done_ is set, read by the caller after.
        std::string error_;
        std::vector<std::uint8_t> samples_;
    };

    explicit SongDecoder(DeviceFormat device);
    /// Cancels what is queued or decoding and joins the worker.
    ~SongDecoder();
    SongDecoder(const SongDecoder&) = delete;
    SongDecoder& operator=(const SongDecoder&) = delete;

    /// Queues the decode of `file` and returns at once (the worker starts on first use).
    std::shared_ptr<Job> Start(const std::filesystem::path& file);
    /// Blocks until every job started so far is done.
    void WaitIdle();
    /// Bytes of decoded samples alive in jobs right now, wherever they are held.
    std::size_t BytesHeld() const { return bytesHeld_->load(); }

private:
    void Run();
    void Decode(Job& job) const;

    const DeviceFormat device_;
    std::shared_ptr<std::atomic<std::size_t>> bytesHeld_;
    std::mutex lock_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::deque<std::shared_ptr<Job>> queue_;
    std::shared_ptr<Job> current_;  // the job the worker decodes
    bool quit_ = false;
    std::thread worker_;
};

}  // namespace engine
