/*
 * Keeps a list of shake requests and each frame writes the strongest amplitude to the virtual
 * camera's noise, then ages every request. Zoom-outs run apart from this, as a task that widens
 * the lens in small steps.
 */
#include "game/camera/CameraSaker.h"

#include <algorithm>

#include "engine/core/Excerpt.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/render/VirtualCamera.h"
#include "engine/task/Delay.h"

QUORVEL_COMPONENT(CameraSaker);

void CameraSaker::Awake() {
    instance = engine::Ref<CameraSaker>(this);
    cm = engine::Ref<engine::VirtualCamera>(gameObject().GetComponent<engine::VirtualCamera>());
    if (!cm) {
        engine::Log::Error("CameraSaker on '{0}' needs a VirtualCamera on the same object: no shake, no zoom-out",
                           engine::Excerpt(gameObject().name));
        return;
    }
    // Points into the camera component, so Update tests `cm` before using it.
    _noise = &cm->noise;
}

void CameraSaker::RequestShake(float amount, float time) { _request.push_back({amount, time}); }

void CameraSaker::Update() {
    if (!cm) return;  // reported once when created
    if (_request.empty()) {
        _noise->amplitudeGain = 0;
        return;
    }
    // The frame shows the strongest request as it stood before this frame's countdown.
    float strongest = _request.front().ShakeAmount;
    for (const ShakeRequest& r : _request) strongest = std::max(strongest, r.ShakeAmount);
    _noise->amplitudeGain = strongest;

    const float dt = engine::Time::deltaTime();
    // Runs backwards so that erasing an entry doesn't shift those still to be visited.
    for (size_t i = _request.size(); i-- > 0;) {
        ShakeRequest& r = _request[i];
        r.ShakeTime -= dt;
        if (r.ShakeTime <= 0)
            r.ShakeAmount = std::max(0.0f, r.ShakeAmount - dt * static_cast<float>(_shakeDevreaseAmount));
        // The exact test works because the fade is clamped at 0. With the default rate 10, amount
        // 2 fades in about 0.2 s once its time is up.
        if (r.ShakeAmount == 0) _request.erase(_request.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

void CameraSaker::CameraExpand(float size) { StartCameraExpand(size); }

float CameraSaker::GetCameraExpand() const { return cm->orthographicSize; }

// Adds to the current size, so overlapping calls sum up. Size 3 gives 60 steps of 0.05.
engine::Task CameraSaker::StartCameraExpand(float size) {
    const float step = size / 60.0f;
    for (int i = 0; i < 60; ++i) {
        cm->orthographicSize += step;
        // 1/60 s becomes a 17 ms wait.
        co_await engine::Delay(1.0f / 60.0f);
    }
}
