#pragma once
#include <coroutine>
#include <memory>
#include <tuple>
#include <type_traits>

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
        /// A member routine of a component is bound to that component; any other routine to the
        /// component whose callback or routine is running when it starts.
        template <class... Args>
        promise_type(Args&... args) {
            if constexpr (sizeof...(Args) > 0) {
                using First = std::remove_cvref_t<std::tuple_element_t<0, std::tuple<Args...>>>;
                if constexpr (std::is_base_of_v<Component, First>) {
                    BindTo(static_cast<Component*>(&std::get<0>(std::tie(args...))));
                    return;
                }
            }
            BindToCurrent();
        }
        void BindTo(Component* c);
        void BindToCurrent();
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
