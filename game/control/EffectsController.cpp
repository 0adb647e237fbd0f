#include "game/control/EffectsController.h"

#include "engine/runtime/Engine.h"
#include "engine/data/ComponentRegistry.h"
#include "game/control/Destroyer.h"

QUORVEL_COMPONENT(EffectsController);

void EffectsController::Awake() {
    // A live controller already serves this scene: this copy removes its own object.
    if (instance) {
        engine::Destroy(gameObject());
        return;
    }
    instance = engine::Ref<EffectsController>(this);
}

void EffectsController::SetCollisionEffects(engine::Transform& transform) {
    engine::SceneObject& effect = engine::Instantiate(*collisionEffects, &transform, false);
    // Under a parent already switched off the clone does not wake, and its timer would wait for
    // the next enemy that pooled copy becomes.
    if (!effect.activeInHierarchy()) Destroyer::StartTimers(effect);
}

void EffectsController::SetOutEffects(engine::Transform& transform) {
    engine::SceneObject& effect = engine::Instantiate(*outEffects, &transform, false);
    // Cloning under the target first gives the effect its place there, which the move then
    // preserves.
    effect.transform().SetParent(&this->transform(), true);
}
