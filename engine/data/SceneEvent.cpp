/*
 * Loads, clones and fires the method calls that scene data binds to events. Load checks only the
 * shape of a binding; its "Type.Method" text is looked up at each Invoke, through the target's
 * components and the registry's method table. A binding that cannot be resolved is logged and
 * skipped, and the rest still run.
 */
#include "engine/data/SceneEvent.h"

#include "engine/core/Excerpt.h"
#include "engine/core/Guard.h"
#include "engine/core/Log.h"
#include "engine/data/ComponentRegistry.h"

namespace engine {

void SceneEvent::Invoke(const EventArg& dynamicArg) const {
    // Copy first: a handler may rebind or destroy the owner of this event.
    std::vector<SceneEventBinding> copy = bindings;
    for (auto& b : copy) {
        // Read anew for each binding, since an earlier handler may have destroyed this target.
        SceneObject* target = b.target.Get();
        if (!target) {
            Log::Error("Scene event '{0}': its target object is missing", b.method);
            continue;
        }
        // "MainButton.OnButtonDown" splits at the first dot into the component type and the method
        // name.
        auto dot = b.method.find('.');
        std::string type = b.method.substr(0, dot);
        std::string method = dot == std::string::npos ? std::string() : b.method.substr(dot + 1);
        Component* c = FindComponentByTypeName(*target, type);
        const ComponentType* info = ComponentRegistry::Find(type);
        const MethodInfo* m = nullptr;
        if (info)
            for (auto& mi : *info->methods)
                if (mi.name == method) m = &mi;
        if (!c || !m) {
            Log::Error("Scene event: '{0}' has no method '{1}'", Excerpt(target->name), Excerpt(b.method));
            continue;
        }
        // Only an unset argument gives way to the caller's: a bound 0 or false is still passed on.
        const EventArg& arg = std::holds_alternative<std::monostate>(b.arg) ? dynamicArg : b.arg;
        RunGuarded(c, b.method.c_str(), [&] { m->invoke(c, arg); });
    }
}

void FieldCodec<SceneEvent>::Load(SceneEvent& v, const Json& j, LoadContext& ctx) {
    if (!j.is_array()) ctx.Fail("expected a list of {\"target\", \"method\", \"arg\"}");
    v.bindings.clear();
    std::string base = ctx.field;
    for (size_t i = 0; i < j.size(); ++i) {
        ctx.field = base + "[" + std::to_string(i) + "]";
        const Json& e = j[i];
        if (!e.is_object() || !e.contains("target") || !e.contains("method") || !e["method"].is_string())
            ctx.Fail("expected {\"target\": {\"ref\": id}, \"method\": \"Type.Method\"}");
        SceneEventBinding b;
        // A null target loads as an empty reference; Invoke then reports it.
        FieldCodec<Ref<SceneObject>>::Load(b.target, e["target"], ctx);
        b.method = e["method"].get<std::string>();
        if (b.method.find('.') == std::string::npos) ctx.Fail("method must read \"Type.Method\"");
        if (e.contains("arg")) {
            const Json& a = e["arg"];
            // Integers are tested before numbers in general, which include them: 3 is stored as an
            // int, 3.5 as a float. A null leaves the argument unset, as if it were not given.
            if (a.is_boolean()) b.arg = a.get<bool>();
            else if (a.is_number_integer()) b.arg = JsonInteger<int>(a, ctx);
            else if (a.is_number()) b.arg = JsonFloat(a, ctx);
            else if (a.is_string()) b.arg = a.get<std::string>();
            else if (!a.is_null()) ctx.Fail("arg must be a number, a bool or a string");
        }
        v.bindings.push_back(std::move(b));
    }
    ctx.field = base;
}

void FieldCodec<SceneEvent>::Clone(SceneEvent& dst, const SceneEvent& src, CloneContext& ctx) {
    // The copy brings over methods and arguments, but its targets still name the source's objects.
    // The loop re-points those inside the cloned tree and leaves targets outside it as they were.
    dst.bindings = src.bindings;
    for (size_t i = 0; i < src.bindings.size(); ++i)
        FieldCodec<Ref<SceneObject>>::Clone(dst.bindings[i].target, src.bindings[i].target, ctx);
}

}  // namespace engine
