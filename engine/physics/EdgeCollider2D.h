#pragma once
#include <vector>

#include "engine/physics/Collider2D.h"

namespace engine {

/// A line of straight segments through `points` (in the object's own axes) that blocks from
/// both sides; repeat the first point at the end to close it (arena walls).
class EdgeCollider2D : public Collider2D {
public:
    std::vector<Vec2> points{{-0.5f, 0}, {0.5f, 0}};

    static void Describe(Fields<EdgeCollider2D>& f) {
        DescribeCollider(f);
        f("points", &EdgeCollider2D::points);
    }

protected:
    void BuildShapes(ShapeBuilder& builder, Vec2 scale) const override;
    bool ShapeChanged() const override { return points != builtPoints_; }
    void KeepShape() override { builtPoints_ = points; }

private:
    std::vector<Vec2> builtPoints_;
};

}  // namespace engine
