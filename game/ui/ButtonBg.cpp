/*
 * Keeps one live hover pointer registered and moves its marker vertically between menu rows.
 */
#include "game/ui/ButtonBg.h"

#include "engine/runtime/Engine.h"
#include "engine/data/ComponentRegistry.h"

QUORVEL_COMPONENT(ButtonBg);

void ButtonBg::Awake() {
    // A destroyed instance tests false, so a reloaded menu's copy can register.
    if (instance && instance.Get() != this) {
        engine::Destroy(gameObject());
        return;
    }
    instance = this;
}

void ButtonBg::ButtonPointer(int i) {
    if (i < 0 || i > 2) return;
    engine::Transform& row = *FieldRule::At(buttonTransforms, i, *this, "buttonTransforms");
    engine::Transform& marker = pointer->transform();
    engine::Vec3 p = marker.Position();
    marker.SetPosition({p.x, row.Position().y, p.z});
}
