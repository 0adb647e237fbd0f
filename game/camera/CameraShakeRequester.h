#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/data/Fields.h"
#include "game/camera/CameraSaker.h"

/// The game scene's entry for camera shakes and zoom-outs; forwards every request to the
/// virtual camera's CameraSaker that designers linked to it.
class CameraShakeRequester : public engine::Component {
public:
    static void Describe(engine::Fields<CameraShakeRequester>& f) {
        f("_saker", &CameraShakeRequester::_saker);
        f.Method("CameraExpand", &CameraShakeRequester::CameraExpand);
    }

    /// The registered requester (set when it is enabled; absent once destroyed).
    static engine::Ref<CameraShakeRequester> GetCameraShakeRequester() { return instance; }

    /// Amplitude `shakeAmount` held for `shakeTime` seconds, then fading.
    void RequestShake(float shakeAmount, float shakeTime);
    /// Widens the virtual camera's lens by `size` units, step by step.
    void CameraExpand(float size);

protected:
    void OnEnable() override;

private:
    static inline engine::Ref<CameraShakeRequester> instance;
    engine::Ref<CameraSaker> _saker;
};
