#pragma once
// Timed routines: C++20 coroutines owned by a component and resumed by the
// engine between the frame updates and the late updates.
//
//   engine::Routine Blink(float period) {
//       for (;;) { toggle(); co_await engine::wait(period); }
//   }
//
// A started routine runs at once up to its first suspension. It stops when it
// returns, when its component's stopAllRoutines() is called, or when its
// object is deactivated or destroyed (its frame is then destroyed without
// resuming, so locals are cleaned up).

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

namespace engine {

using RoutineId = std::uint64_t;

class Routine {
  public:
    enum class WaitKind { NextFrame, GameTime, UnscaledTime, Condition };

    struct promise_type {
        WaitKind waitKind = WaitKind::NextFrame;
        double resumeAt = 0.0;  // on the clock of waitKind
        std::function<bool()> condition;
        // An exception that ended the routine, for the scheduler to report.
        std::exception_ptr failure;

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { failure = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle handle) : handle_(handle) {}
    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            reset();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { reset(); }

    // Hands the coroutine frame over to the scheduler.
    Handle release() { return std::exchange(handle_, {}); }
    explicit operator bool() const { return static_cast<bool>(handle_); }

  private:
    void reset() {
        if (handle_)
            handle_.destroy();
        handle_ = {};
    }
    Handle handle_;
};

namespace detail {
double gameClock();
double unscaledClock();

struct RoutineAwaiter {
    Routine::WaitKind kind;
    double seconds = 0.0;
    std::function<bool()> condition;

    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle handle) {
        auto& promise = handle.promise();
        promise.waitKind = kind;
        promise.condition = std::move(condition);
        if (kind == Routine::WaitKind::GameTime)
            promise.resumeAt = gameClock() + seconds;
        if (kind == Routine::WaitKind::UnscaledTime)
            promise.resumeAt = unscaledClock() + seconds;
    }
    void await_resume() const noexcept {}
};
}  // namespace detail

// Resume after this many seconds of game time (stopped by a time scale of 0);
// never before the next frame.
inline detail::RoutineAwaiter wait(float seconds) {
    return {Routine::WaitKind::GameTime, seconds, {}};
}
// Resume after this many seconds of real time, paused or not.
inline detail::RoutineAwaiter waitUnscaled(float seconds) {
    return {Routine::WaitKind::UnscaledTime, seconds, {}};
}
// Resume in the next frame.
inline detail::RoutineAwaiter nextFrame() {
    return {Routine::WaitKind::NextFrame, 0.0, {}};
}
// Resume in the first frame at whose routine stage the condition holds.
inline detail::RoutineAwaiter waitUntil(std::function<bool()> condition) {
    return {Routine::WaitKind::Condition, 0.0, std::move(condition)};
}

}  // namespace engine
