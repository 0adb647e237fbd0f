#pragma once
#include <exception>
#include <string>

#include "engine/core/Component.h"

namespace engine {

namespace detail {
inline Component* guardedOwner = nullptr;
}  // namespace detail

/// The component whose callback or routine step is running, null outside any; routines started
/// meanwhile are bound to it.
inline Component* GuardedOwner() { return detail::guardedOwner; }
inline void SetGuardedOwner(Component* c) { detail::guardedOwner = c; }

/// Logs one error line for a fault that ended a callback.
void ReportFault(Component* c, const char* callback, const char* what);

/// The engine's guard: runs one callback with `c` as the current owner; an exception ends that
/// callback alone, is written to the log, and the game goes on. Returns false on a fault.
template <class F>
bool RunGuarded(Component* c, const char* callback, F&& f) {
    Component* previous = GuardedOwner();
    SetGuardedOwner(c);
    bool ok = true;
    try {
        f();
    } catch (const std::exception& e) {
        ReportFault(c, callback, e.what());
        ok = false;
    } catch (...) {
        ReportFault(c, callback, "unknown exception");
        ok = false;
    }
    SetGuardedOwner(previous);
    return ok;
}

}  // namespace engine
