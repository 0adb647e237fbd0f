/*
 * Reads a fill from a recipe and gives its colour at a point. FromJson rejects a gradient without
 * stops and sorts the rest by position, and At relies on both: it turns the point into a position
 * from 0 to 1 and mixes the two stops around it.
 */
#include "Gradient.h"

#include <algorithm>
#include <cmath>

Rgba Gradient::At(Point p) const {
    if (kind_ == Kind::Solid) return solid_;
    double t;
    if (kind_ == Kind::Linear) {
        const double dx = to_.x - from_.x, dy = to_.y - from_.y;
        const double len2 = dx * dx + dy * dy;
        // Projects the point onto the line: from (0,0) to (10,0), the point (5,3) gives 50 / 100 =
        // 0.5. Coinciding ends would divide by zero, so they use 0.
        t = len2 > 0 ? ((p.x - from_.x) * dx + (p.y - from_.y) * dy) / len2 : 0;
    } else {
        t = std::hypot(p.x - from_.x, p.y - from_.y) / radius_;
    }
    t = std::clamp(t, 0.0, 1.0);
    if (t <= stops_.front().first) return stops_.front().second;
    for (size_t i = 1; i < stops_.size(); ++i)
        if (t <= stops_[i].first) {
            const double span = stops_[i].first - stops_[i - 1].first;
            // Stops at 0.2 and 0.6 with t = 0.5 give 0.75, three quarters of the way to the second
            // colour.
            const float f = span > 0 ? static_cast<float>((t - stops_[i - 1].first) / span) : 1.0f;
            return Mix(stops_[i - 1].second, stops_[i].second, f);
        }
    return stops_.back().second;
}

Gradient Gradient::FromJson(const Recipe& r, const Palette& pal, const Recipe::Json& fill, const std::string& where) {
    Gradient g;
    if (fill.is_string()) {
        g.solid_ = pal.Parse(fill, r, where);
        return g;
    }
    if (!fill.is_object()) r.Fail(where, "\"fill\" must be a colour or a gradient");
    const bool linear = fill.contains("linear");
    if (!linear && !fill.contains("radial")) r.Fail(where, "a gradient fill is {\"linear\": ...} or {\"radial\": ...}");
    const Recipe::Json& spec = fill[linear ? "linear" : "radial"];
    if (linear) {
        g.kind_ = Kind::Linear;
        auto f = r.Pair(spec, "from", where), t = r.Pair(spec, "to", where);
        g.from_ = {f.first, f.second};
        g.to_ = {t.first, t.second};
    } else {
        g.kind_ = Kind::Radial;
        auto c = r.Pair(spec, "center", where, {0, 0});
        g.from_ = {c.first, c.second};
        g.radius_ = r.Number(spec, "radius", where);
        if (g.radius_ <= 0) r.Fail(where, "a radial gradient needs a positive radius");
    }
    for (auto& s : r.Array(spec, "stops", where)) {
        if (!s.is_array() || s.size() != 2 || !s[0].is_number()) r.Fail(where, "a stop is [position, colour]");
        g.stops_.push_back({s[0].get<double>(), pal.Parse(s[1], r, where)});
    }
    if (g.stops_.empty()) r.Fail(where, "a gradient needs stops");
    // Stability matters for two stops at one position: their recipe order makes a hard edge, the
    // first colour up to it and the second beyond.
    std::stable_sort(g.stops_.begin(), g.stops_.end(), [](auto& a, auto& b) { return a.first < b.first; });
    return g;
}
