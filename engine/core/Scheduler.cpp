/*
 * Keeps timed sequences and scheduled calls in one list and runs those whose wait is over. Start
 * resumes a coroutine up to its first co_await, where WaitAwaiter stores the wait in the promise;
 * RunDue later tests it with IsDue and resumes it again. Finished entries stay in the list until
 * Compact runs with nothing else in progress, so indices remain valid while sequences and calls
 * add more.
 */
#include "engine/core/Scheduler.h"

#include <algorithm>
#include <exception>

#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine {

namespace {
// Scaled waits compare accumulated float frame times against a deadline; a hair of
// slack keeps a 0.1 s wait at 60 frames per second from slipping to a seventh frame.
constexpr double kWaitSlack = 1e-6;
}  // namespace

// Rethrows to read the message and stores it, so the exception does not leave resume(); Resume
// then logs it and ends the sequence.
void Sequence::promise_type::unhandled_exception() {
    try {
        throw;
    } catch (const std::exception& e) {
        error = e.what();
    } catch (...) {
        error = "unknown exception";
    }
}

void detail::WaitAwaiter::await_suspend(Sequence::Handle h) {
    auto& p = h.promise();
    p.wait.kind = kind;
    p.wait.condition = condition;
    if (p.scheduler) {
        Time& t = p.scheduler->GetTime();
        // Stored for every kind, as IsDue refuses to end a wait in the frame it began. A 0.5 s
        // wait begun at game time 10.0 gets the deadline 10.5.
        p.wait.frame = t.FrameCount();
        if (kind == SequenceWait::Kind::ScaledSeconds) p.wait.deadline = t.GameTime() + seconds;
        if (kind == SequenceWait::Kind::RealSeconds) p.wait.deadline = t.UnscaledTime() + seconds;
    }
}

Scheduler::~Scheduler() {
    for (auto& e : entries_)
        if (e.handle) e.handle.destroy();
}

SequenceId Scheduler::Start(const void* owner, std::shared_ptr<Liveness> life, std::string name, Sequence sequence) {
    Sequence::Handle h = sequence.Release();
    if (!h) return {};
    h.promise().scheduler = this;
    Entry e;
    e.id = nextId_++;
    e.owner = owner;
    e.life = std::move(life);
    e.name = std::move(name);
    e.handle = h;
    entries_.push_back(std::move(e));
    // Taken before Resume, as the sequence may start others and back() would then be a different
    // entry.
    SequenceId id{entries_.back().id};
    Resume(entries_.size() - 1);
    return id;
}

SequenceId Scheduler::Schedule(const void* owner, std::shared_ptr<Liveness> life, std::string name,
                               double delaySeconds, std::function<void()> call) {
    Entry e;
    e.id = nextId_++;
    e.owner = owner;
    e.life = std::move(life);
    e.name = std::move(name);
    e.call = std::move(call);
    e.callWait.kind = SequenceWait::Kind::ScaledSeconds;
    e.callWait.frame = time_.FrameCount();
    // A delay of zero or less gives a deadline already met, yet the frame test in IsDue holds the
    // call until the next frame.
    e.callWait.deadline = time_.GameTime() + delaySeconds;
    entries_.push_back(std::move(e));
    return {entries_.back().id};
}

void Scheduler::Finish(Entry& e) {
    if (e.finished) return;
    e.finished = true;
    // A coroutine may only be destroyed while suspended. One that stops itself keeps its handle
    // here, and Resume destroys it once control is back.
    if (e.handle && !e.running) {
        e.handle.destroy();
        e.handle = {};
    }
    e.call = nullptr;
}

void Scheduler::Stop(SequenceId id) {
    for (auto& e : entries_)
        if (e.id == id.value) Finish(e);
}

void Scheduler::StopNamed(const void* owner, std::string_view name) {
    for (auto& e : entries_)
        if (e.owner == owner && !e.isCall() && e.name == name) Finish(e);
}

