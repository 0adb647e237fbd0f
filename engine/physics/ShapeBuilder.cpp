/*
 * Creates Box2D fixtures on one body from circles, boxes and edges, adding each to the caller's
 * list. A shape with values that are not finite is dropped; otherwise its position and extent are
 * bounded by a limit chosen from the body's type, and only then is the minimum size checked. The
 * builder gathers what it changed, so the caller can read it after the last shape.
 */
#include "engine/physics/ShapeBuilder.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>

namespace engine {

// Body, definition and list are held by reference and must outlive the builder; the body's type is
// read only here.
ShapeBuilder::ShapeBuilder(b2Body& body, const b2FixtureDef& def, std::vector<b2Fixture*>& out)
    : body_(body),
      def_(def),
      out_(out),
      maxSize_(body.GetType() == b2_staticBody ? kMaxFixedSize : kMaxMovingSize) {}

namespace {
bool Finite(Vec2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }
}  // namespace

float ShapeBuilder::Bound(float v, const char* field) {
    if (!std::isfinite(v) || std::fabs(v) <= maxSize_) return v;  // not finite: left out by the caller
    // Compared as text, so a field bounded on both x and y is noted once.
    if (std::find(bounded_.begin(), bounded_.end(), field) == bounded_.end()) bounded_.push_back(field);
    return std::copysign(maxSize_, v);
}

Vec2 ShapeBuilder::Bound(Vec2 v, const char* field) { return {Bound(v.x, field), Bound(v.y, field)}; }

float ShapeBuilder::BoundExtent(float extent, const char* field) {
    // The negated test also lets a NaN through unchanged.
    if (!(extent > maxSize_)) return extent;  // infinity (an overflowed size) is bounded too
    if (std::find(bounded_.begin(), bounded_.end(), field) == bounded_.end()) bounded_.push_back(field);
    return maxSize_;
}

void ShapeBuilder::Circle(Vec2 center, float radius, const char* field) {
    if (!Finite(center) || !std::isfinite(radius)) {
        ++adjusted_;
        return;
    }
    center = Bound(center, "offset");
    // The limit applies to the diameter: on a moving body a radius of 8 gives 16, bounded to 10,
    // so the radius becomes 5.
    radius = BoundExtent(radius * 2, field) * 0.5f;
    if (!(radius >= kMinSize)) {
        radius = kMinSize;
        ++adjusted_;
    }
    b2CircleShape shape;
    shape.m_p.Set(center.x, center.y);
    shape.m_radius = radius;
    // A copy keeps the shared definition free of a pointer to this local shape; CreateFixture
    // clones the shape itself.
    b2FixtureDef def = def_;
    def.shape = &shape;
    out_.push_back(body_.CreateFixture(&def));
}

void ShapeBuilder::Box(Vec2 center, Vec2 halfSize, const char* field) {
    if (!Finite(center) || !Finite(halfSize)) {
        ++adjusted_;
        return;
    }
    center = Bound(center, "offset");
    halfSize = {BoundExtent(halfSize.x * 2, field) * 0.5f, BoundExtent(halfSize.y * 2, field) * 0.5f};
    // The minimum applies to half sizes, so a full side is at least 0.01; raising both sides still
    // counts as one adjustment.
    if (!(halfSize.x >= kMinSize) || !(halfSize.y >= kMinSize)) {
        halfSize = {std::max(halfSize.x, kMinSize), std::max(halfSize.y, kMinSize)};
        ++adjusted_;
    }
    b2PolygonShape shape;
    shape.SetAsBox(halfSize.x, halfSize.y, b2Vec2(center.x, center.y), 0.0f);
    b2FixtureDef def = def_;
    def.shape = &shape;
    out_.push_back(body_.CreateFixture(&def));
}

void ShapeBuilder::Edge(Vec2 a, Vec2 b, const char* field) {
    if (Finite(a) && Finite(b)) {
        a = Bound(a, field), b = Bound(b, field);
        const float length = Vec2::Distance(a, b);
        // Ends within bounds can still lie too far apart: on a moving body, (-10, 0) and (10, 0)
        // are 20 apart, so `half` is (5, 0) and the ends become (-5, 0) and (5, 0).
        if (const float bounded = BoundExtent(length, field); bounded < length) {
            const Vec2 middle = (a + b) * 0.5f, half = (b - a) * (0.5f * bounded / length);
            a = middle - half, b = middle + half;
        }
    }
    if (!Finite(a) || !Finite(b) || !(Vec2::Distance(a, b) >= kMinSize)) {
        ++adjusted_;
        return;
    }
    b2EdgeShape shape;
    shape.SetTwoSided(b2Vec2(a.x, a.y), b2Vec2(b.x, b.y));
    b2FixtureDef def = def_;
    def.shape = &shape;
    out_.push_back(body_.CreateFixture(&def));
}

}  // namespace engine
