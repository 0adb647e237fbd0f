#pragma once
#include <string>
#include <type_traits>
#include <variant>
#include <vector>

#include "engine/data/FieldCodec.h"

namespace engine {

/// A field of a described type: loads from JSON and clones, type-erased.
struct FieldInfo {
    std::string name;
    std::function<void(void* object, const Json& value, LoadContext& ctx)> load;
    std::function<void(void* dst, const void* src, CloneContext& ctx)> clone;
    /// Runs when a component's data leaves the field out (it keeps its default): may refuse the
    /// file through `ctx`, or warn. Unset: leaving the field out is fine.
    std::function<void(LoadContext& ctx)> absent;
};

/// Argument of a scene-bound method call.
using EventArg = std::variant<std::monostate, int, float, bool, std::string>;

/// A method that scene data can bind events to (no argument, int, float, bool or string).
struct MethodInfo {
    std::string name;
    std::function<void(void* object, const EventArg& arg)> invoke;
};

/// The one description of a component or record type: fields by name and bindable methods.
///   static void Describe(Fields<Hint>& f) { f("thisImage", &Hint::thisImage); }
template <class T>
class Fields {
public:
    template <class M, class B>
        requires std::is_base_of_v<B, T>
    Fields& operator()(const char* name, M B::*member) {
        FieldInfo info;
        info.name = name;
        info.load = [member](void* o, const Json& j, LoadContext& ctx) {
            FieldCodec<M>::Load(static_cast<T*>(o)->*member, j, ctx);
        };
        info.clone = [member](void* d, const void* s, CloneContext& ctx) {
            FieldCodec<M>::Clone(static_cast<T*>(d)->*member, static_cast<const T*>(s)->*member, ctx);
        };
        fields.push_back(std::move(info));
        return *this;
    }

    template <class B, class... A>
        requires std::is_base_of_v<B, T>
    Fields& Method(const char* name, void (B::*method)(A...)) {
        static_assert(sizeof...(A) <= 1, "bindable methods take at most one argument");
        MethodInfo info;
        info.name = name;
        info.invoke = [method](void* o, const EventArg& arg) {
            T* self = static_cast<T*>(o);
            if constexpr (sizeof...(A) == 0) {
                (self->*method)();
            } else {
                using Arg = std::remove_cvref_t<std::tuple_element_t<0, std::tuple<A...>>>;
                (self->*method)(Convert<Arg>(arg));
            }
        };
        methods.push_back(std::move(info));
        return *this;
    }

    std::vector<FieldInfo> fields;
    std::vector<MethodInfo> methods;

private:
    template <class Arg>
    static Arg Convert(const EventArg& arg) {
        if constexpr (std::is_same_v<Arg, std::string>) {
            if (auto* s = std::get_if<std::string>(&arg)) return *s;
            return {};
        } else {
            if (auto* i = std::get_if<int>(&arg)) return static_cast<Arg>(*i);
            if (auto* f = std::get_if<float>(&arg)) return static_cast<Arg>(*f);
            if (auto* b = std::get_if<bool>(&arg)) return static_cast<Arg>(*b);
            return Arg{};
        }
    }
};

template <class T>
concept HasDescribe = requires(Fields<T>& f) { T::Describe(f); };

/// The field table of T, built once from T::Describe (empty when T describes nothing).
template <class T>
const Fields<T>& FieldsOf() {
    static const Fields<T> table = [] {
        Fields<T> f;
        if constexpr (HasDescribe<T>) T::Describe(f);
        return f;
    }();
    return table;
}

const FieldInfo* FindField(const std::vector<FieldInfo>& fields, const std::string& name);

/// Plain records with a Describe (sounds, roles, skill slots...) load from a JSON object.
template <class T>
struct FieldCodec<T, std::enable_if_t<HasDescribe<T> && !std::is_base_of_v<Object, T>>> {
    static void Load(T& v, const Json& j, LoadContext& ctx) {
        if (!j.is_object()) ctx.Fail("expected an object");
        std::string base = ctx.field;
        for (auto& [key, value] : j.items()) {
            const FieldInfo* f = FindField(FieldsOf<T>().fields, key);
            ctx.field = base + "." + Excerpt(key);
            if (!f) ctx.Fail("unknown field");
            f->load(&v, value, ctx);
        }
        ctx.field = base;
    }
    static void Clone(T& dst, const T& src, CloneContext& ctx) {
        for (auto& f : FieldsOf<T>().fields) f.clone(&dst, &src, ctx);
    }
};

}  // namespace engine
