#pragma once
#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Excerpt.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Vector.h"
#include "engine/data/Asset.h"
#include "engine/data/Assets.h"
#include "engine/data/DataError.h"

namespace engine {

using Json = nlohmann::json;

/// Where a value is being read from, for error messages and reference lookup.
struct LoadContext {
    std::string file;
    std::string objectId;
    // Lists extend this while they load their elements and put the old value back afterwards.
    std::string field;
    // May be left empty; object references then fail as dangling.
    std::function<SceneObject*(const Json& id)> findObject;

    /// "file, object ID, field 'NAME'": the place being read.
    std::string Where() const;
    [[noreturn]] void Fail(const std::string& problem) const;
    /// Fails for a template that could not be built (`error`), as "PLACE: WHAT ERROR". Inside a
    /// template, an error already placed in a template goes on as it is, so that a long chain of
    /// templates names the broken one and the file that holds it, not every level between.
    [[noreturn]] void TemplateBroken(const std::string& what, const DataError& error) const;
};

/// The whole number in `j` as a T: fails naming the value when it is not a whole number, and the
/// value and T's range when it is outside that range.
template <class T>
T JsonInteger(const Json& j, LoadContext& ctx);

/// The number in `j` as a float: fails naming the value when it is not a number, and the value and
/// float's range when it is a finite number beyond that range.
float JsonFloat(const Json& j, LoadContext& ctx);

/// Whether the number in `j` is within float's range (a cast of one beyond it is undefined).
bool FitsFloat(const Json& j);
/// Float's range, for an error line: "-3.4028235e+38 to 3.4028235e+38".
std::string FloatRange();

/// Old object -> new object while cloning a tree; references inside the tree are re-pointed.
struct CloneContext {
    std::unordered_map<const Object*, Object*> map;
    // An object that is not in the map is returned as it is, so references leading out of the
    // cloned tree keep their target.
    Object* Remap(Object* o) const {
        if (!o) return nullptr;
        auto it = map.find(o);
        return it == map.end() ? o : it->second;
    }
};

// Left undefined, so a field type without a codec fails to compile; the second parameter is there
// for enable_if conditions.
template <class T, class = void>
struct FieldCodec;

// ---- plain values ------------------------------------------------------------------------------

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_arithmetic_v<T> || std::is_enum_v<T>>> {
    static void Load(T& v, const Json& j, LoadContext& ctx) {
        if constexpr (std::is_same_v<T, bool>) {
            if (!j.is_boolean()) ctx.Fail("expected true or false");
            v = j.get<bool>();
        } else if constexpr (std::is_enum_v<T>) {
            if (!j.is_number_integer()) ctx.Fail("expected an integer");
            v = static_cast<T>(JsonInteger<std::underlying_type_t<T>>(j, ctx));
        } else if constexpr (std::is_integral_v<T>) {
            v = JsonInteger<T>(j, ctx);
        } else if constexpr (std::is_same_v<T, float>) {
            v = JsonFloat(j, ctx);
        } else {
            if (!j.is_number()) ctx.Fail("expected a number");
            v = static_cast<T>(j.get<double>());
        }
    }
    static void Clone(T& dst, const T& src, CloneContext&) { dst = src; }
};

/// "value V is out of range (RANGE)", V quoted short.
std::string OutOfRange(const Json& j, const std::string& range);
[[noreturn]] void FailOutOfRange(const Json& j, const std::string& low, const std::string& high, LoadContext& ctx);

template <class T>
T JsonInteger(const Json& j, LoadContext& ctx) {
    using Limits = std::numeric_limits<T>;
    if (!j.is_number()) ctx.Fail("expected an integer");
    if (j.is_number_unsigned()) {
        auto u = j.get<std::uint64_t>();
        if (std::in_range<T>(u)) return static_cast<T>(u);
    } else if (j.is_number_integer()) {
        auto s = j.get<std::int64_t>();
        if (std::in_range<T>(s)) return static_cast<T>(s);
    } else {
        double d = j.get<double>();
        if (d != std::trunc(d)) ctx.Fail("expected an integer, got " + Excerpt(j.dump()));
        // Both ends are powers of two (or 0), exact in a double: [min, max + 1).
        if (d >= static_cast<double>(Limits::min()) && d < std::ldexp(1.0, Limits::digits)) return static_cast<T>(d);
    }
    FailOutOfRange(j, std::to_string(Limits::min()), std::to_string(Limits::max()), ctx);
}

template <>
struct FieldCodec<std::string> {
    static void Load(std::string& v, const Json& j, LoadContext& ctx) {
        if (!j.is_string()) ctx.Fail("expected a string");
        v = j.get<std::string>();
    }
    static void Clone(std::string& dst, const std::string& src, CloneContext&) { dst = src; }
};


template <>
struct FieldCodec<Vec2> {
    static void Load(Vec2& v, const Json& j, LoadContext& ctx) {
        if (!j.is_array() || j.size() != 2) ctx.Fail("expected [x, y]");
        v = {JsonFloat(j[0], ctx), JsonFloat(j[1], ctx)};
    }
    static void Clone(Vec2& dst, const Vec2& src, CloneContext&) { dst = src; }
};

template <>
struct FieldCodec<Vec3> {
    static void Load(Vec3& v, const Json& j, LoadContext& ctx) {
        if (!j.is_array() || j.size() < 2 || j.size() > 3) ctx.Fail("expected [x, y] or [x, y, z]");
        v = {JsonFloat(j[0], ctx), JsonFloat(j[1], ctx), j.size() == 3 ? JsonFloat(j[2], ctx) : 0.0f};
    }
    static void Clone(Vec3& dst, const Vec3& src, CloneContext&) { dst = src; }
};

/// Colours: [r, g, b] or [r, g, b, a] with components 0..1, or "#RRGGBB" / "#RRGGBBAA".
template <>
struct FieldCodec<Color> {
    static void Load(Color& v, const Json& j, LoadContext& ctx);
    static void Clone(Color& dst, const Color& src, CloneContext&) { dst = src; }
};

// ---- references --------------------------------------------------------------------------------

Component* FindComponentByTypeName(SceneObject& object, const std::string& typeName);

template <class T>
struct FieldCodec<Ref<T>> {
    static void Load(Ref<T>& v, const Json& j, LoadContext& ctx) {
        if (j.is_null()) {
            v = Ref<T>();
            return;
        }
        if (!j.is_object()) ctx.Fail("expected {\"ref\": id}, {\"template\": path}, {\"asset\": path} or null");
        if constexpr (std::is_base_of_v<Asset, T>) {
            if (!j.contains("asset") || !j["asset"].is_string()) ctx.Fail("expected {\"asset\": path}");
            std::string path = j["asset"].get<std::string>();
            LogPlace place(ctx.Where());  // a missing asset's error line names this reference
            Ref<T> a = Assets::Load<T>(path);
            if (!a) ctx.Fail("asset '" + Excerpt(path, 200) + "' could not be loaded");
            v = a;
        } else {
            if (j.contains("template")) {
                if constexpr (std::is_same_v<T, SceneObject>) {
                    if (!j["template"].is_string()) ctx.Fail("expected {\"template\": path}");
                    std::string path = j["template"].get<std::string>();
                    SceneObject* t = nullptr;
                    try {
                        t = Assets::Template(path);
                    } catch (const DataError& e) {
                        ctx.TemplateBroken("template '" + Excerpt(path, 200) + "' is broken: ", e);
                    }
                    v = Ref<T>(t);
                    return;
                } else {
                    ctx.Fail("a template can only fill an object reference");
                }
            }
            if (!j.contains("ref")) ctx.Fail("expected {\"ref\": id}");
            SceneObject* o = ctx.findObject ? ctx.findObject(j["ref"]) : nullptr;
            if (!o) ctx.Fail("dangling reference to object " + Excerpt(j["ref"].dump()));
            if constexpr (std::is_same_v<T, SceneObject>) {
                v = Ref<T>(o);
            } else {
                T* c = nullptr;
                if (j.contains("component") && j["component"].is_string()) {
                    Component* any = FindComponentByTypeName(*o, j["component"].get<std::string>());
                    c = dynamic_cast<T*>(any);
                    if (!c)
                        ctx.Fail("object " + Excerpt(j["ref"].dump()) + " has no component " +
                                 Excerpt(j["component"].dump()) + " of the field's type");
                } else {
                    c = o->GetComponent<T>();
                    if (!c) ctx.Fail("object " + Excerpt(j["ref"].dump()) + " has no component of the field's type");
                }
                v = Ref<T>(c);
            }
        }
    }
    static void Clone(Ref<T>& dst, const Ref<T>& src, CloneContext& ctx) {
        T* p = src.Get();
        if (!p) {
            dst = src;
            return;
        }
        Object* mapped = ctx.Remap(p);
        dst = Ref<T>(dynamic_cast<T*>(mapped));
    }
};

// ---- containers and records --------------------------------------------------------------------

template <class E>
struct FieldCodec<std::vector<E>> {
    static void Load(std::vector<E>& v, const Json& j, LoadContext& ctx) {
        if (!j.is_array()) ctx.Fail("expected a list");
        v.clear();
        // Emptied first so that elements start from their defaults and keep nothing of the earlier
        // contents.
        v.resize(j.size());
        std::string base = ctx.field;
        for (size_t i = 0; i < j.size(); ++i) {
            // For a field "waves" the third element is reported as "waves[2]"; starting from base
            // keeps the indexes from piling up.
            ctx.field = base + "[" + std::to_string(i) + "]";
            if constexpr (std::is_same_v<E, bool>) {
                // vector<bool> packs its elements and gives a proxy, not a bool&, so the value
                // goes through a local.
                bool b = false;
                FieldCodec<bool>::Load(b, j[i], ctx);
                v[i] = b;
            } else {
                FieldCodec<E>::Load(v[i], j[i], ctx);
            }
        }
        ctx.field = base;
    }
    static void Clone(std::vector<E>& dst, const std::vector<E>& src, CloneContext& ctx) {
        dst.clear();
        dst.resize(src.size());
        for (size_t i = 0; i < src.size(); ++i) {
            if constexpr (std::is_same_v<E, bool>) {
                dst[i] = src[i];
            } else {
                // Goes through the codec so that references inside the elements are remapped too.
                FieldCodec<E>::Clone(dst[i], src[i], ctx);
            }
        }
    }
};

}  // namespace engine
