/*
 * Stores the values of controls and spreads each change through the control tree and on to the
 * device. SetValue is the single way in: it trims the value to the control's kind, stops if
 * nothing changed, stamps the change from a shared counter, updates the direction parts and then
 * tells the device. Lookups by layout, name, alias or usage go through SameName and so ignore
 * letter case.
 */
#include "engine/input/InputControl.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "engine/input/InputDevice.h"

namespace engine {

namespace {
// Shared by the controls of all devices, so serials can be compared across them. It is raised
// before use, which leaves 0 for a control that has never changed.
unsigned long long nextSerial = 0;

// Each control layout and the layout it builds on.
const char* BaseLayout(const std::string& layout) {
    if (SameName(layout, "Key")) return "Button";
    if (SameName(layout, "Button")) return "Axis";
    if (SameName(layout, "Stick") || SameName(layout, "Dpad")) return "Vector2";
    return nullptr;
}
}  // namespace

bool SameName(const std::string& a, const std::string& b) {
    // The sizes are compared first because std::equal reads as many characters of b as a has. The
    // casts are needed because tolower is undefined for negative char values.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

InputControl::InputControl(InputDevice& device, InputControl* parent, std::string name, std::string layout,
                           ControlKind kind)
    : device_(&device), parent_(parent), name_(std::move(name)), layout_(std::move(layout)), kind_(kind) {}

// Climbs one base layout at a time: a "Key" asked about "Axis" goes Key, Button, Axis and answers
// true, while a "Stick" stops at Vector2, which has no base.
bool InputControl::IsLayout(const std::string& layoutName) const {
    std::string l = layout_;
    while (true) {
        if (SameName(l, layoutName)) return true;
        const char* base = BaseLayout(l);
        if (!base) return false;
        l = base;
    }
}

InputControl* InputControl::Child(const std::string& name) const {
    // The first child that fits by name or alias wins, so an earlier child's alias hides a later
    // child's name.
    for (auto& c : children_) {
        if (SameName(c->name_, name)) return c.get();
        for (auto& a : c->aliases_)
            if (SameName(a, name)) return c.get();
    }
    return nullptr;
}

bool InputControl::HasUsage(const std::string& usage) const {
    return std::any_of(usages_.begin(), usages_.end(), [&](const std::string& u) { return SameName(u, usage); });
}

std::string InputControl::Path() const {
    std::string path = "/" + name_;
    for (InputControl* p = parent_; p; p = p->parent_) path = "/" + p->name_ + path;
    return "/" + device_->name() + path;
}

float InputControl::ReadFloat() const {
    switch (kind_) {
        case ControlKind::Vector2: return ReadVec2().Length();
        case ControlKind::Vector3: return value_.Length();
        // The sign is kept here: an axis at -0.5 reads -0.5, while Magnitude gives 0.5.
        default: return value_.x;
    }
}

float InputControl::Magnitude() const {
    switch (kind_) {
        case ControlKind::Vector2: return ReadVec2().Length();
        case ControlKind::Vector3: return value_.Length();
        default: return std::fabs(value_.x);
    }
}

void InputControl::SetValue(Vec3 v) {
    // Components the kind does not use are zeroed before the comparison below, so they can never
    // count as a change.
    if (kind_ != ControlKind::Vector2 && kind_ != ControlKind::Vector3) v.y = v.z = 0;
    if (kind_ == ControlKind::Vector2) v.z = 0;
    if (v == value_) return;
    value_ = v;
    serial_ = ++nextSerial;
    if (directions_) {
        // A value of (-0.3, 0.8) sets x to -0.3, y to 0.8, left to 0.3, up to 0.8, and right and
        // down to 0. Parts that change report to the device themselves, before this control does.
        for (auto& c : children_) {
            const std::string& n = c->name_;
            if (n == "x") c->SetFloat(v.x);
            else if (n == "y") c->SetFloat(v.y);
            else if (n == "up") c->SetFloat(std::max(0.0f, v.y));
            else if (n == "down") c->SetFloat(std::max(0.0f, -v.y));
            else if (n == "left") c->SetFloat(std::max(0.0f, -v.x));
            else if (n == "right") c->SetFloat(std::max(0.0f, v.x));
        }
    }
    device_->ControlChanged(*this);
}

InputControl& InputControl::AddChild(std::string name, std::string layout, ControlKind kind) {
    children_.push_back(std::make_unique<InputControl>(*device_, this, std::move(name), std::move(layout), kind));
    return *children_.back();
}

InputControl& InputControl::AddUsage(std::string usage) {
    usages_.push_back(std::move(usage));
    return *this;
}

InputControl& InputControl::AddAlias(std::string alias) {
    aliases_.push_back(std::move(alias));
    return *this;
}

InputControl& InputControl::AddDirections() {
    // The part names must stay the exact lower-case ones that SetValue tests. The new parts start
    // at rest and follow from the next change on.
    directions_ = true;
    AddChild("x", "Axis", ControlKind::Axis);
    AddChild("y", "Axis", ControlKind::Axis);
    AddChild("up", "Button", ControlKind::Button);
    AddChild("down", "Button", ControlKind::Button);
    AddChild("left", "Button", ControlKind::Button);
    AddChild("right", "Button", ControlKind::Button);
    return *this;
}

}  // namespace engine
