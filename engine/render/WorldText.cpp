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
    const float outline = outlineWidth / 100.0f * scale * camera.PixelsPerUnit();
    if (outline >= 0.5f && outlineColor.a > 0) {
        // The outline is the text itself drawn around the anchor, on rings 1.5 pixels apart so
        // that no gap opens between the letters and the outer ring.
        constexpr float kTurn = 6.28318530718f;
        for (float ring = outline; ring > 0.25f; ring -= 1.5f) {
            const int steps = ring <= 1.5f ? 8 : 16;
            for (int i = 0; i < steps; ++i) {
                const float a = kTurn * static_cast<float>(i) / static_cast<float>(steps);
                out.DrawText(*f, px, text, Rect(at.x + ring * std::cos(a), at.y + ring * std::sin(a), 0, 0), alignment,
                             outlineColor, 0, false);
            }
        }
    }
    out.DrawText(*f, px, text, Rect(at.x, at.y, 0, 0), alignment, color, 0, false);
}

}  // namespace engine
