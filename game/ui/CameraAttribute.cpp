/*
 * Caches the camera on its own object at enabling; the radius then works from the size stored at
 * that moment, while the zoom changes the live size.
 */
#include "game/ui/CameraAttribute.h"

#include <cmath>
#include <stdexcept>

#include "engine/core/Excerpt.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/task/Delay.h"

QUORVEL_COMPONENT(CameraAttribute);

void CameraAttribute::OnEnable() {
    camera = GetComponent<engine::Camera>();
    if (!camera) throw std::runtime_error("CameraAttribute: '" + engine::Excerpt(gameObject().name) + "' has no Camera");
    cameraSize = camera->orthographicSize;
}

float CameraAttribute::GetCameraSize() const { return camera->orthographicSize; }

float CameraAttribute::GetCameraRadius() const {
    float s = cameraSize;
    // With a remembered size of 5 the half-width is 9 and the radius about 10.3.
    float w = s * 9.0f / 5.0f;
    return std::sqrt(s * s + w * w);
}

void CameraAttribute::CameraExpand(float size) { StartCameraExpand(size); }

engine::Task CameraAttribute::StartCameraExpand(float size) {
    float step = size / 60.0f;
    for (int i = 0; i < 60; ++i) {
        // Adds to the live size, so overlapping expansions sum.
        camera->orthographicSize += step;
        co_await engine::Delay(1.0f / 60);
    }
}
