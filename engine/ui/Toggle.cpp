#include "engine/ui/Toggle.h"

#include "engine/data/ComponentRegistry.h"

namespace engine {
QUORVEL_COMPONENT(Toggle);
void Toggle::SetIsOn(bool on) {
    if (on == isOn) return;
    isOn = on;
    onValueChanged.Invoke(this, isOn);
}
void Toggle::SetIsOnWithoutNotify(bool on) { isOn = on; }
void Toggle::Press() {
    if (interactable && IsActiveAndEnabled()) SetIsOn(!isOn);
}
void Toggle::Start() {}
void Toggle::Update() {}
void Toggle::ShowGraphic() {}
}  // namespace engine
