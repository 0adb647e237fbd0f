/*
 * Fires onClick only while the button is interactable, active and enabled.
 */
#include "engine/ui/Button.h"

#include "engine/data/ComponentRegistry.h"

namespace engine {
QUORVEL_COMPONENT(Button);
void Button::Press() {
    if (interactable && IsActiveAndEnabled()) onClick.Invoke(this);
}
}  // namespace engine
