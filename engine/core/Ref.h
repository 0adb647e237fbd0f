#pragma once
#include <concepts>
#include <cstddef>
#include <memory>
#include <typeinfo>

#include "engine/core/MissingReference.h"
#include "engine/core/Object.h"

namespace engine {

/// Weak handle to an object, component or asset: tests false when empty or destroyed,
/// throws MissingReference when used dead.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) : ptr_(p) {
        if (p) handle_ = static_cast<const Object*>(p)->Handle();
    }
    template <class U>
        requires std::convertible_to<U*, T*>
    Ref(const Ref<U>& o) : Ref(static_cast<T*>(o.Get())) {}

    /// The target, or null when empty or destroyed.
    T* Get() const { return handle_ && handle_->target ? ptr_ : nullptr; }
    explicit operator bool() const { return Get() != nullptr; }
    T* operator->() const { return Checked(); }
    T& operator*() const { return *Checked(); }
    /// Equality by target: two dead handles compare equal.
    template <class U>
    bool operator==(const Ref<U>& o) const { return static_cast<const void*>(Get()) == static_cast<const void*>(o.Get()); }
    bool operator==(std::nullptr_t) const { return Get() == nullptr; }
    /// True when the handle was never set (as opposed to set and since destroyed).
    bool IsEmpty() const { return !handle_; }
    const std::shared_ptr<ObjectHandle>& Handle() const { return handle_; }

    template <class U>
    Ref<U> As() const { return Ref<U>(dynamic_cast<U*>(Get())); }

private:
    T* Checked() const {
        T* p = Get();
        if (!p) throw MissingReference(DemangledName(typeid(T).name()));
        return p;
    }
    std::shared_ptr<ObjectHandle> handle_;
    T* ptr_ = nullptr;
};

}  // namespace engine
