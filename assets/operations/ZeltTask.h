#pragma once
// A one-shot awaitable of an operation's result. It is resolved once; continuations (a
// coroutine awaiting it, or callbacks given to ContinueWith) never run inside the call that
// resolves it: they are posted to the task scheduler. Awaiting a resolved task goes on at
// once. A ZeltTask is also a coroutine return type:
//   assets::ZeltTask<int> Twice(AsyncOperationHandle<int> h) { co_return 2 * co_await h.Task(); }
#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include "assets/operations/TaskScheduler.h"
#include "engine/core/Log.h"

namespace assets {

template <class T>
class ZeltTask;

namespace detail {

struct Unit {};

template <class T>
struct TaskState {
    using Stored = std::conditional_t<std::is_void_v<T>, Unit, T>;
    bool resolved = false;
    Stored value{};
    std::vector<std::function<void()>> continuations;

    void Resolve(Stored v) {
        if (resolved) return;
        resolved = true;
        value = std::move(v);
        auto pending = std::move(continuations);
        continuations.clear();
        ITaskScheduler& scheduler = TaskScheduler::Current();
        for (auto& c : pending) scheduler.Post(std::move(c));
    }
    void Then(std::function<void()> c) {
        if (resolved)
            TaskScheduler::Current().Post(std::move(c));
        else
            continuations.push_back(std::move(c));
    }
};

template <class T>
struct TaskPromiseBase {
    std::shared_ptr<TaskState<T>> state = std::make_shared<TaskState<T>>();
    void return_value(T v) { state->Resolve(std::move(v)); }
};
template <>
struct TaskPromiseBase<void> {
    std::shared_ptr<TaskState<void>> state = std::make_shared<TaskState<void>>();
    void return_void() { state->Resolve(Unit{}); }
};

}  // namespace detail

template <class T>
class ZeltTask {
public:
    using State = detail::TaskState<T>;

    // A task that is never resolved (the default of an absent awaitable).
    ZeltTask() : state_(std::make_shared<State>()) {}
    explicit ZeltTask(std::shared_ptr<State> state) : state_(std::move(state)) {}

    bool IsCompleted() const { return state_->resolved; }
    // The result once resolved (the default value before).
    const typename State::Stored& Result() const { return state_->value; }

    // Calls `fn` with the result on the main loop once the task is resolved.
    template <class F>
    void ContinueWith(F fn) const {
        auto state = state_;
        state_->Then([state, fn = std::move(fn)]() mutable {
            if constexpr (std::is_void_v<T>)
                fn();
            else
                fn(state->value);
        });
    }

    // Resolves the task (a second call changes nothing).
    void Resolve(typename State::Stored value) const { state_->Resolve(std::move(value)); }

    bool await_ready() const noexcept { return state_->resolved; }
    void await_suspend(std::coroutine_handle<> h) const {
        state_->Then([h] { h.resume(); });
    }
    T await_resume() const {
        if constexpr (!std::is_void_v<T>) return state_->value;
    }

    struct promise_type : detail::TaskPromiseBase<T> {
        ZeltTask get_return_object() { return ZeltTask(this->state); }
        std::suspend_never initial_suspend() noexcept { return {}; }
        std::suspend_never final_suspend() noexcept { return {}; }
        // A task carries no error: a body that throws is reported and its task stays unresolved.
        void unhandled_exception() noexcept {
            try {
                std::rethrow_exception(std::current_exception());
            } catch (const std::exception& e) {
                engine::Log::Exception(e);
            } catch (...) {
                engine::Log::Error("unknown exception in an awaiting routine");
            }
        }
    };

private:
    std::shared_ptr<State> state_;
};

}  // namespace assets
