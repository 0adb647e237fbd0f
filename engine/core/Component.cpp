/*
 * Switches components on and off, finds their type names and words the log line for a failed
 * callback. SetEnabled records the flag at once, but callbacks run only for an awake component on
 * an active object. Names come from the table NameType fills, or else from the demangled C++ name.
 */
#include "engine/core/Component.h"

#include <map>

#include "engine/core/Excerpt.h"
#include "engine/core/Guard.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

namespace engine {

namespace {
// Built on first use, so it is ready even for a call during static initialisation.
std::map<std::type_index, std::string>& RegisteredNames() {
    static std::map<std::type_index, std::string> names;
    return names;
}
}  // namespace

Transform& Component::transform() const { return object_->transform(); }

const std::string& Component::tag() const { return object_->tag; }

bool Component::IsActiveAndEnabled() const { return inActiveList_; }

void Component::SetEnabled(bool on) {
    if (enabled_ == on) return;
    enabled_ = on;
    if (!object_ || !object_->activeInHierarchy() || !awake_) return;
    if (on && !inActiveList_) {
        World::Get().ComponentActivated(*this);
        RunGuarded(this, "OnEnable", [this] { OnEnable(); });
    } else if (!on && inActiveList_) {
        World::Get().ComponentDeactivated(*this);
        RunGuarded(this, "OnDisable", [this] { OnDisable(); });
    }
}

const std::string& Component::TypeName() const {
    // Map nodes never move, so the cached pointer survives later insertions. A component that
    // cached the fallback keeps it even if its type is registered afterwards.
    if (!typeName_) {
        static std::map<std::type_index, std::string> fallback;
        auto& names = RegisteredNames();
        if (auto it = names.find(std::type_index(typeid(*this))); it != names.end()) {
            typeName_ = &it->second;
        } else {
            auto& n = fallback[std::type_index(typeid(*this))];
            n = DemangledName(typeid(*this).name());
            typeName_ = &n;
        }
    }
    return *typeName_;
}

void Component::NameType(std::type_index type, const std::string& name) { RegisteredNames()[type] = name; }

void ReportFault(Component* c, const char* callback, const char* what) {
    // TypeName and gameObject need a live, attached component; otherwise only the callback is
    // named.
    if (c && c->IsAlive() && c->HasObject())
        Log::Error("{0} (in {1}.{2} on '{3}')", std::string(what), c->TypeName(), std::string(callback),
                   Excerpt(c->gameObject().name));
    else
        Log::Error("{0} (in {1})", std::string(what), std::string(callback));
}

}  // namespace engine
