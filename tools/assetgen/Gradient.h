#pragma once
#include <string>
#include <utility>
#include <vector>

#include "Palette.h"
#include "Point.h"
#include "Recipe.h"

/// The fill of a sprite layer: one colour, or colour stops along a line or out from a centre.
/// {"linear": {"from", "to", "stops": [[0, colour], [1, colour]]}} or {"radial": {"center", "radius", "stops"}}.
class Gradient {
public:
    static Gradient FromJson(const Recipe& recipe, const Palette& palette, const Recipe::Json& fill,
                             const std::string& where);
    /// The colour at `p` (layer pixels).
    Rgba At(Point p) const;

private:
    enum class Kind { Solid, Linear, Radial };
    Kind kind_ = Kind::Solid;
    Rgba solid_;
    Point from_, to_;
    double radius_ = 1;
    std::vector<std::pair<double, Rgba>> stops_;
};
