/*
 * Owns the actions and bindings of one map and decides which bindings and devices they may use.
 * Bindings and their parsed data sit in two parallel lists, where the same index means the same
 * binding. The masks and device restrictions of the map and of its asset meet in BindingAllowed
 * and UsableDevices. A change to either goes through ResolveEnabled, so that running actions
 * follow it at once.
 */
#include "engine/input/InputActionMap.h"

#include <algorithm>

#include "engine/core/Excerpt.h"
#include "engine/input/InputActionAsset.h"
#include "engine/input/InputDevice.h"
#include "engine/input/InputError.h"
#include "engine/input/InputSystem.h"

namespace engine {

namespace {
std::string StripBraces(const std::string& id) {
    if (id.size() >= 2 && id.front() == '{' && id.back() == '}') return id.substr(1, id.size() - 2);
    return id;
}

// Works on a copy of the mask, so clearing the groups for an ungrouped binding leaves the stored
// mask alone. The mask's other fields still have to match.
bool MaskAllows(const std::optional<InputBinding>& mask, const InputBinding& binding) {
    if (!mask) return true;
    InputBinding m = *mask;
    if (binding.groups.empty()) m.groups.clear();  // bindings in no group take part under any group mask
    return m.Matches(binding);
}

std::vector<InputDevice*> Restrict(std::vector<InputDevice*> all, const std::vector<int>& ids) {
    all.erase(std::remove_if(all.begin(), all.end(),
                             [&](InputDevice* d) { return std::find(ids.begin(), ids.end(), d->deviceId()) == ids.end(); }),
              all.end());
    return all;
}
}  // namespace

InputActionMap::InputActionMap(InputActionAsset* asset, std::string name) : asset_(asset), name_(std::move(name)) {}

InputActionMap::~InputActionMap() {
    // Actions go first: they may still point at the bindings.
    actions_.clear();
}

std::vector<InputAction*> InputActionMap::actions() const {
    std::vector<InputAction*> out;
    for (auto& a : actions_) out.push_back(a.get());
    return out;
}

// All names are tried before any id, and braces around the searched id are ignored. Actions
// without an id are skipped, so an empty search cannot hit them in the second pass.
InputAction* InputActionMap::FindAction(const std::string& nameOrId, bool throwIfNotFound) const {
    for (auto& a : actions_)
        if (SameName(a->name(), nameOrId)) return a.get();
    std::string id = StripBraces(nameOrId);
    for (auto& a : actions_)
        if (!a->id.empty() && SameName(a->id, id)) return a.get();
    if (throwIfNotFound) {
        std::string owner = asset_ ? "Input asset '" + Excerpt(asset_->name, 200) + "': map '" + Excerpt(name_) + "'"
                                   : "Action map '" + Excerpt(name_) + "'";
        throw InputError(owner + " has no action '" + Excerpt(nameOrId) + "'");
    }
    return nullptr;
}

int InputActionMap::FindBinding(const InputBinding& mask, InputAction** action) const {
    for (size_t i = 0; i < bindings_.size(); ++i) {
        if (!mask.Matches(bindings_[i])) continue;
        InputAction* owner = data_[i].action;
        int index = 0;
        // Turns the map position into a position among the owner's bindings. If positions 0, 2 and
        // 3 belong to the owner and 3 matches, two earlier ones are counted and the result is 2.
        // Composite heads and parts count as well.
        for (size_t j = 0; j < i; ++j)
            if (data_[j].action == owner) ++index;
        if (action) *action = owner;
        return index;
    }
    if (action) *action = nullptr;
    return -1;
}

void InputActionMap::Enable() {
    for (auto& a : actions_) a->Enable();
}

void InputActionMap::Disable() {
    for (auto& a : actions_) a->Disable();
}

bool InputActionMap::enabled() const {
    return std::any_of(actions_.begin(), actions_.end(), [](const auto& a) { return a->enabled(); });
}

void InputActionMap::SetBindingMask(std::optional<InputBinding> mask) {
    bindingMask_ = std::move(mask);
    ResolveEnabled();
}

// With a restriction set but no current system, the result is an empty list and not nullopt.
std::optional<std::vector<InputDevice*>> InputActionMap::devices() const {
    if (!deviceIds_) return std::nullopt;
    InputSystem* system = InputSystem::Current();
    return Restrict(system ? system->devices() : std::vector<InputDevice*>{}, *deviceIds_);
}

void InputActionMap::SetDevices(std::optional<std::vector<InputDevice*>> devices) {
    if (!devices) {
        deviceIds_.reset();
    } else {
        deviceIds_.emplace();
        for (InputDevice* d : *devices)
            if (d) deviceIds_->push_back(d->deviceId());
    }
    ResolveEnabled();
}

// Actions are held by pointer, so the returned reference and the action pointers in the binding
// data survive later additions.
InputAction& InputActionMap::AddAction(std::string name, InputActionType type) {
    actions_.push_back(std::make_unique<InputAction>(*this, std::move(name), type));
    return *actions_.back();
}

// The only place here that fills the two lists; they must grow together, as FindBinding reads both
// with one index.
void InputActionMap::AddBinding(InputBinding binding, BindingData data) {
    bindings_.push_back(std::move(binding));
    data_.push_back(std::move(data));
}

// Both masks must let the binding through; the map's mask narrows the asset's and cannot widen it.
bool InputActionMap::BindingAllowed(const InputBinding& binding) const {
    if (asset_ && !MaskAllows(asset_->bindingMask(), binding)) return false;
    return MaskAllows(bindingMask_, binding);
}

// The map's own restriction replaces the asset's instead of combining with it, even when it is
// empty and so allows no device.
std::vector<InputDevice*> InputActionMap::UsableDevices() const {
    InputSystem* system = InputSystem::Current();
    if (!system) return {};
    if (deviceIds_) return Restrict(system->devices(), *deviceIds_);
    if (asset_ && asset_->deviceIds()) return Restrict(system->devices(), *asset_->deviceIds());
    return system->devices();
}

// Evaluate must follow Resolve, so that the value and phase are worked out from the newly found
// controls.
void InputActionMap::ResolveEnabled() {
    for (auto& a : actions_)
        if (a->enabled()) {
            a->Resolve();
            a->Evaluate();
        }
}

}  // namespace engine
