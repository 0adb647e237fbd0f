/*
 * Builds one box from a centre and half extents; a negative scale mirrors the offset while the
 * extents stay positive.
 */
#include "engine/physics/BoxCollider2D.h"

#include <cmath>

#include "engine/data/ComponentRegistry.h"
#include "engine/physics/ShapeBuilder.h"

namespace engine {

void BoxCollider2D::BuildShapes(ShapeBuilder& builder, Vec2 scale) const {
    builder.Box({offset.x * scale.x, offset.y * scale.y},
                {size.x * std::fabs(scale.x) * 0.5f, size.y * std::fabs(scale.y) * 0.5f});
}

QUORVEL_COMPONENT(BoxCollider2D);

}  // namespace engine
