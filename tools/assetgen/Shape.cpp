/*
 * Builds a shape from a recipe layer and answers how far a point lies from its edge. FromLayer
 * checks the values and turns regular shapes and stars into plain polygon points, so they share
 * PolygonDistance. Distance maps the query point into the frame of each copy and keeps the
 * smallest BaseDistance, which unites the copies. BaseDistance in turn undoes the centre and
 * angle, so its formulas work around the origin.
 */
#include "Shape.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace {
Point ToPoint(std::pair<double, double> p) { return {p.first, p.second}; }
Point Rotate(Point p, double radians) {
    const double c = std::cos(radians), s = std::sin(radians);
    return {p.x * c - p.y * s, p.x * s + p.y * c};
}
double Length(Point p) { return std::hypot(p.x, p.y); }
double SegmentDistance(Point p, Point a, Point b) {
    const Point pa{p.x - a.x, p.y - a.y}, ba{b.x - a.x, b.y - a.y};
    const double len2 = ba.x * ba.x + ba.y * ba.y;
    // Clamping h keeps the nearest point between a and b; a segment of no length falls back to the
    // distance from a.
    const double h = len2 > 0 ? std::clamp((pa.x * ba.x + pa.y * ba.y) / len2, 0.0, 1.0) : 0.0;
    return Length({pa.x - ba.x * h, pa.y - ba.y * h});
}
constexpr double degrees = std::numbers::pi / 180.0;
}  // namespace

Shape Shape::FromLayer(const Recipe& r, const Recipe::Json& layer, const std::string& where) {
    Shape s;
    const std::string kind = r.String(layer, "shape", where);
    s.center_ = ToPoint(r.Pair(layer, "center", where, {0, 0}));
    s.angle_ = r.Number(layer, "angle", where, 0) * degrees;
    s.corner_ = r.Number(layer, "corner", where, 0);
    if (kind == "circle") {
        s.kind_ = Kind::Circle;
        s.radius_ = r.Number(layer, "radius", where);
    } else if (kind == "ellipse") {
        s.kind_ = Kind::Ellipse;
        s.radii_ = ToPoint(r.Pair(layer, "radii", where));
        if (s.radii_.x <= 0 || s.radii_.y <= 0) r.Fail(where, "ellipse radii must be positive");
    } else if (kind == "rect") {
        s.kind_ = Kind::Rect;
        s.size_ = ToPoint(r.Pair(layer, "size", where));
    } else if (kind == "ring") {
        s.kind_ = Kind::Ring;
        s.radius_ = r.Number(layer, "radius", where);
        s.width_ = r.Number(layer, "width", where);
    } else if (kind == "capsule") {
        s.kind_ = Kind::Capsule;
        s.from_ = ToPoint(r.Pair(layer, "from", where));
        s.to_ = ToPoint(r.Pair(layer, "to", where));
        s.radius_ = r.Number(layer, "radius", where);
    } else if (kind == "polygon") {
        s.kind_ = Kind::Polygon;
        for (auto& p : r.Array(layer, "points", where)) {
            if (!p.is_array() || p.size() != 2 || !p[0].is_number() || !p[1].is_number())
                r.Fail(where, "polygon points must be [x, y]");
            s.points_.push_back({p[0].get<double>(), p[1].get<double>()});
        }
        if (s.points_.size() < 3) r.Fail(where, "a polygon needs at least 3 points");
    } else if (kind == "regular" || kind == "star") {
        s.kind_ = Kind::Polygon;
        const double radius = r.Number(layer, "radius", where);
        const bool star = kind == "star";
        // The cast drops fractions before the range check, so 3.9 counts as 3 and 2.9 is refused.
        const int n = static_cast<int>(r.Number(layer, star ? "points" : "sides", where));
        if (n < 3 || n > 64) r.Fail(where, "between 3 and 64 corners");
        const double inner = star ? r.Number(layer, "inner", where) : radius;
        const int corners = star ? n * 2 : n;
        for (int i = 0; i < corners; ++i) {
            // Corners start at the top and run counter-clockwise. A star with 5 points gets 10
            // corners 36 degrees apart, the odd ones on the inner radius.
            const double a = std::numbers::pi / 2 + 2 * std::numbers::pi * i / corners;
            const double rad = star && (i % 2) ? inner : radius;
            s.points_.push_back({rad * std::cos(a), rad * std::sin(a)});
        }
    } else if (kind == "everywhere") {
        s.kind_ = Kind::Everywhere;
    } else {
        r.Fail(where, "unknown shape '" + kind + "'");
    }
    s.repeat_ = static_cast<int>(r.Number(layer, "repeat", where, 1));
    if (s.repeat_ < 1 || s.repeat_ > 64) r.Fail(where, "\"repeat\" must be 1..64");
    s.about_ = ToPoint(r.Pair(layer, "about", where, {0, 0}));
    s.mirror_ = r.Bool(layer, "mirror", where, false);
    return s;
}

