#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Guard.h"
#include "engine/data/SceneEvent.h"

namespace engine {

/// An interface event (a click, a value change): the bindings from scene data plus listeners
/// added in code. RemoveAllListeners drops the code listeners only; scene bindings stay.
/// Invoke runs the scene bindings first, then the code listeners, each guarded.
/// JSON (the scene bindings): [{"target": {"ref": 5}, "method": "Type.Method", "arg": 0}]
template <class... Args>
class UiEvent {
public:
    SceneEvent bindings;

    void AddListener(std::function<void(Args...)> listener) { listeners_.push_back(std::move(listener)); }
    void RemoveAllListeners() { listeners_.clear(); }
    int ListenerCount() const { return static_cast<int>(listeners_.size()); }

    /// `owner` is named in the log when a listener fails.
    void Invoke(Component* owner, Args... args) const {
        if constexpr (sizeof...(Args) == 0) {
            bindings.Invoke();
        } else {
            bindings.Invoke(EventArg(args...));
        }
        auto copy = listeners_;  // a listener may add or remove listeners
        for (auto& l : copy) RunGuarded(owner, name, [&] { l(args...); });
    }

    const char* name = "listener";

private:
    std::vector<std::function<void(Args...)>> listeners_;
};

template <class... Args>
struct FieldCodec<UiEvent<Args...>> {
    static void Load(UiEvent<Args...>& v, const Json& j, LoadContext& ctx) {
        FieldCodec<SceneEvent>::Load(v.bindings, j, ctx);
    }
    static void Clone(UiEvent<Args...>& dst, const UiEvent<Args...>& src, CloneContext& ctx) {
        FieldCodec<SceneEvent>::Clone(dst.bindings, src.bindings, ctx);
    }
};

}  // namespace engine
