/*
 * Keeps the graphic's enabled state equal to isOn and runs the event only when SetIsOn really
 * changes the value.
 */
#include "engine/ui/Toggle.h"

#include "engine/data/ComponentRegistry.h"

namespace engine {

QUORVEL_COMPONENT(Toggle);

void Toggle::SetIsOn(bool on) {
    if (on == isOn) return;
    isOn = on;
    // Comes before the event, so listeners find the value and the graphic already updated.
    ShowGraphic();
    onValueChanged.Invoke(this, isOn);
}

void Toggle::SetIsOnWithoutNotify(bool on) {
    isOn = on;
    ShowGraphic();
}

void Toggle::Press() {
    if (interactable && IsActiveAndEnabled()) SetIsOn(!isOn);
}

void Toggle::Start() { ShowGraphic(); }

// Picks up direct writes to the public isOn field.
void Toggle::Update() { ShowGraphic(); }

void Toggle::ShowGraphic() {
    if (Graphic* g = graphic.Get(); g && g->enabled() != isOn) g->SetEnabled(isOn);
}

}  // namespace engine
