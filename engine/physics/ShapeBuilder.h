#pragma once
#include <string>
#include <vector>

#include "engine/core/Vector.h"

class b2Body;
class b2Fixture;
struct b2FixtureDef;

namespace engine {

/// Turns a collider's geometry (in its body's space, already scaled) into physics shapes.
/// Sizes below 0.005 units are raised to it; edges shorter than that, and shapes with values that
/// are not finite numbers, are left out. One rule bounds every shape to the physics world's working
/// range: its extent (a box's or capsule's full width and height, a circle's diameter, an edge's
/// length) and its distance from the body's origin are at most 10 units on a moving body (dynamic
/// or kinematic, which is also what a body-less trigger rides), 1000 units on a fixed one. Beyond
/// them the time-of-impact solver grinds (a 1000-unit enemy that overlaps the walls costs ~40 ms a
/// step; 1e38 overflows). Each call names the collider field its size comes from, for the warning.
class ShapeBuilder {
public:
    ShapeBuilder(b2Body& body, const b2FixtureDef& def, std::vector<b2Fixture*>& out);

    /// A circle; its diameter is bounded.
    void Circle(Vec2 center, float radius, const char* field = "radius");
    /// An axis-aligned box given by its centre and half its size; its full size is bounded.
    void Box(Vec2 center, Vec2 halfSize, const char* field = "size");
    /// A straight segment that blocks from both sides; its ends are positions, and a segment longer
    /// than the bound is shortened about its middle.
    void Edge(Vec2 a, Vec2 b, const char* field = "points");

    /// Shapes that had to be raised to the minimum size or left out.
    int Adjusted() const { return adjusted_; }
    /// Fields whose extents or positions were bounded to MaxSize(), each once, in order.
    const std::vector<std::string>& Bounded() const { return bounded_; }
    /// Smallest size the physics world handles well, in units.
    static constexpr float kMinSize = 0.005f;
    /// Largest extent and distance from the body on a moving body: Box2D is tuned for moving objects
    /// of 0.1 to 10 units; the game's largest moving shape is about 2 (the unused freeze field 7.6).
    static constexpr float kMaxMovingSize = 10.0f;
    /// The same on a fixed body (walls); the game's walls are 94 units long.
    static constexpr float kMaxFixedSize = 1000.0f;
    /// The bound in force for this builder's body.
    float MaxSize() const { return maxSize_; }

    /// A position `v` within [-MaxSize(), MaxSize()]; notes `field` when it was outside.
    float Bound(float v, const char* field);
    Vec2 Bound(Vec2 v, const char* field);
    /// An extent (full width, height, diameter or length, not negative) at most MaxSize(); notes
    /// `field` when it was larger.
    float BoundExtent(float extent, const char* field);

private:
    b2Body& body_;
    const b2FixtureDef& def_;
    std::vector<b2Fixture*>& out_;
    float maxSize_;
    int adjusted_ = 0;
    std::vector<std::string> bounded_;
};

}  // namespace engine
