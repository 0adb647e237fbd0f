#pragma once

namespace engine {

class InputAction;
class InputControl;

/// Where an action is in its cycle.
enum class InputActionPhase { Disabled, Waiting, Started, Performed, Canceled };

/// What a started, performed or canceled handler receives: the action, the phase that was
/// reached, the control that drove it (null when none) and the unscaled time.
struct CallbackContext {
    InputAction* action = nullptr;
    InputActionPhase phase = InputActionPhase::Waiting;
    InputControl* control = nullptr;
    double time = 0;

    bool started() const { return phase == InputActionPhase::Started; }
    bool performed() const { return phase == InputActionPhase::Performed; }
    bool canceled() const { return phase == InputActionPhase::Canceled; }
    /// The action's value at the moment of the notification (see InputAction::ReadValue).
    template <class T>
    T ReadValue() const;
};

}  // namespace engine
