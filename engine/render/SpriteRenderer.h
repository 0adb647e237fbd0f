#pragma once
#include "engine/core/Ref.h"
#include "engine/data/Fields.h"
#include "engine/render/Material.h"
#include "engine/render/Sprite.h"
#include "engine/render/WorldRenderer.h"

namespace engine {

/// Draws a sprite at its object's pose: world size = sprite size x the object's world scale,
/// turned by the object's world rotation, tinted by `color` (alpha included), and, when a
/// material is set, tinted by it and shaped by its look.
/// JSON: {"type": "SpriteRenderer", "sprite": {"asset": "sprites/ball.png"}, "color": [1,1,1,1],
///        "sortingOrder": 0, "flipX": false, "flipY": false, "material": {"asset": "materials/x.json"}}
class SpriteRenderer : public WorldRenderer {
public:
    Ref<Sprite> sprite;
    Color color{1, 1, 1, 1};
    bool flipX = false;
    bool flipY = false;
    Ref<Material> material;

    void Draw(Renderer& out, const Camera& camera) override;
    /// World-space size of the drawn sprite (zero without a sprite).
    Vec2 WorldSize() const;

    static void Describe(Fields<SpriteRenderer>& f) {
        DescribeBase(f);
        f("sprite", &SpriteRenderer::sprite)("color", &SpriteRenderer::color)("flipX", &SpriteRenderer::flipX)(
            "flipY", &SpriteRenderer::flipY)("material", &SpriteRenderer::material);
    }
};

}  // namespace engine
