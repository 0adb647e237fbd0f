#pragma once
#include <coroutine>
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {

/// A fire-and-forget routine. It runs at once inside its starter up to its first `co_await`,
/// then the scheduler owns it; nobody awaits it. It is bound to the component that was running
/// when it started: once that component is destroyed the routine is dropped without resuming.
/// A fault inside it ends the routine alone and is logged.
class Task {
public:
    struct State {
        bool done = false;
        bool objectBound = false;  // stops when its object is switched off
        unsigned epoch = 0;        // the owner's disable epoch when bound
    };

    struct promise_type {
        promise_type();
        Task get_return_object() { return Task(state); }
        std::suspend_never initial_suspend() noexcept { return {}; }
        std::suspend_never final_suspend() noexcept {
            state->done = true;
            return {};
        }
        void return_void() {}
        void unhandled_exception();

        std::shared_ptr<State> state = std::make_shared<State>();
        Ref<Component> owner;
        bool hasOwner = false;
    };
    using Handle = std::coroutine_handle<promise_type>;

    Task() = default;
    bool IsDone() const { return !state_ || state_->done; }
    /// Makes the routine stop when its owner's object is switched off (the object routine kind).
    void BindToObject();

private:
    explicit Task(std::shared_ptr<State> s) : state_(std::move(s)) {}
    std::shared_ptr<State> state_;
    Ref<Component> owner_;
    friend struct promise_type;
};

}  // namespace engine
