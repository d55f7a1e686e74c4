#pragma once
// Waiting routines as C++20 coroutines:
//   engine::Routine Blink() { co_await engine::WaitForSeconds{0.5f}; ... }
// started with Behaviour::StartCoroutine. A routine runs at once up to its first wait
// and is resumed by the runtime's frame loop; it stops with its behaviour.
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

namespace engine {

enum class WaitKind { None, NextFrame, ScaledSeconds, RealSeconds, EndOfFrame, Until, FixedUpdate };

struct WaitState {
    WaitKind kind = WaitKind::None;
    double until = 0;  // scaled or real time, by kind
    int64_t frame = 0;  // frame the wait began in
    std::function<bool()> predicate;
};

class Routine {
public:
    struct promise_type {
        WaitState wait;
        std::exception_ptr error;

        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (handle_) handle_.destroy();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() {
        if (handle_) handle_.destroy();
    }

    Handle Release() { return std::exchange(handle_, {}); }

private:
    Handle handle_;
};

namespace detail {
// Reads the clock values the waits need without pulling in the runtime header.
double ScaledTimeNow();
double RealTimeNow();
int64_t FrameNow();

template <class Setup>
struct WaitAwaiter {
    Setup setup;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) { setup(h.promise().wait); }
    void await_resume() const noexcept {}
};
}  // namespace detail

// Resumes in the next frame.
struct NextFrame {
    auto operator co_await() const {
        auto s = [](WaitState& w) { w = {WaitKind::NextFrame, 0, detail::FrameNow(), {}}; };
        return detail::WaitAwaiter<decltype(s)>{s};
    }
};

// Resumes once `seconds` of scaled game time have passed (frozen at time scale 0).
struct WaitForSeconds {
    float seconds;
    auto operator co_await() const {
        auto s = [t = seconds](WaitState& w) {
            w = {WaitKind::ScaledSeconds, detail::ScaledTimeNow() + t, detail::FrameNow(), {}};
        };
        return detail::WaitAwaiter<decltype(s)>{s};
    }
};

// Resumes once `seconds` of real time have passed, whatever the time scale.
struct WaitForSecondsRealtime {
    float seconds;
    auto operator co_await() const {
        auto s = [t = seconds](WaitState& w) {
            w = {WaitKind::RealSeconds, detail::RealTimeNow() + t, detail::FrameNow(), {}};
        };
        return detail::WaitAwaiter<decltype(s)>{s};
    }
};

// Resumes at the end of the current frame, after drawing.
struct WaitForEndOfFrame {
    auto operator co_await() const {
        auto s = [](WaitState& w) { w = {WaitKind::EndOfFrame, 0, detail::FrameNow(), {}}; };
        return detail::WaitAwaiter<decltype(s)>{s};
    }
};

// Resumes at the next physics step.
struct WaitForFixedUpdate {
    auto operator co_await() const {
        auto s = [](WaitState& w) { w = {WaitKind::FixedUpdate, 0, detail::FrameNow(), {}}; };
        return detail::WaitAwaiter<decltype(s)>{s};
    }
};

// Resumes in the first frame (after this one) in which `predicate` holds.
struct WaitUntil {
    std::function<bool()> predicate;
    auto operator co_await() const {
        auto s = [p = predicate](WaitState& w) { w = {WaitKind::Until, 0, detail::FrameNow(), p}; };
        return detail::WaitAwaiter<decltype(s)>{s};
    }
};

// A started routine, for StopCoroutine.
struct RoutineHandle {
    uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
};

}  // namespace engine
