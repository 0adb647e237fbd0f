#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/data/Fields.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiEvent.h"

namespace engine {

/// An on/off switch: a click flips isOn and runs onValueChanged with the new value (bindings
/// with a fixed "arg" in scene data get that argument instead). The optional `graphic` (the
/// check mark) is shown only while on.
/// JSON: {"type": "Toggle", "isOn": true, "interactable": true, "graphic": {"ref": 7},
///        "onValueChanged": [{"target": {"ref": 2}, "method": "PausePanel.MusicToggle", "arg": 0}]}
class Toggle : public Component {
public:
    Toggle() { onValueChanged.name = "onValueChanged"; }

    bool isOn = true;
    bool interactable = true;
    Ref<Graphic> graphic;
    UiEvent<bool> onValueChanged;

    /// Sets the value; a change runs onValueChanged.
    void SetIsOn(bool on);
    void SetIsOnWithoutNotify(bool on);
    /// A click: flips the value (nothing when not interactable or not active).
    void Press();

    void Start() override;
    void Update() override;

    static void Describe(Fields<Toggle>& f) {
        f("isOn", &Toggle::isOn)("interactable", &Toggle::interactable)("graphic", &Toggle::graphic)(
            "onValueChanged", &Toggle::onValueChanged);
    }

private:
    void ShowGraphic();
};

}  // namespace engine
