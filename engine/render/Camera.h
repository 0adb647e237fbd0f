#pragma once
#include "engine/core/Component.h"
#include "engine/core/Vector.h"
#include "engine/data/Fields.h"

namespace engine {

/// Orthographic view of the world. The view is `orthographicSize` world units from its centre
/// (the object's position) to its top edge; its width follows the output's aspect.
/// Screen points are output pixels with the origin at the lower-left and y upwards.
/// A lens size outside [kMinLensSize, kMaxLensSize] (0, below 0, not a number) is brought within
/// it with a warning when the camera wakes, and drawing always uses it within.
class Camera : public Component {
public:
    /// Smallest and largest lens size (half the view height) in world units; the game's own are 5 to
    /// 16. Below 1 the arena's 4-unit tiles grow to many screens each (at 0.1 a frame takes 0.5 GB).
    static constexpr float kMinLensSize = 1.0f;
    static constexpr float kMaxLensSize = 1000.0f;

    float orthographicSize = 5;
    Color backgroundColor{0.19f, 0.3f, 0.47f, 1};
    /// Among several cameras the one with the highest depth draws (ties: the first switched on).
    float depth = 0;

    /// The camera that draws: the enabled one tagged "MainCamera" with the highest depth, else
    /// the enabled one with the highest depth; null when there is none.
    static Camera* Main();

    /// `size` within [kMinLensSize, kMaxLensSize]; 5 when it is not a number.
    static float LensSize(float size);
    /// Brings a lens size from data within bounds, with a warning naming `type` (the component),
    /// the object and the field.
    static void BoundLens(float& size, const char* type, const Component& owner);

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

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    static void Describe(Fields<Camera>& f) {
        f("orthographicSize", &Camera::orthographicSize)("backgroundColor", &Camera::backgroundColor)(
            "depth", &Camera::depth);
    }

    long enableSequence = 0;
};

}  // namespace engine
