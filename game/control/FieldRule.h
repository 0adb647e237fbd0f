#pragma once
#include <cmath>
#include <cstddef>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Excerpt.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/data/Fields.h"

/// Rules that designer values must keep for the game's rules to work and its timers to end.
/// A rule is added to a field right after the field is described, and is checked as soon as data
/// sets that field: a value that breaks it refuses the file with the loader's usual error, which
/// names the file, the object, the field and the value. A field left out of the data keeps its
/// default and is not checked, except a list the game reads by index, which the data must give
/// (Entries refuses the file without it, EntriesWarned warns); the places that use a list by index
/// name it when it is short all the same.
class FieldRule {
public:
    /// Refuses a number below `least`, or one that is not finite; `why` ends the error.
    template <class T, class M, class B>
    static void AtLeast(engine::Fields<T>& f, M B::*member, double least, const char* why) {
        OnLoad(f, [=](const T& o) {
            const M v = o.*member;
            if (!Finite(v)) return Value(v) + " is not a finite number: " + why;
            if (static_cast<double>(v) < least) return Value(v) + " is below " + Value(least) + ": " + why;
            return std::string();
        });
    }

    /// Refuses a number that is not above `floor`, or one that is not finite.
    template <class T, class M, class B>
    static void Above(engine::Fields<T>& f, M B::*member, double floor, const char* why) {
        OnLoad(f, [=](const T& o) {
            const M v = o.*member;
            if (!Finite(v)) return Value(v) + " is not a finite number: " + why;
            if (!(static_cast<double>(v) > floor)) return Value(v) + " is not above " + Value(floor) + ": " + why;
            return std::string();
        });
    }

    /// Refuses a number outside [least, most].
    template <class T, class M, class B>
    static void Between(engine::Fields<T>& f, M B::*member, double least, double most, const char* why) {
        OnLoad(f, [=](const T& o) {
            const M v = o.*member;
            if (!Finite(v) || static_cast<double>(v) < least || static_cast<double>(v) > most)
                return Value(v) + " is outside " + Value(least) + " to " + Value(most) + ": " + why;
            return std::string();
        });
    }

    /// Refuses a list the game reads by index 0 to `count` - 1 when it is shorter, when one of
    /// those entries is an empty reference, or when the data leaves it out; `what` says what the
    /// entries are.
    template <class T, class E, class B>
    static void Entries(engine::Fields<T>& f, std::vector<E> B::*member, std::size_t count, const char* what) {
        OnLoad(f, [=](const T& o) { return ListProblem(o.*member, count, what); });
        f.fields.back().absent = [=](engine::LoadContext& ctx) { ctx.Fail(Missing(count, what)); };
    }

    /// The same check, but only warned about: the file loads, and what the missing entries drive
    /// does nothing (for lists whose lack leaves the rest of the scene usable).
    template <class T, class E, class B>
    static void EntriesWarned(engine::Fields<T>& f, std::vector<E> B::*member, std::size_t count, const char* what) {
        engine::FieldInfo& info = f.fields.back();
        info.load = [load = std::move(info.load), member, count, what](void* o, const engine::Json& j,
                                                                      engine::LoadContext& ctx) {
            load(o, j, ctx);
            const std::string problem = ListProblem(static_cast<T*>(o)->*member, count, what);
            if (!problem.empty()) engine::Log::Warning("{0}: {1}", ctx.Where(), problem);
        };
        info.absent = [=](engine::LoadContext& ctx) {
            engine::Log::Warning("{0}: {1}", ctx.Where(), Missing(count, what));
        };
    }

    /// Refuses a list longer than `most` entries before any entry is read; `why` ends the error.
    template <class T, class E, class B>
    static void AtMostEntries(engine::Fields<T>& f, std::vector<E> B::*, std::size_t most, const char* why) {
        engine::FieldInfo& info = f.fields.back();
        info.load = [load = std::move(info.load), most, why](void* o, const engine::Json& j, engine::LoadContext& ctx) {
            if (j.is_array() && j.size() > most)
                ctx.Fail(engine::Log::Format("has {0} entries, more than {1}: {2}", j.size(), most, std::string(why)));
            load(o, j, ctx);
        };
    }

    /// Refuses the file when `problem(object)`, run once the field described last is read, says
    /// what is wrong (an empty answer: nothing).
    template <class T, class Problem>
    static void OnLoad(engine::Fields<T>& f, Problem problem) {
        engine::FieldInfo& info = f.fields.back();
        info.load = [load = std::move(info.load), problem](void* o, const engine::Json& j, engine::LoadContext& ctx) {
            load(o, j, ctx);
            const std::string p = problem(*static_cast<const T*>(o));
            if (!p.empty()) ctx.Fail(p);
        };
    }

    /// Entry `index` of the list field `field` of `owner`, or a fault naming the component, the
    /// field, the index and the list's length when the entry is missing.
    template <class E>
    static E& At(std::vector<E>& list, long long index, const engine::Component& owner, const char* field) {
        if (index < 0 || static_cast<unsigned long long>(index) >= list.size())
            throw std::out_of_range(engine::Log::Format("{0} on '{1}', field '{2}': index {3} is missing (the list has {4})",
                                                        owner.TypeName(), engine::Excerpt(owner.gameObject().name),
                                                        std::string(field), index, Count(list.size())));
        return list[static_cast<std::size_t>(index)];
    }
    template <class E>
    static const E& At(const std::vector<E>& list, long long index, const engine::Component& owner,
                       const char* field) {
        return At(const_cast<std::vector<E>&>(list), index, owner, field);
    }

private:
    static std::string Missing(std::size_t count, const char* what) {
        return engine::Log::Format("is missing; needs {0} entries ({1})", count, std::string(what));
    }

    template <class E>
    static std::string ListProblem(const std::vector<E>& list, std::size_t count, const char* what) {
        if (list.size() < count)
            return engine::Log::Format("needs {0} entries ({1}), has {2}", count, std::string(what), list.size());
        if constexpr (requires(const E& e) { static_cast<bool>(e); }) {
            for (std::size_t i = 0; i < count; ++i)
                if (!static_cast<bool>(list[i]))
                    return engine::Log::Format("index {0} is empty; needs {1} set entries ({2})", i, count,
                                               std::string(what));
        }
        return {};
    }

    static std::string Count(std::size_t n) { return n == 1 ? "1 entry" : std::to_string(n) + " entries"; }

    template <class M>
    static bool Finite(M v) {
        if constexpr (std::is_floating_point_v<M>) return std::isfinite(v);
        return true;
    }
    template <class M>
    static std::string Value(M v) {
        return engine::Log::Format("{0}", v);
    }
};
