#pragma once
#include "engine/physics/CapsuleDirection2D.h"
#include "engine/physics/Collider2D.h"

namespace engine {

/// A rectangle with half-disc caps at both ends of its long axis; the short side is the caps'
/// diameter. Made of two discs and a box, so contacts at the caps are those of true circles.
/// When the long side is not longer than the short one, it is a disc of the short side's diameter.
class CapsuleCollider2D : public Collider2D {
public:
    /// Width and height in the object's own units, caps included.
    Vec2 size{0.5f, 1};
    CapsuleDirection2D direction = CapsuleDirection2D::Vertical;

    static void Describe(Fields<CapsuleCollider2D>& f) {
        DescribeCollider(f);
        f("size", &CapsuleCollider2D::size);
        f("direction", &CapsuleCollider2D::direction);
    }

protected:
    void BuildShapes(ShapeBuilder& builder, Vec2 scale) const override;
    bool ShapeChanged() const override { return size != builtSize_ || direction != builtDirection_; }
    void KeepShape() override {
        builtSize_ = size;
        builtDirection_ = direction;
    }

private:
    Vec2 builtSize_;
    CapsuleDirection2D builtDirection_ = CapsuleDirection2D::Vertical;
};

}  // namespace engine
