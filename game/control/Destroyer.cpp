#include "game/control/Destroyer.h"

#include "engine/runtime/Engine.h"
#include "engine/data/ComponentRegistry.h"

QUORVEL_COMPONENT(Destroyer);

void Destroyer::Start() {
    destroyTime = 1;
    engine::Destroy(gameObject(), destroyTime);
}
