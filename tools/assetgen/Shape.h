#pragma once
#include <string>
#include <vector>

#include "Point.h"
#include "Recipe.h"

/// A 2D shape as a signed distance in pixels (negative inside), read from a recipe layer.
/// Coordinates are pixels from the sprite's centre, y pointing up.
///
/// Kinds: circle {center, radius}, ellipse {center, radii}, rect {center, size, corner},
/// ring {center, radius, width}, capsule {from, to, radius}, polygon {points} (capsule ends and
/// polygon points are relative to "center"),
/// regular {center, radius, sides}, star {center, radius, inner, points}; all polygons take
/// "angle" (degrees) and "corner" (rounding, grows the shape by that much).
/// Copies: "repeat": n turns n copies about "about" (default the centre), "mirror": true adds the
/// copy mirrored across x = 0.
class Shape {
public:
    static Shape FromLayer(const Recipe& recipe, const Recipe::Json& layer, const std::string& where);
    double Distance(Point p) const;

private:
    enum class Kind { Circle, Ellipse, Rect, Ring, Capsule, Polygon, Everywhere };
    double BaseDistance(Point p) const;
    double PolygonDistance(Point p) const;

    Kind kind_ = Kind::Circle;
    Point center_, from_, to_;
    double radius_ = 0, width_ = 0, corner_ = 0, angle_ = 0;
    Point size_, radii_;
    std::vector<Point> points_;
    int repeat_ = 1;
    Point about_;
    bool mirror_ = false;
};
