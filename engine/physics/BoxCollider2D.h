#pragma once
#include "engine/physics/Collider2D.h"

namespace engine {

/// A rectangle along the object's own axes.
class BoxCollider2D : public Collider2D {
public:
    /// Width and height in the object's own units.
    Vec2 size{1, 1};

    static void Describe(Fields<BoxCollider2D>& f) {
        DescribeCollider(f);
        f("size", &BoxCollider2D::size);
    }

protected:
    void BuildShapes(ShapeBuilder& builder, Vec2 scale) const override;
    bool ShapeChanged() const override { return size != builtSize_; }
    void KeepShape() override { builtSize_ = size; }

private:
    Vec2 builtSize_;
};

}  // namespace engine