void Scheduler::StopAllSequences(const void* owner) {
    for (auto& e : entries_)
        if (e.owner == owner && !e.isCall()) Finish(e);
}

void Scheduler::CancelScheduled(const void* owner, std::string_view name) {
    for (auto& e : entries_)
        if (e.owner == owner && e.isCall() && (name.empty() || e.name == name)) Finish(e);
}

void Scheduler::ForgetOwner(const void* owner) {
    for (auto& e : entries_)
        if (e.owner == owner) Finish(e);
}

bool Scheduler::IsRunning(SequenceId id) const {
    for (const auto& e : entries_)
        if (e.id == id.value) return !e.finished;
    return false;
}

std::size_t Scheduler::CountNamed(const void* owner, std::string_view name) const {
    return static_cast<std::size_t>(std::count_if(entries_.begin(), entries_.end(), [&](const Entry& e) {
        return !e.finished && e.owner == owner && e.name == name;
    }));
}

std::size_t Scheduler::PendingCount() const {
    return static_cast<std::size_t>(
        std::count_if(entries_.begin(), entries_.end(), [](const Entry& e) { return !e.finished; }));
}

bool Scheduler::IsDue(const SequenceWait& w) const {
    if (time_.FrameCount() <= w.frame) return false;  // never in the frame the wait began
    switch (w.kind) {
        case SequenceWait::Kind::None:
        case SequenceWait::Kind::Frame: return true;
        case SequenceWait::Kind::ScaledSeconds: return time_.GameTime() + kWaitSlack >= w.deadline;
        case SequenceWait::Kind::RealSeconds: return time_.UnscaledTime() + kWaitSlack >= w.deadline;
        // An unset condition counts as met, because calling an empty std::function would throw.
        case SequenceWait::Kind::Until: return !w.condition || w.condition();
    }
    return true;
}

void Scheduler::Resume(std::size_t index) {
    // Copied out, since the sequence may start others and move the entries in memory.
    Sequence::Handle h = entries_[index].handle;
    entries_[index].running = true;
    ++runDepth_;
    h.resume();
    --runDepth_;
    // The entry vector may have grown while the sequence ran; index stays valid.
    Entry& e = entries_[index];
    e.running = false;
    if (!h.promise().error.empty()) {
        log_.Error("timed sequence \"" + e.name + "\" failed: " + h.promise().error);
        h.promise().error.clear();
        e.finished = true;
    }
    // final_suspend always suspends, so a sequence that ran to its end still has its coroutine
    // state, which done() needs and which must be destroyed here.
    if (h.done() || e.finished) {
        e.finished = true;
        h.destroy();
        e.handle = {};
    }
}

void Scheduler::RunDue() {
    ++runDepth_;
    // Entries added while running (new sequences, new calls) are appended and are
    // never due in the frame they began, so one pass in index order is start order.
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        Entry& e = entries_[i];
        if (e.finished) continue;
        // An entry without a life token is not tied to any owner's death and passes this test.
        if (e.life && !e.life->alive) {
            Finish(e);
            continue;
        }
        if (e.isCall()) {
            if (!IsDue(e.callWait)) continue;
            // Moved out and marked finished first: the call may schedule more and reallocate
            // entries_, which would move the function while it runs and leave e dangling.
            auto call = std::move(e.call);
            e.finished = true;
            if (call) call();
        } else {
            if (!IsDue(e.handle.promise().wait)) continue;
            Resume(i);
        }
    }
    --runDepth_;
    // Skipped when RunDue was entered from inside a running sequence or call, whose outer loop
    // still counts by index.
    if (runDepth_ == 0) Compact();
}

void Scheduler::Compact() {
    entries_.erase(std::remove_if(entries_.begin(), entries_.end(),
                                  [](const Entry& e) { return e.finished && !e.running && !e.handle; }),
                   entries_.end());
}

}  // namespace engine
