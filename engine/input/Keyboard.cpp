/*
 * Models a keyboard as one button control per key, plus combined keys whose state is worked out
 * from the others. The constructor creates all controls from the two tables kKeys and kSynthetic.
 * SetKey writes a single real key and then has UpdateSynthetic recompute the combined ones, so
 * they follow the real keys after each change. KeyNameForScancode leads from SDL's key codes to
 * the names that SetKey takes.
 */
#include "engine/input/Keyboard.h"

#include <SDL.h>

#include <string_view>

namespace engine {

namespace {
struct KeyEntry {
    // An SDL scancode stands for a physical key position, so "a" is the same key whatever layout
    // the user has set.
    int scancode;
    const char* name;
};

// The keys of the keyboard, in scancode order, named as control paths name them.
const KeyEntry kKeys[] = {
    {SDL_SCANCODE_A, "a"}, {SDL_SCANCODE_B, "b"}, {SDL_SCANCODE_C, "c"}, {SDL_SCANCODE_D, "d"},
    {SDL_SCANCODE_E, "e"}, {SDL_SCANCODE_F, "f"}, {SDL_SCANCODE_G, "g"}, {SDL_SCANCODE_H, "h"},
    {SDL_SCANCODE_I, "i"}, {SDL_SCANCODE_J, "j"}, {SDL_SCANCODE_K, "k"}, {SDL_SCANCODE_L, "l"},
    {SDL_SCANCODE_M, "m"}, {SDL_SCANCODE_N, "n"}, {SDL_SCANCODE_O, "o"}, {SDL_SCANCODE_P, "p"},
    {SDL_SCANCODE_Q, "q"}, {SDL_SCANCODE_R, "r"}, {SDL_SCANCODE_S, "s"}, {SDL_SCANCODE_T, "t"},
    {SDL_SCANCODE_U, "u"}, {SDL_SCANCODE_V, "v"}, {SDL_SCANCODE_W, "w"}, {SDL_SCANCODE_X, "x"},
    {SDL_SCANCODE_Y, "y"}, {SDL_SCANCODE_Z, "z"},
    {SDL_SCANCODE_1, "1"}, {SDL_SCANCODE_2, "2"}, {SDL_SCANCODE_3, "3"}, {SDL_SCANCODE_4, "4"},
    {SDL_SCANCODE_5, "5"}, {SDL_SCANCODE_6, "6"}, {SDL_SCANCODE_7, "7"}, {SDL_SCANCODE_8, "8"},
    {SDL_SCANCODE_9, "9"}, {SDL_SCANCODE_0, "0"},
    {SDL_SCANCODE_RETURN, "enter"}, {SDL_SCANCODE_ESCAPE, "escape"}, {SDL_SCANCODE_BACKSPACE, "backspace"},
    {SDL_SCANCODE_TAB, "tab"}, {SDL_SCANCODE_SPACE, "space"}, {SDL_SCANCODE_MINUS, "minus"},
    {SDL_SCANCODE_EQUALS, "equals"}, {SDL_SCANCODE_LEFTBRACKET, "leftBracket"},
    {SDL_SCANCODE_RIGHTBRACKET, "rightBracket"}, {SDL_SCANCODE_BACKSLASH, "backslash"},
    {SDL_SCANCODE_SEMICOLON, "semicolon"}, {SDL_SCANCODE_APOSTROPHE, "quote"}, {SDL_SCANCODE_GRAVE, "backquote"},
    {SDL_SCANCODE_COMMA, "comma"}, {SDL_SCANCODE_PERIOD, "period"}, {SDL_SCANCODE_SLASH, "slash"},
    {SDL_SCANCODE_CAPSLOCK, "capsLock"},
    {SDL_SCANCODE_F1, "f1"}, {SDL_SCANCODE_F2, "f2"}, {SDL_SCANCODE_F3, "f3"}, {SDL_SCANCODE_F4, "f4"},
    {SDL_SCANCODE_F5, "f5"}, {SDL_SCANCODE_F6, "f6"}, {SDL_SCANCODE_F7, "f7"}, {SDL_SCANCODE_F8, "f8"},
    {SDL_SCANCODE_F9, "f9"}, {SDL_SCANCODE_F10, "f10"}, {SDL_SCANCODE_F11, "f11"}, {SDL_SCANCODE_F12, "f12"},
    {SDL_SCANCODE_PRINTSCREEN, "printScreen"}, {SDL_SCANCODE_SCROLLLOCK, "scrollLock"},
    {SDL_SCANCODE_PAUSE, "pause"}, {SDL_SCANCODE_INSERT, "insert"}, {SDL_SCANCODE_HOME, "home"},
    {SDL_SCANCODE_PAGEUP, "pageUp"}, {SDL_SCANCODE_DELETE, "delete"}, {SDL_SCANCODE_END, "end"},
    {SDL_SCANCODE_PAGEDOWN, "pageDown"}, {SDL_SCANCODE_RIGHT, "rightArrow"}, {SDL_SCANCODE_LEFT, "leftArrow"},
    {SDL_SCANCODE_DOWN, "downArrow"}, {SDL_SCANCODE_UP, "upArrow"}, {SDL_SCANCODE_NUMLOCKCLEAR, "numLock"},
    {SDL_SCANCODE_KP_DIVIDE, "numpadDivide"}, {SDL_SCANCODE_KP_MULTIPLY, "numpadMultiply"},
    {SDL_SCANCODE_KP_MINUS, "numpadMinus"}, {SDL_SCANCODE_KP_PLUS, "numpadPlus"},
    {SDL_SCANCODE_KP_ENTER, "numpadEnter"},
    {SDL_SCANCODE_KP_1, "numpad1"}, {SDL_SCANCODE_KP_2, "numpad2"}, {SDL_SCANCODE_KP_3, "numpad3"},
    {SDL_SCANCODE_KP_4, "numpad4"}, {SDL_SCANCODE_KP_5, "numpad5"}, {SDL_SCANCODE_KP_6, "numpad6"},
    {SDL_SCANCODE_KP_7, "numpad7"}, {SDL_SCANCODE_KP_8, "numpad8"}, {SDL_SCANCODE_KP_9, "numpad9"},
    {SDL_SCANCODE_KP_0, "numpad0"}, {SDL_SCANCODE_KP_PERIOD, "numpadPeriod"},
    {SDL_SCANCODE_APPLICATION, "contextMenu"}, {SDL_SCANCODE_KP_EQUALS, "numpadEquals"},
    {SDL_SCANCODE_LCTRL, "leftCtrl"}, {SDL_SCANCODE_LSHIFT, "leftShift"}, {SDL_SCANCODE_LALT, "leftAlt"},
    {SDL_SCANCODE_LGUI, "leftMeta"}, {SDL_SCANCODE_RCTRL, "rightCtrl"}, {SDL_SCANCODE_RSHIFT, "rightShift"},
    {SDL_SCANCODE_RALT, "rightAlt"}, {SDL_SCANCODE_RGUI, "rightMeta"},
};

// Keys that follow others: pressed while any of their keys is.
struct Synthetic {
    const char* name;
    const char* first;
    const char* second;
};
// The constructor, IsSynthetic and UpdateSynthetic all read this table, so a new row works in all
// three. InputReplay::Parse lists the combined names itself and needs the new one added there.
const Synthetic kSynthetic[] = {
    {"shift", "leftShift", "rightShift"},
    {"ctrl", "leftCtrl", "rightCtrl"},
    {"alt", "leftAlt", "rightAlt"},
};

bool IsSynthetic(const std::string& name) {
    // "anyKey" has no row in the table because it follows every key in kKeys, not a pair.
    if (SameName(name, "anyKey")) return true;
    for (auto& s : kSynthetic)
        if (SameName(name, s.name)) return true;
    return false;
}
}  // namespace

Keyboard::Keyboard() : InputDevice("Keyboard", {"Keyboard"}) {
    AddControl("anyKey", "Button", ControlKind::Button);
    for (auto& k : kKeys) {
        InputControl& key = AddControl(k.name, "Key", ControlKind::Button);
        std::string_view n = k.name;
        // Usages let an action bind to a purpose instead of a key, so both enter keys serve as
        // "Submit".
        if (n == "enter" || n == "numpadEnter") key.AddUsage("Submit");
        if (n == "escape") key.AddUsage("Back").AddUsage("Cancel");
        // The length test picks the digit row alone: "1" gets the alias "digit1", while "f1" and
        // "numpad1" do not.
        if (n.size() == 1 && n[0] >= '0' && n[0] <= '9') key.AddAlias(std::string("digit") + k.name);
    }
    for (auto& s : kSynthetic) AddControl(s.name, "Button", ControlKind::Button);
}

// Returns false and changes nothing for an unknown name or a combined key. Setting "shift"
// directly would not last, as the next real key would overwrite it from "leftShift" and
// "rightShift". The key and the combined keys change one after the other, so callers that feed
// actions wrap the call in a batch.
bool Keyboard::SetKey(const std::string& key, bool down) {
    if (IsSynthetic(key)) return false;
    InputControl* c = FindControl(key);
    if (!c) return false;
    c->SetFloat(down ? 1.0f : 0.0f);
    UpdateSynthetic();
    return true;
}

// An unknown name counts as not pressed. Combined names work here, although SetKey refuses them.
bool Keyboard::IsKeyDown(const std::string& key) const {
    InputControl* c = FindControl(key);
    return c && c->IsPressed();
}

void Keyboard::UpdateSynthetic() {
    for (auto& s : kSynthetic) {
        // Read afresh from both keys instead of counted: with both shift keys held, releasing the
        // left one leaves "shift" pressed, and repeated presses of one key do no harm.
        bool on = IsKeyDown(s.first) || IsKeyDown(s.second);
        FindControl(s.name)->SetFloat(on ? 1.0f : 0.0f);
    }
    bool any = false;
    // Looks at the real keys only, so "anyKey" does not depend on itself, and stops at the first
    // one held.
    for (auto& k : kKeys)
        if (IsKeyDown(k.name)) {
            any = true;
            break;
        }
    FindControl("anyKey")->SetFloat(any ? 1.0f : 0.0f);
}

// Null for a key that is not in the table, such as F13, so callers must check. Otherwise the name
// is a string literal that lives as long as the program.
const char* Keyboard::KeyNameForScancode(int scancode) {
    for (auto& k : kKeys)
        if (k.scancode == scancode) return k.name;
    return nullptr;
}

}  // namespace engine
