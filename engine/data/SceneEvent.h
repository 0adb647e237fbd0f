#pragma once
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/data/Fields.h"

namespace engine {

/// One scene binding: call "Type.Method" on a component of `target`, with `arg` when data gives one.
struct SceneEventBinding {
    Ref<SceneObject> target;
    std::string method;
    EventArg arg;
};

/// Event bound in scene data (a button's click, a toggle's change).
/// JSON: [{"target": {"ref": 5}, "method": "MainButton.OnButtonDown", "arg": 0}]
class SceneEvent {
public:
    std::vector<SceneEventBinding> bindings;
    /// Calls every binding; a binding without its own argument gets `dynamicArg`.
    void Invoke(const EventArg& dynamicArg = {}) const;
    bool Empty() const { return bindings.empty(); }
};

template <>
struct FieldCodec<SceneEvent> {
    static void Load(SceneEvent& v, const Json& j, LoadContext& ctx);
    static void Clone(SceneEvent& dst, const SceneEvent& src, CloneContext& ctx);
};

}  // namespace engine
