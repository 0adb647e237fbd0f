#pragma once
#include <vector>

#include "engine/core/Vector.h"

class b2Body;
class b2Fixture;
struct b2FixtureDef;

namespace engine {

/// Turns a collider's geometry (in its body's space, already scaled) into physics shapes.
/// Sizes below 0.005 units are raised to it; edges shorter than that, and shapes with values that
/// are not finite numbers, are left out.
class ShapeBuilder {
public:
    ShapeBuilder(b2Body& body, const b2FixtureDef& def, std::vector<b2Fixture*>& out);

    void Circle(Vec2 center, float radius);
    /// An axis-aligned box given by its centre and half its size.
    void Box(Vec2 center, Vec2 halfSize);
    /// A straight segment that blocks from both sides.
    void Edge(Vec2 a, Vec2 b);

    /// Shapes that had to be raised to the minimum size or left out.
    int Adjusted() const { return adjusted_; }
    /// Smallest size the physics world handles well, in units.
    static constexpr float kMinSize = 0.005f;

private:
    b2Body& body_;
    const b2FixtureDef& def_;
    std::vector<b2Fixture*>& out_;
    int adjusted_ = 0;
};

}  // namespace engine
