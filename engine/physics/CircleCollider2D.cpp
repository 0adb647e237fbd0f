/*
 * Builds one disc from the larger absolute scale: radius 0.5 at scale (-3, 2) becomes 1.5, while
 * the offset is scaled per axis.
 */
#include "engine/physics/CircleCollider2D.h"

#include <algorithm>
#include <cmath>

#include "engine/data/ComponentRegistry.h"
#include "engine/physics/ShapeBuilder.h"

namespace engine {

void CircleCollider2D::BuildShapes(ShapeBuilder& builder, Vec2 scale) const {
    float s = std::max(std::fabs(scale.x), std::fabs(scale.y));
    builder.Circle({offset.x * scale.x, offset.y * scale.y}, radius * s);
}

QUORVEL_COMPONENT(CircleCollider2D);

}  // namespace engine
