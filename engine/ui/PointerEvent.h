#pragma once
#include "engine/core/Vector.h"

namespace engine {

/// A pointer (mouse or touch) event: screen position in pixels (origin lower-left, y up) and
/// which pointer (-1 the mouse, 0.. touches).
struct PointerEvent {
    Vec2 position;
    int pointerId = -1;
};

}  // namespace engine
