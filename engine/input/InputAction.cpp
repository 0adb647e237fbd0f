/*
 * Reads the controls bound to an action and turns their changes into started, performed and
 * canceled notifications. Enable calls Resolve to match the map's bindings with controls, and
 * Evaluate then asks Strongest for the current input and moves the phase according to the action
 * type. The value is stored before handlers run, so ReadValue inside a handler sees the input that
 * caused the call. Handlers may disable or even destroy the action, so the code checks for both
 * before it touches members again.
 */
#include "engine/input/InputAction.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/input/InputActionAsset.h"
#include "engine/input/InputActionMap.h"
#include "engine/input/InputControl.h"
#include "engine/input/InputDevice.h"
#include "engine/input/InputError.h"
#include "engine/input/InputSystem.h"

namespace engine {

// One possible input for the action, from a single control or a whole composite. `serial` is the
// newest change number among the controls behind it.
struct InputAction::Candidate {
    Vec3 value{};
    float scalar = 0;  // the value read as one number: the value of a button or axis, the length of a vector
    float magnitude = 0;
    InputControl* control = nullptr;
    unsigned long long serial = 0;
};

namespace {
bool IsVector(const InputControl& c) { return c.kind() == ControlKind::Vector2 || c.kind() == ControlKind::Vector3; }

// Strength of a composite part: the strongest of its controls, as 0..1 for buttons and directions.
float PartStrength(const std::vector<InputControl*>& controls, InputControl*& strongest,
                   unsigned long long& serial) {
    float best = 0;
    for (InputControl* c : controls) {
        // An axis pushed to its negative side counts as 0 for a part.
        float s = IsVector(*c) ? c->Magnitude() : std::max(0.0f, c->ReadFloat());
        // The serial is taken from idle controls too, so that letting one go still registers as a
        // change.
        serial = std::max(serial, c->changeSerial());
        if (s > best) {
            best = s;
            strongest = c;
        }
    }
    return best;
}
}  // namespace

InputAction::InputAction(InputActionMap& map, std::string name, InputActionType type)
    : map_(&map), name_(std::move(name)), type_(type) {}

// Handlers run from Evaluate or Disable may destroy the action. Those methods hold their own copy
// of the shared flag, and clearing it tells them to stop.
InputAction::~InputAction() {
    *alive_ = false;
    if (enabled_)
        if (InputSystem* system = InputSystem::Current()) system->ActionDisabled(*this);
}

std::string InputAction::QualifiedName() const { return map_->name() + "/" + name_; }

// The map's bindings and binding data run in parallel: index i in one belongs to index i in the
// other.
std::vector<InputBinding> InputAction::bindings() const {
    std::vector<InputBinding> out;
    const auto& all = map_->bindings();
    const auto& data = map_->bindingData();
    for (size_t i = 0; i < all.size(); ++i)
        if (data[i].action == this) out.push_back(all[i]);
    return out;
}

void InputAction::Enable() {
    if (enabled_) return;
    if (map_->asset() && !map_->asset()->IsAlive()) return;  // disposed
    // Must be set before Resolve and Evaluate, which both return at once for an action that is not
    // enabled.
    enabled_ = true;
    phase_ = InputActionPhase::Waiting;
    SetIdle();
    if (InputSystem* system = InputSystem::Current()) system->ActionEnabled(*this);
    Resolve();
    // A Value action reports a control that is already held at this point. Otherwise the present
    // state is only remembered, and Evaluate ignores it until something changes, so a button held
    // while the action is enabled does not fire.
    if (type_ == InputActionType::Value || initialStateCheck) {
        Evaluate();
    } else {
        Candidate c = Strongest();
        ignoreInitial_ = true;
        initialValue_ = c.value;
        lastSerial_ = c.serial;
    }
}

void InputAction::Disable() {
    if (!enabled_) return;
    // Noted before the state is cleared, because only an action in progress owes its handlers a
    // canceled call.
    bool active = phase_ == InputActionPhase::Started || phase_ == InputActionPhase::Performed;
    enabled_ = false;
    if (InputSystem* system = InputSystem::Current()) system->ActionDisabled(*this);
    bound_.clear();
    // Done before the notification, so canceled handlers read a zero value and get no control.
    SetIdle();
    if (active) {
        std::shared_ptr<bool> alive = alive_;
        phase_ = InputActionPhase::Canceled;
        Notify(canceled, InputActionPhase::Canceled, "canceled");
        if (!*alive) return;
    }
    // A canceled handler may have enabled the action again, and its new phase must then be kept.
    if (!enabled_) phase_ = InputActionPhase::Disabled;
}

// Clears the value but leaves the phase and `lastSerial_` to the caller.
void InputAction::SetIdle() {
    value_ = {};
    scalar_ = 0;
    magnitude_ = 0;
    activeControl_ = nullptr;
    ignoreInitial_ = false;
}

// Rebuilds the list of bound controls from the map's usable devices. Bindings are visited in map
// order, and a composite's head must come before its parts, since each part looks back for it.
void InputAction::Resolve() {
    bound_.clear();
    activeControl_ = nullptr;
    if (!enabled_) return;
    std::vector<InputDevice*> devices = map_->UsableDevices();
    const auto& all = map_->bindings();
    const auto& data = map_->bindingData();
    auto find = [&](const ControlPath& path) {
        std::vector<InputControl*> found;
        for (InputDevice* d : devices) path.FindControls(*d, found);
        return found;
    };
    for (size_t i = 0; i < all.size(); ++i) {
        if (data[i].action != this) continue;
        const InputBinding& b = all[i];
        // The head is kept even while it has no controls, because the parts that follow attach to
        // it by its index.
        if (b.isComposite) {
            Bound head;
            head.binding = static_cast<int>(i);
            head.composite = true;
            bound_.push_back(std::move(head));
        } else if (b.isPartOfComposite) {
            if (!map_->BindingAllowed(b)) continue;
            // A part whose head is not in the list is dropped.
            for (auto it = bound_.rbegin(); it != bound_.rend(); ++it)
                if (it->binding == data[i].head) {
                    it->parts.push_back({b.name, find(data[i].path)});
                    break;
                }
        } else {
            if (!map_->BindingAllowed(b)) continue;
            Bound plain;
            plain.binding = static_cast<int>(i);
            plain.controls = find(data[i].path);
            if (!plain.controls.empty()) bound_.push_back(std::move(plain));
        }
    }
}

// A control that is bound more than once appears once for each binding.
std::vector<InputControl*> InputAction::controls() const {
    std::vector<InputControl*> out;
    for (auto& b : bound_) {
        for (InputControl* c : b.controls) out.push_back(c);
        for (auto& p : b.parts)
            for (InputControl* c : p.controls) out.push_back(c);
    }
    return out;
}

// Picks the input that drives the action. With nothing bound it returns an empty candidate: zero
// value, no control.
InputAction::Candidate InputAction::Strongest() const {
    const auto& data = map_->bindingData();
    bool latest = type_ == InputActionType::PassThrough;
    Candidate best;
    bool have = false;
    auto offer = [&](const Candidate& c) {
        // PassThrough takes the most recent change and the other types the largest magnitude. The
        // comparison is strict, so on a tie the earlier binding wins.
        bool better = !have || (latest ? c.serial > best.serial : c.magnitude > best.magnitude);
        if (better) {
            best = c;
            have = true;
        }
    };
    for (auto& b : bound_) {
        if (!b.composite) {
            for (InputControl* c : b.controls) {
                Candidate k;
                k.value = c->ReadVec3();
                k.scalar = c->ReadFloat();
                k.magnitude = c->Magnitude();
                k.control = c;
                k.serial = c->changeSerial();
                offer(k);
            }
            continue;
        }
        const auto& head = data[static_cast<size_t>(b.binding)];
        Candidate k;
        float strongest = 0;
        // Gives the strength of one named part, taking the strongest when several bindings share
        // the name. It also updates the candidate's serial and the control that is strongest
        // across all parts so far.
        auto part = [&](const char* name) {
            float s = 0;
            for (auto& p : b.parts) {
                if (!SameName(p.name, name)) continue;
                InputControl* c = nullptr;
                float ps = PartStrength(p.controls, c, k.serial);
                if (ps > s) s = ps;
                if (ps > strongest) {
                    strongest = ps;
                    k.control = c;
                }
            }
            return s;
        };
        if (head.composite == InputActionMap::CompositeKind::Axis1D) {
            // Positive at 1 and negative at 0.25 give 0.75; both fully pressed give 0.
            float v = part("positive") - part("negative");
            k.value = {v, 0, 0};
            k.scalar = v;
            k.magnitude = std::fabs(v);
        } else {
            float up = part("up"), down = part("down"), left = part("left"), right = part("right");
            // Mode 0 keeps the analog strengths. Any other mode turns each direction into 0 or 1
            // at `pressPoint`, and mode 2 also normalises: up and right together give (1, 1) with
            // length 1.41 in mode 1, but about (0.707, 0.707) with length 1 in mode 2.
            if (head.mode != 0) {
                auto digital = [&](float s) { return s >= pressPoint ? 1.0f : 0.0f; };
                up = digital(up);
                down = digital(down);
                left = digital(left);
                right = digital(right);
            }
            Vec2 v{right - left, up - down};
            if (head.mode == 2) v = v.Normalized();
            k.value = Vec3(v);
            k.scalar = v.Length();
            k.magnitude = v.Length();
        }
        // When opposite parts cancel out, controls are held but none of them drives the action.
        if (k.magnitude <= 0) k.control = nullptr;
        offer(k);
    }
    return best;
}

void InputAction::Notify(ActionEvent& event, InputActionPhase phase, const char* what) {
    CallbackContext context;
    context.action = this;
    context.phase = phase;
    context.control = activeControl_;
    context.time = Time::unscaledTime();
    event.Invoke(context, what);
}

void InputAction::Evaluate() {
    if (!enabled_) return;
    Candidate c = Strongest();
    // Still in the state found by Enable. The first difference in serial or value ends this for
    // good, until the action is enabled again.
    if (ignoreInitial_) {
        if (c.serial == lastSerial_ && c.value == initialValue_) return;
        ignoreInitial_ = false;
    }
    std::shared_ptr<bool> alive = alive_;
    // The flag must be tested first, as `enabled_` cannot be read once the action is destroyed.
    auto stillHere = [&] { return *alive && enabled_; };
    // Sets the phase and the performed frame before calling handlers, so they can query them. When
    // it returns false, the caller must not touch members.
    auto fire = [&](ActionEvent& event, InputActionPhase phase, const char* what) {
        phase_ = phase;
        if (phase == InputActionPhase::Performed) performedFrame_ = Time::frameCount();
        Notify(event, phase, what);
        return stillHere();
    };
    bool active = phase_ == InputActionPhase::Started || phase_ == InputActionPhase::Performed;

    switch (type_) {
        case InputActionType::Value: {
            if (c.magnitude > 0) {
                // Compared before the new value is stored; afterwards the difference would be
                // lost.
                bool changed = c.value != value_ || c.scalar != scalar_;
                value_ = c.value;
                scalar_ = c.scalar;
                magnitude_ = c.magnitude;
                activeControl_ = c.control;
                // The first input above 0 sends started and performed in one call. After that each
                // change of value sends performed alone.
                if (!active) {
                    if (!fire(started, InputActionPhase::Started, "started")) return;
                    fire(performed, InputActionPhase::Performed, "performed");
                } else if (changed) {
                    fire(performed, InputActionPhase::Performed, "performed");
                }
            } else {
                // The value is zeroed first, so canceled handlers read the idle state.
                SetIdle();
                if (active && fire(canceled, InputActionPhase::Canceled, "canceled")) phase_ = InputActionPhase::Waiting;
            }
            break;
        }
        case InputActionType::Button: {
            value_ = c.value;
            scalar_ = c.scalar;
            magnitude_ = c.magnitude;
            activeControl_ = c.control;
            if (phase_ == InputActionPhase::Waiting && c.magnitude > 0)
                if (!fire(started, InputActionPhase::Started, "started")) return;
            // The phase is read again here, so one full press goes from Waiting through Started to
            // Performed in a single call.
            if (phase_ == InputActionPhase::Started && c.magnitude >= pressPoint) {
                // Release needs a lower value than the press, which stops jitter around the press
                // point from firing repeatedly. With `pressPoint` at 0.5 the action performs at
                // 0.5 and cancels below 0.375, so 0.4 keeps it performed. A light press that never
                // performed is canceled only at 0.
                fire(performed, InputActionPhase::Performed, "performed");
            } else if ((phase_ == InputActionPhase::Started && c.magnitude <= 0) ||
                       (phase_ == InputActionPhase::Performed && c.magnitude < pressPoint * 0.75f)) {
                if (fire(canceled, InputActionPhase::Canceled, "canceled")) phase_ = InputActionPhase::Waiting;
            }
            break;
        }
        case InputActionType::PassThrough: {
            // Each change sends performed, a return to zero included, with no started or canceled
            // here. The phase stays Performed, so a later Disable sends one canceled.
            if (c.serial == lastSerial_ && c.value == value_) break;
            lastSerial_ = c.serial;
            value_ = c.value;
            scalar_ = c.scalar;
            magnitude_ = c.magnitude;
            activeControl_ = c.control;
            fire(performed, InputActionPhase::Performed, "performed");
            break;
        }
    }
}

// Sorts the expected control type into the form its values take. A type not listed gives Any,
// which CheckRead lets through for every read.
InputAction::ValueKind InputAction::Kind() const {
    const std::string& t = expectedControlType;
    if (SameName(t, "Vector2") || SameName(t, "Stick") || SameName(t, "Dpad")) return ValueKind::Vec2;
    if (SameName(t, "Vector3") || SameName(t, "Quaternion")) return ValueKind::Vec3;
    if (SameName(t, "Button") || SameName(t, "Axis") || SameName(t, "Key") || SameName(t, "Analog") ||
        SameName(t, "Digital") || SameName(t, "Integer"))
        return ValueKind::Float;
    return ValueKind::Any;
}

void InputAction::CheckRead(ValueKind wanted, const char* form) const {
    ValueKind kind = Kind();
    // A Vec2 action may also be read as Vec3, but a Vec3 action may not be read as Vec2, which
    // would drop z.
    if (kind == ValueKind::Any || kind == wanted || (wanted == ValueKind::Vec3 && kind == ValueKind::Vec2)) return;
    throw InputError("Input action '" + QualifiedName() + "' gives " + expectedControlType +
                     " values and cannot be read as " + form);
}

bool InputAction::IsPressed() const { return enabled_ && magnitude_ >= pressPoint; }

bool InputAction::WasPerformedThisFrame() const { return enabled_ && performedFrame_ == Time::frameCount(); }

template <>
float InputAction::ReadValue<float>() const {
    CheckRead(ValueKind::Float, "float");
    // For an action with no listed type this may come from a vector, and is then its length.
    return scalar_;
}

template <>
Vec2 InputAction::ReadValue<Vec2>() const {
    CheckRead(ValueKind::Vec2, "Vec2");
    return value_.XY();
}

template <>
Vec3 InputAction::ReadValue<Vec3>() const {
    CheckRead(ValueKind::Vec3, "Vec3");
    return value_;
}

template <>
bool InputAction::ReadValue<bool>() const {
    // Skips CheckRead, so an action of any type can be read as pressed or not.
    return IsPressed();
}

}  // namespace engine
