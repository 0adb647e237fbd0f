#include "game/control/Destroyer.h"

#include <vector>

#include "engine/runtime/Engine.h"
#include "engine/data/ComponentRegistry.h"

QUORVEL_COMPONENT(Destroyer);

// The timer starts when the clone wakes, at its making, not before its first frame: a parent
// switched off within that frame (an enemy killed by the same contacts) would keep the clone from
// ever starting, and it would show again on the next enemy that pooled copy becomes.
void Destroyer::Awake() { StartTimer(); }

void Destroyer::StartTimers(engine::SceneObject& clone) {
    std::vector<Destroyer*> found;
    clone.GetComponentsInChildren(found, true);
    for (Destroyer* d : found) d->StartTimer();
}

void Destroyer::StartTimer() {
    destroyTime = 1;
    engine::Destroy(gameObject(), destroyTime);
}
