#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/data/Asset.h"
#include "engine/input/InputActionMap.h"
#include "engine/input/InputBinding.h"
#include "engine/input/InputControlScheme.h"

namespace engine {

class InputDevice;

/// An input configuration: action maps with their actions and bindings, and control schemes,
/// read from the JSON form
///   {"name": ..., "maps": [{"name", "id", "actions": [{"name", "type", "id", "expectedControlType",
///    "processors", "interactions", "initialStateCheck"}], "bindings": [{"name", "id", "path",
///    "interactions", "processors", "groups", "action", "isComposite", "isPartOfComposite"}]}],
///    "controlSchemes": [{"name", "bindingGroup", "devices": [{"devicePath", "isOptional", "isOR"}]}]}
/// Everything starts disabled. Also loads as an asset: Assets::Load<InputActionAsset>("input/x.json").
class InputActionAsset : public Asset {
public:
    InputActionAsset();
    ~InputActionAsset() override;

    /// Parses a configuration; `source` names it in errors (a file name or the asset's name).
    /// Throws InputError naming the map, the binding and the problem when it is broken.
    static std::unique_ptr<InputActionAsset> FromJson(const std::string& text, const std::string& source = "");
    /// Reads and parses a file; throws InputError naming the file when it is missing or broken.
    static std::unique_ptr<InputActionAsset> FromFile(const std::string& file);

    std::vector<InputActionMap*> actionMaps() const;
    const std::vector<InputControlScheme>& controlSchemes() const { return schemes_; }
    /// Map by name or id; null when absent, or InputError when `throwIfNotFound`.
    InputActionMap* FindActionMap(const std::string& nameOrId, bool throwIfNotFound = false) const;
    /// Action by "Map/Action", by name (first map that has it) or by id.
    InputAction* FindAction(const std::string& nameOrId, bool throwIfNotFound = false) const;
    /// Position of a scheme in `controlSchemes()` by name, or -1.
    int FindControlSchemeIndex(const std::string& name) const;
    const InputControlScheme* FindControlScheme(const std::string& name) const;

    /// Every action of every map, in order.
    std::vector<InputAction*> actions() const;
    bool Contains(const InputAction* action) const;
    /// Every binding of every map, in order.
    std::vector<InputBinding> bindings() const;
    /// First binding the mask matches: its index within its action's bindings and the action; -1 when none.
    int FindBinding(const InputBinding& mask, InputAction** action = nullptr) const;

    /// Optional mask: only bindings it matches take part (bindings in no group always do).
    const std::optional<InputBinding>& bindingMask() const { return bindingMask_; }
    void SetBindingMask(std::optional<InputBinding> mask);
    /// Optional device restriction: bindings use only these devices.
    std::optional<std::vector<InputDevice*>> devices() const;
    void SetDevices(std::optional<std::vector<InputDevice*>> devices);
    const std::optional<std::vector<int>>& deviceIds() const { return deviceIds_; }

    /// Enables or disables every map.
    void Enable();
    void Disable();
    bool enabled() const;

    /// Disables every map, drops every handler and destroys the asset: Refs to it test false and
    /// its maps take no more input. The owner still frees the memory.
    void Dispose();

    // ---- building ---------------------------------------------------------------------------
    InputActionMap& AddMap(std::string name);
    void AddControlScheme(InputControlScheme scheme) { schemes_.push_back(std::move(scheme)); }

private:
    std::vector<std::unique_ptr<InputActionMap>> maps_;
    std::vector<InputControlScheme> schemes_;
    std::optional<InputBinding> bindingMask_;
    std::optional<std::vector<int>> deviceIds_;
};

}  // namespace engine
