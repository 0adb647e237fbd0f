#include "engine/ui/Canvas.h"

#include "engine/data/ComponentRegistry.h"

namespace engine {
QUORVEL_COMPONENT(Canvas);
float Canvas::ScaleFactor() const { return scaleFactor; }
Vec2 Canvas::Size() const { return referenceResolution; }
void Canvas::Drive() {}
void Canvas::OnEnable() {}
void Canvas::OnDisable() {}
}  // namespace engine
