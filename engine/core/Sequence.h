#pragma once

#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>

namespace engine {

class Scheduler;

/// What a suspended sequence is waiting for.
struct SequenceWait {
    enum class Kind { None, Frame, ScaledSeconds, RealSeconds, Until };
    Kind kind = Kind::None;
    double deadline = 0.0;          // s, on the scaled or the real clock
    std::uint64_t frame = 0;        // the frame in which the wait began
    std::function<bool()> condition;
};

/// A timed sequence: a C++20 coroutine that a behaviour starts and that waits
/// across frames. Write one as a member function returning Sequence and use
/// `co_await WaitSeconds{s}` and friends. It does nothing until started through
/// Behaviour::StartSequence, which runs it up to its first wait at once.
class Sequence {
public:
    struct promise_type {
        SequenceWait wait;
        Scheduler* scheduler = nullptr;
        Sequence get_return_object() {
            return Sequence(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
        std::string error;
    };
    using Handle = std::coroutine_handle<promise_type>;

    Sequence() = default;
    explicit Sequence(Handle h) : handle_(h) {}
    Sequence(Sequence&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Sequence& operator=(Sequence&& o) noexcept {
        if (this != &o) {
            if (handle_) handle_.destroy();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    Sequence(const Sequence&) = delete;
    Sequence& operator=(const Sequence&) = delete;
    ~Sequence() {
        if (handle_) handle_.destroy();
    }

    /// Hands the coroutine over (to the scheduler).
    Handle Release() { return std::exchange(handle_, {}); }

private:
    Handle handle_;
};

namespace detail {
// Shared body of the awaitables: records the wait on the promise.
struct WaitAwaiter {
    SequenceWait::Kind kind;
    double seconds = 0.0;
    std::function<bool()> condition;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle h);
    void await_resume() const noexcept {}
};
}  // namespace detail

/// Waits `seconds` of scaled game time; frozen while the time scale is 0. A wait of
/// 0 (or less) resumes on the next frame.
struct WaitSeconds {
    double seconds;
    detail::WaitAwaiter operator co_await() const { return {SequenceWait::Kind::ScaledSeconds, seconds, {}}; }
};
/// Waits `seconds` of game time unaffected by the time scale (a hit-stop does not
/// stretch it), on Time::UnscaledTime: like every game frame, the assist game speed
/// slows it in wall-clock terms.
struct WaitRealSeconds {
    double seconds;
    detail::WaitAwaiter operator co_await() const { return {SequenceWait::Kind::RealSeconds, seconds, {}}; }
};
/// Waits until `condition` is true; tested once per frame from the next frame on.
struct WaitUntil {
    std::function<bool()> condition;
    detail::WaitAwaiter operator co_await() const { return {SequenceWait::Kind::Until, 0.0, condition}; }
};
/// Waits one frame.
struct NextFrame {
    detail::WaitAwaiter operator co_await() const { return {SequenceWait::Kind::Frame, 0.0, {}}; }
};

/// Identifies one started sequence or scheduled call. Stale ids are harmless.
struct SequenceId {
    std::uint64_t value = 0;
    explicit operator bool() const { return value != 0; }
    bool operator==(const SequenceId&) const = default;
};

}  // namespace engine
