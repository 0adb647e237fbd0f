#pragma once
#include "engine/core/Component.h"
#include "engine/core/Vector.h"
#include "engine/data/Fields.h"

namespace engine {

/// Orthographic view of the world. The view is `orthographicSize` world units from its centre
/// (the object's position) to its top edge; its width follows the output's aspect.
/// Screen points are output pixels with the origin at the lower-left and y upwards.
class Camera : public Component {
public:
    float orthographicSize = 5;
    Color backgroundColor{0.19f, 0.3f, 0.47f, 1};
    /// Among several cameras the one with the highest depth draws (ties: the first switched on).
    float depth = 0;

    /// The camera that draws: the enabled one tagged "MainCamera" with the highest depth, else
    /// the enabled one with the highest depth; null when there is none.
    static Camera* Main();

    /// Output pixels per world unit.
    float PixelsPerUnit() const;
    /// Half the view width in world units.
    float HalfWidth() const;
    Vec2 WorldToScreenPoint(Vec3 world) const;
    Vec3 ScreenToWorldPoint(Vec2 screen) const;
    /// World point to output pixels (origin top-left, y down), for drawing.
    Vec2 WorldToOutput(Vec2 world) const;
    /// The camera's roll in degrees (its object's world rotation).
    float Roll() const;
    /// Output size in pixels the camera draws on.
    static Vec2 OutputSize();

    void OnEnable() override;
    void OnDisable() override;

    static void Describe(Fields<Camera>& f) {
        f("orthographicSize", &Camera::orthographicSize)("backgroundColor", &Camera::backgroundColor)(
            "depth", &Camera::depth);
    }

    long enableSequence = 0;
};

}  // namespace engine
