#include "game/camera/CameraShakeRequester.h"

#include "engine/runtime/Engine.h"
#include "engine/data/ComponentRegistry.h"

QUORVEL_COMPONENT(CameraShakeRequester);

void CameraShakeRequester::OnEnable() {
    // Switching the registered requester off and on again keeps it; any other live one wins.
    if (instance && instance.Get() != this) {
        engine::Destroy(gameObject());
        return;
    }
    instance = engine::Ref<CameraShakeRequester>(this);
}

void CameraShakeRequester::RequestShake(float shakeAmount, float shakeTime) {
    _saker->RequestShake(shakeAmount, shakeTime);
}

void CameraShakeRequester::CameraExpand(float size) { _saker->CameraExpand(size); }
