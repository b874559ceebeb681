#include "engine/assets/ArtReadAhead.h"

#include <algorithm>
#include <exception>
#include <system_error>

#include <SDL.h>

#if defined(__linux__)
#include <sched.h>
#endif

namespace engine {

namespace {

// The processors this process may run on: hardware_concurrency counts the machine's
// even under taskset, and threads past the allowed set only take turns.
std::size_t UsableProcessors() {
    std::size_t count = std::thread::hardware_concurrency();
#if defined(__linux__)
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    if (sched_getaffinity(0, sizeof allowed, &allowed) == 0) {
        const auto pinned = static_cast<std::size_t>(CPU_COUNT(&allowed));
        if (pinned > 0 && (count == 0 || pinned < count)) count = pinned;
    }
#endif
    return count;
}

}  // namespace

std::size_t ArtReadAhead::DefaultWorkers() {
    const std::size_t processors = UsableProcessors();
    return std::clamp<std::size_t>(processors > 1 ? processors - 1 : 1, 1, kMaxWorkers);
}

ArtReadAhead::ArtReadAhead(std::size_t workers, Decoder decode)
    : workers_(std::max<std::size_t>(workers, 1)), decode_(decode) {
    // Room for every worker up front: adding one never reallocates (or throws).
    threads_.reserve(workers_);
}

ArtReadAhead::~ArtReadAhead() {
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
        queue_.clear();
    }
    wake_.notify_all();
    for (std::thread& t : threads_) t.join();
    for (Jobs* jobs : {&pictures_, &atlases_})
        for (auto& [key, job] : *jobs) Free(job);
}

bool ArtReadAhead::Queue(Job& job) {
    queue_.push_back(&job);
    active_ = true;
    wake_.notify_one();
    // One more thread while there is more waiting than running.
    return threads_.size() < workers_ && threads_.size() < queue_.size() + running_;
}

void ArtReadAhead::StartWorker() {
    // Started with the lock free, so the workers already there go on taking jobs; a
    // machine that cannot give a thread leaves the job to its taker.
    try {
        std::thread worker([this] { Work(); });
        std::lock_guard lock(mutex_);
        threads_.push_back(std::move(worker));
    } catch (const std::system_error&) {
    }
}

void ArtReadAhead::AddPicture(const std::string& key, const std::filesystem::path& file) {
    std::unique_lock lock(mutex_);
    auto [it, added] = pictures_.try_emplace(key);
    if (!added) return;
    it->second.key = key;
    it->second.file = file;
    const bool more = Queue(it->second);
    lock.unlock();
    if (more) StartWorker();
}

void ArtReadAhead::AddAtlas(const std::string& name, const std::filesystem::path& file, PictureOf pictureOf) {
    std::unique_lock lock(mutex_);
    auto [it, added] = atlases_.try_emplace(name);
    if (!added) return;
    it->second.atlas = true;
    it->second.key = name;
    it->second.file = file;
    it->second.pictureOf = std::move(pictureOf);
    const bool more = Queue(it->second);
    lock.unlock();
    if (more) StartWorker();
}

void ArtReadAhead::Keep(const std::string& key) {
    std::lock_guard lock(mutex_);
    if (auto [it, added] = pictures_.try_emplace(key); added) it->second.state = State::Taken;
}

void ArtReadAhead::Work() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stop_ || !queue_.empty(); });
        if (stop_) return;
        Job* job = queue_.front();
        queue_.pop_front();
        Run(*job, lock);
    }
}

void ArtReadAhead::Run(Job& job, std::unique_lock<std::mutex>& lock) {
    job.state = State::Running;
    ++running_;
    lock.unlock();
    Job* picture = nullptr;
    std::optional<std::pair<std::string, std::filesystem::path>> named;
    try {
        if (job.atlas) {
            job.json = JsonFile::Read(job.file);
            if (job.json.Ok()) named = job.pictureOf(*job.json.json);
        } else {
            job.picture.file = job.file;
            job.picture.surface = decode_(job.file, job.picture.reason);
        }
    } catch (const std::exception&) {
        job.broke = true;
    }
    lock.lock();
    if (!job.atlas && !job.broke) ++decoded_;
    // The atlas's picture is claimed before the atlas is handed over, so its taker
    // finds it here rather than decoding it a second time.
    if (named) {
        auto [it, added] = pictures_.try_emplace(named->first);
        if (added) {
            picture = &it->second;
            picture->key = named->first;
            picture->file = named->second;
        }
    }
    job.state = State::Done;
    --running_;
    done_.notify_all();
    if (picture) Run(*picture, lock);
}

void ArtReadAhead::Await(Job& job, std::unique_lock<std::mutex>& lock) {
    if (job.state == State::Queued) {
        if (auto queued = std::find(queue_.begin(), queue_.end(), &job); queued != queue_.end()) queue_.erase(queued);
        Run(job, lock);
    }
    // While a worker finishes it, the waiting thread does the next queued job rather
    // than leave its processor idle (on two processors it is half the work).
    while (job.state != State::Done) {
        if (queue_.empty()) {
            done_.wait(lock);
            continue;
        }
        Job* next = queue_.front();
        queue_.pop_front();
        Run(*next, lock);
    }
    job.state = State::Taken;
}

ArtReadAhead::Job* ArtReadAhead::Claim(Jobs& jobs, const std::string& key, const std::filesystem::path& file,
                                       std::unique_lock<std::mutex>& lock) {
    auto [it, added] = jobs.try_emplace(key);
    Job& job = it->second;
    if (added || job.state == State::Taken) {
        job.state = State::Taken;
        return nullptr;
    }
    Await(job, lock);
    if (job.broke || job.file != file) {
        Free(job);
        return nullptr;
    }
    return &job;
}

std::optional<ArtReadAhead::Picture> ArtReadAhead::TakePicture(const std::string& key,
                                                               const std::filesystem::path& file) {
    std::unique_lock lock(mutex_);
    Job* job = Claim(pictures_, key, file, lock);
    if (!job) return std::nullopt;
    return std::exchange(job->picture, Picture{});
}

std::optional<JsonFile::Result> ArtReadAhead::TakeAtlas(const std::string& name, const std::filesystem::path& file) {
    std::unique_lock lock(mutex_);
    Job* job = Claim(atlases_, name, file, lock);
    if (!job) return std::nullopt;
    return std::exchange(job->json, JsonFile::Result{});
}

void ArtReadAhead::Drop() {
    std::unique_lock lock(mutex_);
    queue_.clear();
    done_.wait(lock, [this] { return running_ == 0; });
    for (Jobs* jobs : {&pictures_, &atlases_}) {
        for (auto& [key, job] : *jobs) Free(job);
        jobs->clear();
    }
    active_ = false;
}

std::size_t ArtReadAhead::Decoded() const {
    std::lock_guard lock(mutex_);
    return decoded_;
}

void ArtReadAhead::Free(Job& job) {
    if (job.picture.surface) SDL_FreeSurface(job.picture.surface);
    job.picture.surface = nullptr;
}

}  // namespace engine
