#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Sequence.h"

namespace engine {

class Log;
class Time;

/// Runs timed sequences and scheduled calls of one scene, in start order, at the
/// point of the frame after all per-frame hooks. Main thread only.
class Scheduler {
public:
    Scheduler(Time& time, Log& log) : time_(time), log_(log) {}
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    /// Starts `sequence` for `owner` (tracked by `life`) and runs it synchronously up
    /// to its first wait. Returns an id that stays valid (and harmless) forever.
    SequenceId Start(const void* owner, std::shared_ptr<Liveness> life, std::string name, Sequence sequence);
    /// Calls `call` once, `delaySeconds` of scaled time from now (on a later frame).
    SequenceId Schedule(const void* owner, std::shared_ptr<Liveness> life, std::string name, double delaySeconds,
                        std::function<void()> call);

    void Stop(SequenceId id);
    /// Stops every sequence of this owner with this name.
    void StopNamed(const void* owner, std::string_view name);
    /// Stops every sequence (not scheduled call) of this owner.
    void StopAllSequences(const void* owner);
    /// Cancels scheduled calls of this owner with this name (all names when empty).
    void CancelScheduled(const void* owner, std::string_view name = {});
    /// Drops everything the owner started (on destruction).
    void ForgetOwner(const void* owner);

    bool IsRunning(SequenceId id) const;
    /// Number of live sequences of this owner with this name.
    std::size_t CountNamed(const void* owner, std::string_view name) const;
    /// Live sequences and pending calls.
    std::size_t PendingCount() const;

    /// Engine use: resume every sequence and fire every call whose wait has ended.
    void RunDue();

    Time& GetTime() const { return time_; }

private:
    struct Entry {
        std::uint64_t id = 0;
        const void* owner = nullptr;
        std::shared_ptr<Liveness> life;
        std::string name;
        Sequence::Handle handle;         // a sequence, or
        std::function<void()> call;      // a scheduled call
        SequenceWait callWait;
        bool running = false;
        bool finished = false;
        bool isCall() const { return !handle; }
    };

    bool IsDue(const SequenceWait& wait) const;
    void Resume(std::size_t index);
    void Finish(Entry& e);
    void Compact();

    Time& time_;
    Log& log_;
    std::vector<Entry> entries_;
    std::uint64_t nextId_ = 1;
    int runDepth_ = 0;
};

}  // namespace engine
