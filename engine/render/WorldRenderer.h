#pragma once
#include "engine/core/Component.h"
#include "engine/data/Fields.h"

namespace engine {

class Camera;
class Renderer;

/// Base of everything drawn in the world (sprites, trails, texts, particles): drawn by the
/// camera in ascending `sortingOrder`, ties in the order they were switched on.
class WorldRenderer : public Component {
public:
    int sortingOrder = 0;

    /// Draws this renderer for `camera` on `out`.
    virtual void Draw(Renderer& out, const Camera& camera) = 0;

    void OnEnable() override;
    void OnDisable() override;

    /// Adds the shared fields to a derived type's description.
    template <class T>
    static void DescribeBase(Fields<T>& f) {
        f("sortingOrder", &WorldRenderer::sortingOrder);
    }

    // Render system internals: place in the draw list.
    long drawSequence = 0;
    int drawSlot = -1;
};

}  // namespace engine
