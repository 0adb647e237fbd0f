#pragma once
#include <string>
#include <vector>

namespace engine {

class InputControl;
class InputDevice;

/// A parsed control path such as "<Keyboard>/w", "<Gamepad>/leftStick/up", "*/{Submit}",
/// "<Touchscreen>/touch*/position" or "<XRController>/{Primary2DAxis}".
///
/// Parts are separated by "/"; the first names the device, the rest name controls, each
/// child of the one before. A part may hold a layout "<Layout>", a usage "{Usage}" and a name, in
/// which "*" stands for any run of characters ("*" alone: anything). A part with a name matches
/// direct children; a part with only a layout and/or usage matches controls at any depth below.
/// A path of a single part that carries a usage ("{Cancel}", "<XRController>{Primary2DAxis}")
/// names the control with that usage on the devices of that layout (any device without one).
/// A path with no control part ("<Keyboard>", "*/") names devices only. Letter case does not matter.
class ControlPath {
public:
    struct Part {
        std::string layout;
        std::string usage;
        std::string name;
    };

    ControlPath() = default;
    /// Parses `text`; throws std::invalid_argument with the problem when it is malformed.
    static ControlPath Parse(const std::string& text);

    const std::string& text() const { return text_; }
    const std::vector<Part>& parts() const { return parts_; }
    bool empty() const { return parts_.empty(); }
    /// Whether the path names devices only, without a control.
    bool NamesDevice() const { return parts_.size() == 1; }

    bool MatchesDevice(const InputDevice& device) const;
    /// Appends the device's controls that the path names (none for a device-only path).
    void FindControls(const InputDevice& device, std::vector<InputControl*>& out) const;
    /// Whether the path names this control.
    bool Matches(const InputControl& control) const;

    /// Glob match where "*" stands for any run of characters; letter case does not matter.
    static bool NameMatches(const std::string& pattern, const std::string& name);

private:
    std::string text_;
    std::vector<Part> parts_;
};

}  // namespace engine
