#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/scene/JsonFile.h"

struct SDL_Surface;

namespace engine {

/// Decodes pictures, and reads the atlas files that name theirs, on a few worker
/// threads while the main thread builds the scene that will ask for them. The main
/// thread takes each result when it gets to it, doing a job itself when no worker
/// has started it yet, so a failure is reported by whoever asked, in the order they
/// asked; nothing here logs. Results nobody took are dropped with Drop.
/// Add, Take and Drop are for one thread (the asset library's).
class ArtReadAhead {
public:
    /// A decoded picture or, with a null surface, the reason it could not be
    /// (the text the decoder gave). The taker owns the surface.
    struct Picture {
        std::filesystem::path file;
        SDL_Surface* surface = nullptr;
        std::string reason;
    };
    /// Decodes `file` into a new surface, or null with `reason`; called on workers.
    using Decoder = SDL_Surface* (*)(const std::filesystem::path& file, std::string& reason);
    /// The picture an atlas file names, as its key and the file it is read from;
    /// nothing when the atlas names none that can be found. Called on workers.
    using PictureOf = std::function<std::optional<std::pair<std::string, std::filesystem::path>>(const nlohmann::json&)>;

    /// Decoding more pictures at once than a level holds gains nothing.
    static constexpr std::size_t kMaxWorkers = 8;
    /// One thread per processor this process may run on, less the main thread's;
    /// from 1 to kMaxWorkers.
    static std::size_t DefaultWorkers();

    /// Starts up to `workers` threads (at least one) as jobs arrive.
    ArtReadAhead(std::size_t workers, Decoder decode);
    /// Waits for the jobs running and frees every result not taken.
    ~ArtReadAhead();
    ArtReadAhead(const ArtReadAhead&) = delete;
    ArtReadAhead& operator=(const ArtReadAhead&) = delete;

    /// Queues the picture `key`, read from `file`, unless `key` is known here already.
    void AddPicture(const std::string& key, const std::filesystem::path& file);
    /// Queues the atlas `name`: its JSON read from `file`, then the picture it names
    /// (see PictureOf) decoded unless that key is known here already.
    void AddAtlas(const std::string& name, const std::filesystem::path& file, PictureOf pictureOf);
    /// `key` is loaded already: it is never decoded here.
    void Keep(const std::string& key);
    /// True from the first Add until Drop.
    bool Active() const { return active_; }

    /// The picture `key` if it was read ahead from `file`, once it is ready; nothing
    /// when it was not asked for, was read from another file or could not be tried.
    /// Either way the key is the caller's from then on.
    std::optional<Picture> TakePicture(const std::string& key, const std::filesystem::path& file);
    /// The atlas file `name` as JsonFile::Read gave it, under the same terms.
    std::optional<JsonFile::Result> TakeAtlas(const std::string& name, const std::filesystem::path& file);

    /// Forgets everything queued or not taken (waiting for the jobs running); the
    /// same keys may be read ahead again afterwards.
    void Drop();
    /// Pictures decoded here so far.
    std::size_t Decoded() const;

private:
    enum class State { Queued, Running, Done, Taken };
    struct Job {
        bool atlas = false;
        std::string key;
        std::filesystem::path file;
        State state = State::Queued;
        /// The work threw (out of memory and the like): the taker does it itself.
        bool broke = false;
        Picture picture;
        JsonFile::Result json;
        PictureOf pictureOf;
    };
    using Jobs = std::map<std::string, Job, std::less<>>;

    /// Queues `job` under the lock; true when one more worker should start.
    bool Queue(Job& job);
    void StartWorker();
    void Work();
    /// Runs `job` with the lock released around the work; `lock` is held on return.
    void Run(Job& job, std::unique_lock<std::mutex>& lock);
    /// Waits for `job` (doing it here when still queued) and marks it taken.
    void Await(Job& job, std::unique_lock<std::mutex>& lock);
    /// The finished job `key` read from `file`, taken; null when there is none to use.
    Job* Claim(Jobs& jobs, const std::string& key, const std::filesystem::path& file,
               std::unique_lock<std::mutex>& lock);
    void Free(Job& job);

    const std::size_t workers_;
    const Decoder decode_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable done_;
    Jobs pictures_;
    Jobs atlases_;
    std::deque<Job*> queue_;
    std::size_t running_ = 0;
    std::size_t decoded_ = 0;
    bool stop_ = false;
    bool active_ = false;
    std::vector<std::thread> threads_;
};

}  // namespace engine
