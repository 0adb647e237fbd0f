/*
 * Keeps a device's control tree, finds controls by path inside it and passes control changes on to
 * the input system. A change arrives at ControlChanged, which forwards it only while Attach has
 * set a system. The per-frame controls share one stamp, frame_: BeginFrame and BeginWrite both
 * call ClearFrame when the stamp differs from the frame they work for, so a subclass must call
 * BeginWrite before it writes such a control.
 */
#include "engine/input/InputDevice.h"

#include "engine/runtime/Engine.h"
#include "engine/core/Time.h"
#include "engine/input/InputSystem.h"

namespace engine {

InputDevice::InputDevice(std::string name, std::vector<std::string> layouts)
    : name_(std::move(name)), layouts_(std::move(layouts)) {
    if (layouts_.empty()) layouts_.push_back("InputDevice");
}

InputDevice::~InputDevice() = default;

bool InputDevice::IsLayout(const std::string& layoutName) const {
    for (auto& l : layouts_)
        if (SameName(l, layoutName)) return true;
    return false;
}

// Goes down one level per path part, so "leftStick/up" matches a top-level control first and then
// its child. An empty path, a doubled slash or a trailing slash gives an empty part and returns
// null.
InputControl* InputDevice::FindControl(const std::string& relativePath) const {
    InputControl* current = nullptr;
    size_t start = 0;
    while (start <= relativePath.size()) {
        size_t slash = relativePath.find('/', start);
        std::string part = relativePath.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        if (part.empty()) return nullptr;
        InputControl* next = nullptr;
        if (!current) {
            for (auto& c : controls_) {
                if (SameName(c->name(), part)) next = c.get();
                for (auto& a : c->aliases())
                    if (!next && SameName(a, part)) next = c.get();
                if (next) break;
            }
        } else {
            next = current->Child(part);
        }
        if (!next) return nullptr;
        current = next;
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return current;
}

void InputDevice::ForEachControl(const std::function<void(InputControl&)>& f) const {
    auto walk = [&](auto& self, InputControl& c) -> void {
        f(c);
        for (auto& child : c.children()) self(self, *child);
    };
    for (auto& c : controls_) walk(walk, *c);
}

void InputDevice::ResetState() {
    ForEachControl([](InputControl& c) { c.SetValue({}); });
}

namespace {
// Input that arrives outside a frame (read before the frame loop runs the next one) belongs to the next frame.
long FeedFrame() {
    Engine* engine = Engine::Current();
    return Time::frameCount() + (engine && engine->InFrame() ? 0 : 1);
}
}  // namespace

void InputDevice::BeginFrame() {
    if (frame_ == Time::frameCount()) return;
    ClearFrame();
    frame_ = Time::frameCount();
}

// With frameCount 10, a write outside a frame is stamped 11; BeginFrame in frame 11 then finds its
// own stamp and keeps the value, and frame 12 clears it.
void InputDevice::BeginWrite() {
    long target = FeedFrame();
    if (frame_ == target) return;
    ClearFrame();
    frame_ = target;
}

void InputDevice::ControlChanged(InputControl& control) {
    if (system_) system_->DeviceChanged(*this, control);
}

void InputDevice::Attach(InputSystem* system, int id, std::string uniqueName) {
    system_ = system;
    deviceId_ = id;
    // An empty name keeps the current one, so a device detached with "" does not lose its name.
    if (!uniqueName.empty()) name_ = std::move(uniqueName);
}

InputControl& InputDevice::AddControl(std::string name, std::string layout, ControlKind kind) {
    controls_.push_back(std::make_unique<InputControl>(*this, nullptr, std::move(name), std::move(layout), kind));
    return *controls_.back();
}

}  // namespace engine
