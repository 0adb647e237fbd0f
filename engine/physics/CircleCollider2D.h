#pragma once
#include "engine/physics/Collider2D.h"

namespace engine {

/// A disc; its radius grows with the larger of the object's x and y scale.
class CircleCollider2D : public Collider2D {
public:
    float radius = 0.5f;

    static void Describe(Fields<CircleCollider2D>& f) {
        DescribeCollider(f);
        f("radius", &CircleCollider2D::radius);
    }

protected:
    void BuildShapes(ShapeBuilder& builder, Vec2 scale) const override;
    bool ShapeChanged() const override { return radius != builtRadius_; }
    void KeepShape() override { builtRadius_ = radius; }

private:
    float builtRadius_ = 0;
};

}  // namespace engine
