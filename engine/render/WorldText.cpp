#include "engine/render/WorldText.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Transform.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/render/Camera.h"

namespace engine {

QUORVEL_COMPONENT(WorldText);

void WorldText::Draw(Renderer& out, const Camera& camera) {
    drawCount_ = 0;
    if (text.empty()) return;
    Font* f = font.Get();
    Ref<Font> fallback;
    if (!f) {
        fallback = Font::Default();
        f = fallback.Get();
    }
    if (!f) return;
    const float scale = std::fabs(transform().LossyScale().y);
    const int px = block_.PixelSize(static_cast<float>(fontSize) / 100.0f * scale * camera.PixelsPerUnit(), fontSize,
                                    "WorldText", gameObject().name);
    if (px < 1) return;
    block_.Prepare(*f, px, text, false, 0, "WorldText", gameObject().name);
    const Vec2 at = camera.WorldToOutput(transform().Position().XY());
    // A box of no size at the anchor point: the alignment says which side of it the text grows to.
    const float outline = outlineWidth / 100.0f * scale * camera.PixelsPerUnit();
    if (outline >= 0.5f && outlineColor.a > 0 && std::isfinite(outline)) {
        // The outline is the text itself drawn around the anchor, on rings 1.5 pixels apart so
        // that no gap opens between the letters and the outer ring; a wider outline than
        // kMaxRings such rings spaces them further.
        constexpr float kTurn = 6.28318530718f;
        const float spacing = std::max(1.5f, outline / static_cast<float>(kMaxRings));
        float ring = outline;
        for (int r = 0; r < kMaxRings && ring > 0.25f; ++r, ring -= spacing) {
            const int steps = ring <= 1.5f ? 8 : 16;
            for (int i = 0; i < steps; ++i) {
                const float a = kTurn * static_cast<float>(i) / static_cast<float>(steps);
                block_.Draw(out, Rect(at.x + ring * std::cos(a), at.y + ring * std::sin(a), 0, 0), alignment,
                            outlineColor, 0);
                ++drawCount_;
            }
        }
    }
    block_.Draw(out, Rect(at.x, at.y, 0, 0), alignment, color, 0);
    ++drawCount_;
}

}  // namespace engine
