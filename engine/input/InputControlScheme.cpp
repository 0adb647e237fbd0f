/*
 * Decides whether a set of devices can serve a control scheme by walking its requirements in runs
 * joined by isOR and stopping at the first required run that no device meets.
 */
#include "engine/input/InputControlScheme.h"

#include "engine/input/ControlPath.h"
#include "engine/input/InputDevice.h"

namespace engine {

bool InputControlScheme::SupportsDevices(const std::vector<InputDevice*>& available) const {
    // Requirements joined by isOR form alternatives; each group needs one match unless optional.
    size_t i = 0;
    while (i < devices.size()) {
        bool satisfied = false;
        // One required member makes the whole run required.
        bool optional = true;
        size_t j = i;
        // The first entry starts a run whatever its isOR says. Keyboard, mouse, pen with isOR on
        // the pen gives two runs: keyboard, then mouse or pen.
        do {
            const DeviceRequirement& r = devices[j];
            optional = optional && r.isOptional;
            ControlPath path;
            try {
                path = ControlPath::Parse(r.devicePath);
            } catch (const std::invalid_argument&) {
                path = ControlPath();
            }
            for (InputDevice* d : available)
                if (d && path.MatchesDevice(*d)) satisfied = true;
            ++j;
        } while (j < devices.size() && devices[j].isOR);
        if (!satisfied && !optional) return false;
        i = j;
    }
    return true;
}

}  // namespace engine
