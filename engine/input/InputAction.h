#pragma once
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Vector.h"
#include "engine/input/ActionEvent.h"
#include "engine/input/CallbackContext.h"
#include "engine/input/InputBinding.h"

namespace engine {

class InputActionMap;
class InputControl;
class InputDevice;

/// How an action turns its controls into notifications.
///  - Value: started then performed when a control is actuated, performed on every change,
///    canceled when it returns to rest. The strongest of the bound controls drives it.
///  - Button: started when actuated, performed when it reaches the press point (0.5), canceled
///    when released. The strongest control drives it.
///  - PassThrough: performed on every change of the latest changed control; no started/canceled.
enum class InputActionType { Value, Button, PassThrough };

/// An action of a map ("Move", "Fire"...). Its value comes from the controls its bindings name:
/// plain bindings give a control each, composites ("2DVector", "Dpad", "1DAxis") combine their
/// parts into one value. A disabled action reads zero and sends nothing.
class InputAction {
public:
    using CallbackContext = engine::CallbackContext;

    InputAction(InputActionMap& map, std::string name, InputActionType type);
    ~InputAction();
    InputAction(const InputAction&) = delete;
    InputAction& operator=(const InputAction&) = delete;

    const std::string& name() const { return name_; }
    /// "Map/Action".
    std::string QualifiedName() const;
    InputActionType type() const { return type_; }
    std::string id;
    /// "Vector2", "Button", "Axis", "Vector3", "Quaternion" or "" (any).
    std::string expectedControlType;
    std::string processors;
    std::string interactions;
    /// Button and pass-through actions read the controls' current state when enabled only with
    /// this set; value actions always do.
    bool initialStateCheck = false;
    /// Actuation at which a button action is performed.
    float pressPoint = 0.5f;

    InputActionMap* actionMap() const { return map_; }
    /// The bindings of this action in map order (composite heads followed by their parts).
    std::vector<InputBinding> bindings() const;

    bool enabled() const { return enabled_; }
    InputActionPhase phase() const { return phase_; }
    void Enable();
    void Disable();

    /// The current value as float (button and axis actions), Vec2 ("Vector2" actions), Vec3
    /// ("Vector3" actions; Vector2 ones give z = 0) or bool (pressed). An action without an expected
    /// control type reads in any form. Throws InputError for a form the action does not give.
    template <class T>
    T ReadValue() const;
    /// Actuated at or beyond the press point.
    bool IsPressed() const;
    /// Performed during the current frame.
    bool WasPerformedThisFrame() const;
    /// The control that drives the value now, or null.
    InputControl* activeControl() const { return activeControl_; }
    /// Every control the enabled action listens to (composite parts included).
    std::vector<InputControl*> controls() const;

    ActionEvent started;
    ActionEvent performed;
    ActionEvent canceled;

    // ---- internals (map and input system) ---------------------------------------------------
    /// Looks up the bound controls again (devices, masks or restrictions changed).
    void Resolve();
    /// Reads the controls and sends the notifications that the change calls for.
    void Evaluate();

private:
    enum class ValueKind { Any, Float, Vec2, Vec3 };
    struct Candidate;
    struct Part {
        std::string name;
        std::vector<InputControl*> controls;
    };
    struct Bound {
        int binding = -1;  // index in the map
        bool composite = false;
        std::vector<InputControl*> controls;
        std::vector<Part> parts;
    };

    ValueKind Kind() const;
    void CheckRead(ValueKind wanted, const char* form) const;
    void Notify(ActionEvent& event, InputActionPhase phase, const char* what);
    Candidate Strongest() const;
    void SetIdle();

    InputActionMap* map_;
    std::string name_;
    InputActionType type_;
    bool enabled_ = false;
    InputActionPhase phase_ = InputActionPhase::Disabled;
    Vec3 value_{};
    float scalar_ = 0;
    float magnitude_ = 0;
    InputControl* activeControl_ = nullptr;
    unsigned long long lastSerial_ = 0;
    long performedFrame_ = -1;
    // Without an initial state check, the state found at enabling counts as rest.
    bool ignoreInitial_ = false;
    Vec3 initialValue_{};
    std::vector<Bound> bound_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

template <>
float InputAction::ReadValue<float>() const;
template <>
Vec2 InputAction::ReadValue<Vec2>() const;
template <>
Vec3 InputAction::ReadValue<Vec3>() const;
template <>
bool InputAction::ReadValue<bool>() const;

template <class T>
T CallbackContext::ReadValue() const {
    return action->template ReadValue<T>();
}

}  // namespace engine
