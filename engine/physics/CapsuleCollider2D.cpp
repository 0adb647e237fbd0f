#include "engine/physics/CapsuleCollider2D.h"

#include <cmath>

#include "engine/data/ComponentRegistry.h"
#include "engine/physics/ShapeBuilder.h"

namespace engine {

void CapsuleCollider2D::BuildShapes(ShapeBuilder& builder, Vec2 scale) const {
    Vec2 center{offset.x * scale.x, offset.y * scale.y};
    float w = builder.BoundExtent(size.x * std::fabs(scale.x), "size");
    float h = builder.BoundExtent(size.y * std::fabs(scale.y), "size");
    bool vertical = direction == CapsuleDirection2D::Vertical;
    float across = vertical ? w : h;
    float along = vertical ? h : w;
    float radius = across * 0.5f;
    float half = along * 0.5f - radius;  // from the centre to each cap's centre
    if (!(half > ShapeBuilder::kMinSize)) {
        builder.Circle(center, radius);
        return;
    }
    Vec2 axis = vertical ? Vec2{0, half} : Vec2{half, 0};
    builder.Circle(center + axis, radius);
    builder.Circle(center - axis, radius);
    builder.Box(center, vertical ? Vec2{radius, half} : Vec2{half, radius});
}

QUORVEL_COMPONENT(CapsuleCollider2D);

}  // namespace engine
