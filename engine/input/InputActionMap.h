#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/input/ControlPath.h"
#include "engine/input/InputAction.h"
#include "engine/input/InputBinding.h"

namespace engine {

class InputActionAsset;
class InputDevice;

/// A named set of actions and their bindings ("Player", "UI"), enabled and disabled together.
class InputActionMap {
public:
    /// Kinds of composite binding.
    enum class CompositeKind { Plain, Vector2D, Axis1D };

    InputActionMap(InputActionAsset* asset, std::string name);
    ~InputActionMap();
    InputActionMap(const InputActionMap&) = delete;
    InputActionMap& operator=(const InputActionMap&) = delete;

    const std::string& name() const { return name_; }
    std::string id;
    InputActionAsset* asset() const { return asset_; }

    std::vector<InputAction*> actions() const;
    const std::vector<InputBinding>& bindings() const { return bindings_; }
    /// Action by name or id; null when absent, or InputError when `throwIfNotFound`.
    InputAction* FindAction(const std::string& nameOrId, bool throwIfNotFound = false) const;
    /// Index of the first binding the mask matches within its action's bindings, and the action
    /// through `action`; -1 when none matches.
    int FindBinding(const InputBinding& mask, InputAction** action = nullptr) const;

    /// Enables or disables every action of the map.
    void Enable();
    void Disable();
    /// True while any of its actions is enabled.
    bool enabled() const;

    /// Optional mask on top of the asset's: only bindings it matches take part.
    const std::optional<InputBinding>& bindingMask() const { return bindingMask_; }
    void SetBindingMask(std::optional<InputBinding> mask);
    /// Optional device restriction, used instead of the asset's when set.
    std::optional<std::vector<InputDevice*>> devices() const;
    void SetDevices(std::optional<std::vector<InputDevice*>> devices);

    // ---- building and internals -------------------------------------------------------------
    InputAction& AddAction(std::string name, InputActionType type);
    struct BindingData {
        ControlPath path;
        CompositeKind composite = CompositeKind::Plain;
        /// 2D composites: 0 analog, 1 digital, 2 digital and normalised (the default).
        int mode = 2;
        /// For a part: index of its head.
        int head = -1;
        InputAction* action = nullptr;
    };
    void AddBinding(InputBinding binding, BindingData data);
    const std::vector<BindingData>& bindingData() const { return data_; }
    /// Whether a binding takes part under the current masks and device restriction.
    bool BindingAllowed(const InputBinding& binding) const;
    /// The devices bindings may use now (the system's, narrowed by the restriction).
    std::vector<InputDevice*> UsableDevices() const;
    /// Re-resolves the enabled actions (masks, restrictions or devices changed).
    void ResolveEnabled();

private:
    InputActionAsset* asset_;
    std::string name_;
    std::vector<std::unique_ptr<InputAction>> actions_;
    std::vector<InputBinding> bindings_;
    std::vector<BindingData> data_;
    std::optional<InputBinding> bindingMask_;
    std::optional<std::vector<int>> deviceIds_;
};

}  // namespace engine
