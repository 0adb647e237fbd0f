/*
 * Draws the string in its placed box, leaving early when there is no text, placement, visible
 * colour, font or usable pixel size.
 */
#include "engine/ui/Text.h"

#include <cmath>

#include "engine/core/Transform.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/render/Renderer.h"

namespace engine {

QUORVEL_COMPONENT(Text);

void Text::Draw(Renderer& out) {
    if (text.empty()) return;
    Placement p;
    if (!Place(p)) return;
    Color c = TintedColor();
    if (c.a <= 0) return;
    Font* f = font.Get();
    // Declared outside the branch so that it still exists when DrawText uses f.
    Ref<Font> fallback;
    if (!f) {
        fallback = Font::Default();
        f = fallback.Get();
    }
    if (!f) return;
    // The vertical scale alone sets the glyph size: fontSize 14 at scale 1.5 gives 21 pixels.
    int px = static_cast<int>(std::lround(static_cast<float>(fontSize) * std::fabs(transform().LossyScale().y)));
    if (px < 1) return;
    float w = std::fabs(p.size.x), h = std::fabs(p.size.y);
    // The box centre relative to the pivot point, in output pixels (y down), turned with the box.
    Vec2 off{(0.5f - p.pivot.x) * w, -(0.5f - p.pivot.y) * h};
    // The sign flips because output y points down. The box passed on is upright around the turned
    // centre, and DrawText receives the angle separately.
    float a = -p.degrees * kDegToRad;
    Vec2 centre{p.at.x + off.x * std::cos(a) - off.y * std::sin(a), p.at.y + off.x * std::sin(a) + off.y * std::cos(a)};
    out.DrawText(*f, px, text, Rect(centre.x - w * 0.5f, centre.y - h * 0.5f, w, h), alignment, c, p.degrees, wrap);
}

}  // namespace engine
