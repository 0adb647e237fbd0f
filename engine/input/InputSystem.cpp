/*
 * Owns the input devices, feeds them from SDL events, a replay file and direct calls, and
 * evaluates the enabled actions when a control changes. A feeding call opens a batch, writes to a
 * device and closes the batch; the device reports back through DeviceChanged, which marks dirty_,
 * and the outermost EndBatch then runs Update for the whole group. Adding or removing a device
 * re-resolves the enabled actions before onDeviceChange is called. BeginFrame belongs at the start
 * of a frame, as it resets per-frame controls and plays the replay events that are due.
 */
#include "engine/input/InputSystem.h"

#include <algorithm>

#include "engine/core/Application.h"
#include "engine/core/Excerpt.h"
#include "engine/core/Log.h"
#include "engine/core/RunOptions.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/input/Gamepad.h"
#include "engine/input/InputAction.h"
#include "engine/input/InputActionAsset.h"
#include "engine/input/InputActionMap.h"
#include "engine/input/InputError.h"
#include "engine/input/Joystick.h"
#include "engine/input/Keyboard.h"
#include "engine/input/Mouse.h"
#include "engine/input/Pen.h"
#include "engine/input/SdlInput.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"

namespace engine {

QUORVEL_SYSTEM(InputSystem, 10);

namespace {
template <class T>
T* FirstOf(const std::vector<std::unique_ptr<InputDevice>>& devices) {
    for (auto& d : devices)
        if (auto* t = dynamic_cast<T*>(d.get())) return t;
    return nullptr;
}
}  // namespace

InputSystem::InputSystem(Engine& engine) : engine_(engine) {
    current_ = this;
    keyboard_ = &AddDevice<Keyboard>();
    mouse_ = &AddDevice<Mouse>();
    const std::string& file = RunOptions::Get().inputFile;
    if (!file.empty()) {
        try {
            replay_ = InputReplay::Load(file);
        } catch (const InputError& e) {
            // A broken file asks the application to quit instead of running on without its input;
            // replay_ stays empty and replayFailed_ records the reason.
            Log::Error(e.what());
            replayFailed_ = true;
            Application::Quit();
        }
    }
}

InputSystem::~InputSystem() {
    sdl_.reset();
    current_ = nullptr;
    // Enabled actions outliving the system keep nothing of its devices.
    std::vector<InputAction*> left = enabled_;
    // The list is copied and emptied first, so the loop runs over a fixed set. The devices go
    // last, because actions may refer to their controls until they have resolved again.
    enabled_.clear();
    for (InputAction* a : left) a->Resolve();
    devices_.clear();
}

void InputSystem::BeginFrame() {
    // Actions of dead assets go first, so that neither the resets nor the replayed events below
    // reach their handlers.
    DropDeadAssets();
    // started_ is separate from sdl_ because HandleSdlEvent can create sdl_ before the first
    // frame, and Start must still be called then.
    if (!engine_.Options().headless && !started_) {
        started_ = true;
        if (!sdl_) sdl_ = std::make_unique<SdlInput>(*this);
        sdl_->Start();
    }
    BeginBatch();
    for (auto& d : devices_) d->BeginFrame();
    EndBatch();
    // Each replayed event is seen by the actions on its own, as separate SDL events would be.
    if (replay_)
        for (const auto& e : replay_->TakeDue(Time::unscaledTime())) PlayEvent(e, replay_->file());
}

// ---- devices ------------------------------------------------------------------------------------

std::vector<InputDevice*> InputSystem::devices() const {
    std::vector<InputDevice*> out;
    for (auto& d : devices_) out.push_back(d.get());
    return out;
}

InputDevice& InputSystem::AddDevice(std::unique_ptr<InputDevice> device) {
    std::string base = device->name();
    std::string name = base;
    // The name is settled before the device joins devices_, so it cannot clash with itself. If
    // "Gamepad" and "Gamepad1" are taken, the next one becomes "Gamepad2".
    for (int n = 1; FindDevice(name); ++n) name = base + std::to_string(n);
    device->Attach(this, nextDeviceId_++, name);
    devices_.push_back(std::move(device));
    InputDevice& added = *devices_.back();
    ResolveAll();
    if (onDeviceChange) onDeviceChange(added, true);
    return added;
}

void InputSystem::RemoveDevice(InputDevice& device) {
    if (&device == keyboard_ || &device == mouse_) {
        Log::Warning("The {0} stays: it cannot be removed", device.name());
        return;
    }
    auto it = std::find_if(devices_.begin(), devices_.end(), [&](const auto& d) { return d.get() == &device; });
    if (it == devices_.end()) return;
    // Taking ownership keeps the device alive until the end of the call: actions resolve without
    // it while its controls still exist, and the callback can still read its name and id. Only
    // then is it detached and destroyed.
    std::unique_ptr<InputDevice> owned = std::move(*it);
    devices_.erase(it);
    onScreen_.erase(std::remove_if(onScreen_.begin(), onScreen_.end(), [&](const OnScreen& o) { return o.device == &device; }),
                    onScreen_.end());
    ResolveAll();
    if (onDeviceChange) onDeviceChange(*owned, false);
    owned->Attach(nullptr, 0, "");
}

InputDevice* InputSystem::FindDevice(const std::string& name) const {
    for (auto& d : devices_)
        if (SameName(d->name(), name)) return d.get();
    return nullptr;
}

Gamepad* InputSystem::gamepad() const { return FirstOf<Gamepad>(devices_); }
Joystick* InputSystem::joystick() const { return FirstOf<Joystick>(devices_); }
Touchscreen* InputSystem::touchscreen() const { return FirstOf<Touchscreen>(devices_); }
Pen* InputSystem::pen() const { return FirstOf<Pen>(devices_); }

Gamepad& InputSystem::EnsureGamepad() {
    if (Gamepad* g = gamepad()) return *g;
    auto pad = std::make_unique<Gamepad>();
    pad->isVirtual = true;
    return static_cast<Gamepad&>(AddDevice(std::move(pad)));
}

Touchscreen& InputSystem::EnsureTouchscreen() {
    if (Touchscreen* t = touchscreen()) return *t;
    return AddDevice<Touchscreen>();
}

Pen& InputSystem::EnsurePen() {
    if (Pen* p = pen()) return *p;
    return AddDevice<Pen>();
}

// Shares one on-screen device among its users and counts them. A layout the device builds on also
// matches, so a Mouse made here serves a later request for "Pointer", while "Pointer" with no such
// device creates nothing and returns null.
InputDevice* InputSystem::AcquireOnScreenDevice(const std::string& layout) {
    for (auto& o : onScreen_)
        if (o.device->IsLayout(layout)) {
            ++o.users;
            return o.device;
        }
    std::unique_ptr<InputDevice> device;
    if (SameName(layout, "Gamepad")) device = std::make_unique<Gamepad>();
    else if (SameName(layout, "Keyboard")) device = std::make_unique<Keyboard>();
    else if (SameName(layout, "Mouse")) device = std::make_unique<Mouse>();
    else if (SameName(layout, "Joystick")) device = std::make_unique<Joystick>();
    else return nullptr;
    device->isVirtual = true;
    InputDevice& added = AddDevice(std::move(device));
    onScreen_.push_back({&added, 1});
    return &added;
}

void InputSystem::ReleaseOnScreenDevice(InputDevice* device) {
    auto it = std::find_if(onScreen_.begin(), onScreen_.end(), [&](const OnScreen& o) { return o.device == device; });
    if (it == onScreen_.end()) return;
    if (--it->users > 0) return;
    RemoveDevice(*device);
}

// ---- feeding --------------------------------------------------------------------------------------

bool InputSystem::SetKey(const std::string& key, bool down) {
    BeginBatch();
    bool ok = keyboard_->SetKey(key, down);
    EndBatch();
    return ok;
}

void InputSystem::SetStick(Vec2 value) {
    // The first call may add a gamepad inside the batch: AddDevice resolves and evaluates at once
    // with the stick at rest, then EndBatch evaluates the new value.
    BeginBatch();
    EnsureGamepad().SetLeftStick(value);
    EndBatch();
}

void InputSystem::SetMousePosition(Vec2 screen) {
    BeginBatch();
    mouse_->MoveTo(screen);
    EndBatch();
}

bool InputSystem::SetMouseButton(const std::string& button, bool down) {
    BeginBatch();
    bool ok = mouse_->SetButton(button, down);
    EndBatch();
    return ok;
}

void InputSystem::AddMouseScroll(Vec2 amount) {
    BeginBatch();
    mouse_->AddScroll(amount);
    EndBatch();
}

void InputSystem::Touch(std::int64_t finger, TouchPhase phase, Vec2 screen, float pressure) {
    BeginBatch();
    EnsureTouchscreen().Feed(finger, phase, screen, pressure);
    EndBatch();
}

void InputSystem::PenInput(Vec2 screen, bool tipDown, float pressure) {
    BeginBatch();
    Pen& pen = EnsurePen();
    pen.MoveTo(screen);
    pen.SetTip(tipDown, pressure);
    EndBatch();
}

void InputSystem::HandleSdlEvent(const SDL_Event& event) {
    if (!sdl_) sdl_ = std::make_unique<SdlInput>(*this);
    BeginBatch();
    sdl_->Handle(event);
    EndBatch();
}

void InputSystem::PlayEvent(const InputReplay::Event& e, const std::string& file) {
    EventSystem* ui = EventSystem::Current();
    auto where = [&] { return "Input file '" + file + "' line " + std::to_string(e.line) + ": "; };
    // A named interface object is clicked or pointed at its centre.
    auto target = [&](Vec2& out) {
        if (e.object.empty()) {
            out = e.value;
            return true;
        }
        SceneObject* o = SceneObject::Find(e.object);
        RectTransform* rect = o ? o->GetComponent<RectTransform>() : nullptr;
        if (!rect) {
            Log::Error(where() + "no active interface object '" + Excerpt(e.object) + "'");
            return false;
        }
        Rect r = EventSystem::ScreenRectOf(*rect);
        out = {r.x + r.width / 2, r.y + r.height / 2};
        return true;
    };
    BeginBatch();
    switch (e.kind) {
        case InputReplay::Kind::Key: keyboard_->SetKey(e.key, e.down); break;
        case InputReplay::Kind::Stick: EnsureGamepad().SetLeftStick(e.value); break;
        case InputReplay::Kind::Pointer: {
            Vec2 p;
            // A missing target leaves the switch, not the method, so EndBatch below still runs; a
            // return here would leave batch_ raised and hold back later updates.
            if (!target(p)) break;
            mouse_->MoveTo(p);
            if (ui) ui->PointerMove(p);
            break;
        }
        case InputReplay::Kind::Click: {
            Vec2 p;
            if (!target(p)) break;
            // The move comes first so that the press is evaluated at the new position. Update is
            // called directly because the open batch would otherwise merge press and release, and
            // the actions would find the button up both before and after.
            mouse_->MoveTo(p);
            mouse_->SetButton("leftButton", true);
            Update();  // the press is seen before the release
            mouse_->SetButton("leftButton", false);
            if (ui) ui->Click(p);
            break;
        }
        case InputReplay::Kind::Touch: {
            EnsureTouchscreen().Feed(e.finger, e.phase, e.value);
            if (ui) {
                int id = static_cast<int>(e.finger);
                if (e.phase == TouchPhase::Began) ui->PointerDown(e.value, id);
                else if (e.phase == TouchPhase::Ended || e.phase == TouchPhase::Canceled) ui->PointerUp(e.value, id);
                else ui->PointerMove(e.value, id);
            }
            break;
        }
    }
    EndBatch();
}

// ---- actions ----------------------------------------------------------------------------------------

void InputSystem::DeviceChanged(InputDevice&, InputControl&) {
    if (batch_ > 0 || updating_) {
        dirty_ = true;
        return;
    }
    Update();
}

void InputSystem::EndBatch() {
    if (batch_ > 0) --batch_;
    if (batch_ == 0 && dirty_) Update();
}

void InputSystem::Update() {
    if (updating_) {
        dirty_ = true;
        return;
    }
    updating_ = true;
    // Handlers may change controls again; a few rounds settle that.
    for (int round = 0; round < 4; ++round) {
        // Cleared before evaluating, so that a change made by a handler asks for another round. If
        // handlers keep changing controls, evaluation stops after 4 rounds and the leftover mark
        // is dropped, so two handlers that answer each other cannot loop forever.
        dirty_ = false;
        // Handlers may enable or disable actions, so a copy is walked, and an action that has left
        // enabled_ is skipped without following its pointer, which may no longer be valid.
        std::vector<InputAction*> list = enabled_;
        for (InputAction* a : list)
            if (std::find(enabled_.begin(), enabled_.end(), a) != enabled_.end()) a->Evaluate();
        if (!dirty_) break;
    }
    dirty_ = false;
    updating_ = false;
}

void InputSystem::ActionEnabled(InputAction& action) {
    if (std::find(enabled_.begin(), enabled_.end(), &action) == enabled_.end()) enabled_.push_back(&action);
}

void InputSystem::ActionDisabled(InputAction& action) {
    enabled_.erase(std::remove(enabled_.begin(), enabled_.end(), &action), enabled_.end());
}

void InputSystem::ResolveAll() {
    std::vector<InputAction*> list = enabled_;
    for (InputAction* a : list)
        if (std::find(enabled_.begin(), enabled_.end(), a) != enabled_.end()) a->Resolve();
    // Called directly, so it evaluates even inside a batch; during a running Update it only marks
    // dirty_ for the next round.
    Update();
}

void InputSystem::DropDeadAssets() {
    std::vector<InputAction*> list = enabled_;
    for (InputAction* a : list) {
        InputActionAsset* asset = a->actionMap()->asset();
        if (asset && !asset->IsAlive()) {
            // Handlers are cleared before Disable so that no callback runs on behalf of an asset
            // that is gone. The loop walks a copy since disabling may take the action out of
            // enabled_.
            a->started.Clear();
            a->performed.Clear();
            a->canceled.Clear();
            a->Disable();
        }
    }
}

// The render system's size is preferred; without that system, or while either side is zero, the
// size comes from Screen.
Vec2 InputSystem::ScreenSize() const {
    if (auto* render = engine_.GetSystem<RenderSystem>())
        if (render->Width() > 0 && render->Height() > 0)
            return {static_cast<float>(render->Width()), static_cast<float>(render->Height())};
    return {static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
}

// Window y runs downwards and screen y upwards: with a height of 720, y 100 becomes 620.
Vec2 InputSystem::WindowToScreen(float x, float y) const { return {x, ScreenSize().y - y}; }

}  // namespace engine
