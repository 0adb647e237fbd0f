#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/data/Fields.h"
#include "engine/render/Camera.h"
#include "engine/task/Task.h"

/// On the game scene's plain camera: remembers the camera's orthographic size when enabled and
/// offers the camera, its live size, a view radius from the remembered size and a step-wise
/// zoom-out of the plain camera (nothing in the game calls the last two).
class CameraAttribute : public engine::Component {
public:
    static void Describe(engine::Fields<CameraAttribute>& f) {
        f.Method("CameraExpand", &CameraAttribute::CameraExpand);
    }

    /// The registered component (the newest one created).
    static engine::Ref<CameraAttribute> GetCameraAttribute() { return instance; }
    engine::Ref<engine::Camera> GetCamera() const { return camera; }
    /// The camera's live orthographic size.
    float GetCameraSize() const;
    /// Half-diagonal of a 9:5 view whose half-height is the size remembered at enabling.
    float GetCameraRadius() const;
    /// Widens the plain camera by `size` in 60 steps, one every 1/60 s of scaled time.
    void CameraExpand(float size);

protected:
    void Awake() override { instance = this; }
    void OnEnable() override;

private:
    engine::Task StartCameraExpand(float size);

    static inline engine::Ref<CameraAttribute> instance;
    engine::Ref<engine::Camera> camera;
    float cameraSize = 0;
};
