#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/data/Fields.h"
#include "game/control/FieldRule.h"
#include "engine/task/Task.h"

namespace engine {
class VirtualCamera;
struct CameraNoise;
}  // namespace engine

/// On the virtual camera's object (tagged "CMV Camera"): turns shake requests into the noise
/// amplitude every frame, runs the step-wise zoom-out, and tells the lens size.
class CameraSaker : public engine::Component {
public:
    /// One shake request: the amplitude it asks for and the time it still holds it fully.
    struct ShakeRequest {
        float ShakeAmount = 0;
        /// Seconds of scaled time left at full amount; counts down each frame.
        float ShakeTime = 0;
    };

    static void Describe(engine::Fields<CameraSaker>& f) {
        f("_shakeDevreaseAmount", &CameraSaker::_shakeDevreaseAmount);
        FieldRule::Above(f, &CameraSaker::_shakeDevreaseAmount, 0, "with 0 or less a shake never fades");
        f.Method("CameraExpand", &CameraSaker::CameraExpand);
    }

    /// The registered component (the last one created).
    static engine::Ref<CameraSaker> GetCameraSaker() { return instance; }

    /// Asks for noise amplitude `amount` held for `time` seconds, then fading.
    void RequestShake(float amount, float time);
    void RequestShake(float amount) { RequestShake(amount, 0); }
    /// Widens the lens by `size` units in 60 equal steps, the first at once, then one per
    /// 1/60 s wait of scaled time. Returns without waiting.
    void CameraExpand(float size);
    /// The current lens orthographic size.
    float GetCameraExpand() const;

    /// The live requests, in the order they were made.
    const std::vector<ShakeRequest>& Requests() const { return _request; }

protected:
    void Awake() override;
    void Update() override;

private:
    engine::Task StartCameraExpand(float size);

    static inline engine::Ref<CameraSaker> instance;
    std::vector<ShakeRequest> _request;
    engine::Ref<engine::VirtualCamera> cm;
    /// The noise stage of `cm`; valid while `cm` lives.
    engine::CameraNoise* _noise = nullptr;
    /// Amplitude units per second of scaled time at which a request fades once its time is up.
    int _shakeDevreaseAmount = 10;
};
