#pragma once
#include "engine/core/Component.h"
#include "engine/data/Fields.h"
#include "engine/ui/UiEvent.h"

namespace engine {

/// A clickable interface element: a click (press and release over it, or Press()) runs
/// onClick: its scene bindings, then the code listeners. Not interactable: clicks do nothing.
/// The pointer hits a button through a raycast-target graphic on its object or its children.
/// JSON: {"type": "Button", "interactable": true, "onClick": [{"target": {"ref": 3}, "method": "Menu.Open"}]}
class Button : public Component {
public:
    Button() { onClick.name = "onClick"; }

    bool interactable = true;
    UiEvent<> onClick;

    /// Runs the click as the pointer would (nothing when not interactable or not active).
    void Press();

    static void Describe(Fields<Button>& f) {
        f("interactable", &Button::interactable)("onClick", &Button::onClick);
    }
};

}  // namespace engine
