#include "engine/physics/EdgeCollider2D.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/physics/ShapeBuilder.h"
#include "engine/core/Excerpt.h"

namespace engine {

void EdgeCollider2D::BuildShapes(ShapeBuilder& builder, Vec2 scale) const {
    if (points.size() < 2) {
        Log::Warning("EdgeCollider2D on '{0}' needs at least two points; it has {1}", Excerpt(gameObject().name),
                     points.size());
        return;
    }
    auto place = [&](Vec2 p) { return Vec2{(p.x + offset.x) * scale.x, (p.y + offset.y) * scale.y}; };
    for (size_t i = 1; i < points.size(); ++i) builder.Edge(place(points[i - 1]), place(points[i]));
}

QUORVEL_COMPONENT(EdgeCollider2D);

}  // namespace engine
