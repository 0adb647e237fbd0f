/*
 * Turns its object by a fixed angle per physics step, so the spin rate follows the step rate.
 */
#include "game/ui/UIEnemy.h"

#include "engine/core/Transform.h"
#include "engine/data/ComponentRegistry.h"

QUORVEL_COMPONENT(UIEnemy);

void UIEnemy::FixedUpdate() {
    if (isUI) transform().Rotate(20);
}