double Shape::PolygonDistance(Point p) const {
    double d = std::numeric_limits<double>::max();
    bool inside = false;
    const size_t n = points_.size();
    // j trails i and starts at the last point, so the closing edge is covered too.
    for (size_t i = 0, j = n - 1; i < n; j = i++) {
        const Point a = points_[i], b = points_[j];
        d = std::min(d, SegmentDistance(p, a, b));
        // Each edge crossed by a ray towards +x flips inside. A horizontal edge fails the first
        // test, so b.y - a.y is never zero in the division.
        if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) inside = !inside;
    }
    return inside ? -d : d;
}

double Shape::BaseDistance(Point p) const {
    // Into the shape's own frame: centred, then turned back by its angle.
    Point q = Rotate({p.x - center_.x, p.y - center_.y}, -angle_);
    switch (kind_) {
        case Kind::Circle: return Length(q) - radius_;
        case Kind::Ellipse: {
            const double k0 = Length({q.x / radii_.x, q.y / radii_.y});
            const double k1 = Length({q.x / (radii_.x * radii_.x), q.y / (radii_.y * radii_.y)});
            // An estimate, not the exact distance, though its sign is right. Radii 4 and 2 with q
            // = (6, 0) give k0 = 1.5, k1 = 0.375 and a distance of 2. At the centre k1 is zero, so
            // the smaller radius stands in.
            return k1 > 0 ? k0 * (k0 - 1) / k1 : -std::min(radii_.x, radii_.y);
        }
        case Kind::Rect: {
            // The rounding is cut to half the shorter side. It stays within size, unlike a
            // polygon's corner: size 10 x 4 with corner 1 and q = (7, 0) gives dx = 3, dy = -1 and
            // 3 - 1 = 2.
            const double c = std::min({corner_, size_.x / 2, size_.y / 2});
            const double dx = std::abs(q.x) - (size_.x / 2 - c), dy = std::abs(q.y) - (size_.y / 2 - c);
            return Length({std::max(dx, 0.0), std::max(dy, 0.0)}) + std::min(std::max(dx, dy), 0.0) - c;
        }
        // The band straddles the radius: radius 10 and width 4 cover 8 to 12.
        case Kind::Ring: return std::abs(Length(q) - radius_) - width_ / 2;
        case Kind::Capsule: return SegmentDistance(q, from_, to_) - radius_;
        case Kind::Polygon: return PolygonDistance(q) - corner_;
        case Kind::Everywhere: return -1e9;
    }
    return 1e9;
}

double Shape::Distance(Point p) const {
    double d = std::numeric_limits<double>::max();
    for (int k = 0; k < repeat_; ++k) {
        // Turning the point back is the same as turning the shape forward. With repeat 4 about the
        // origin, k = 1 takes (0, 5) to (5, 0), so a shape at (5, 0) also appears at (0, 5).
        const Point rel = Rotate({p.x - about_.x, p.y - about_.y}, -2 * std::numbers::pi * k / repeat_);
        const Point at{rel.x + about_.x, rel.y + about_.y};
        d = std::min(d, BaseDistance(at));
        // The mirror line is x = 0 even when about_ lies elsewhere, and it applies before the
        // turn, so the mirrored copy is repeated as well.
        if (mirror_) d = std::min(d, BaseDistance({-at.x, at.y}));
    }
    return d;
}
