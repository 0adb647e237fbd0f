#include "engine/render/WorldText.h"

#include <cmath>

#include "engine/core/Transform.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/render/Camera.h"

namespace engine {

QUORVEL_COMPONENT(WorldText);

void WorldText::Draw(Renderer& out, const Camera& camera) {
    if (text.empty()) return;
    Font* f = font.Get();
    Ref<Font> fallback;
    if (!f) {
        fallback = Font::Default();
        f = fallback.Get();
    }
    if (!f) return;
    float scale = std::fabs(transform().LossyScale().y);
    int px = static_cast<int>(std::lround(static_cast<float>(fontSize) / 100.0f * scale * camera.PixelsPerUnit()));
    if (px < 1) return;
    Vec2 at = camera.WorldToOutput(transform().Position().XY());
    // A box of no size at the anchor point: the alignment says which side of it the text grows to.
    out.DrawText(*f, px, text, Rect(at.x, at.y, 0, 0), alignment, color, 0, false);
}

}  // namespace engine
