#pragma once
#include <string>
#include <vector>

#include "engine/input/InputBinding.h"

namespace engine {

class InputDevice;

/// A control scheme: a named set of devices ("Keyboard&Mouse": "<Keyboard>" and "<Mouse>") whose
/// bindings carry its binding group.
struct InputControlScheme {
    struct DeviceRequirement {
        std::string devicePath;
        bool isOptional = false;
        /// Either this device or the one before it will do.
        bool isOR = false;
    };

    std::string name;
    std::string bindingGroup;
    std::vector<DeviceRequirement> devices;

    /// Whether the given devices satisfy every required device of the scheme.
    bool SupportsDevices(const std::vector<InputDevice*>& available) const;
    /// A mask selecting the scheme's bindings.
    InputBinding Mask() const { return InputBinding::MaskByGroup(bindingGroup); }
};

}  // namespace engine
