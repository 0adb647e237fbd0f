/*
 * Draws a string inside its rectangle, optionally clipped to what another graphic shows. Draw
 * settles font and pixel size, finds the turned box's centre, has the TextBlock prepare the lines,
 * and then draws them with or without a clip.
 */
#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Transform.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/render/Renderer.h"

namespace engine {

QUORVEL_COMPONENT(Text);

namespace {

// The part of `g` that shows, in output pixels (top-left origin); false without a rectangle.
bool ShownRect(const Graphic& g, Rect& out) {
    Graphic::Placement p;
    if (!g.Place(p)) return false;
    Rect part = g.material ? g.material->VisiblePart() : Rect(0, 0, 1, 1);
    float left = p.at.x - p.pivot.x * p.size.x, top = p.at.y - (1 - p.pivot.y) * p.size.y;
    float x0 = left + part.x * p.size.x, x1 = x0 + part.width * p.size.x;
    // `part` counts y from the bottom while output y runs down: a part with y 0 and height 0.25 of
    // a 100 pixel rectangle starts at top + 75.
    float y0 = top + (1 - part.y - part.height) * p.size.y, y1 = y0 + part.height * p.size.y;
    out = Rect(std::min(x0, x1), std::min(y0, y1), std::fabs(x1 - x0), std::fabs(y1 - y0));
    return true;
}

}  // namespace

void Text::Draw(Renderer& out) {
    if (text.empty()) return;
    Placement p;
    if (!Place(p)) return;
    Color c = TintedColor();
    if (c.a <= 0) return;
    Font* f = font.Get();
    Ref<Font> fallback;
    if (!f) {
        fallback = Font::Default();
        f = fallback.Get();
    }
    if (!f) return;
    const int px = block_.PixelSize(static_cast<float>(fontSize) * std::fabs(transform().LossyScale().y), fontSize,
                                    "Text", gameObject().name);
    if (px < 1) return;
    float w = std::fabs(p.size.x), h = std::fabs(p.size.y);
    // The box centre relative to the pivot point, in output pixels (y down), turned with the box.
    Vec2 off{(0.5f - p.pivot.x) * w, -(0.5f - p.pivot.y) * h};
    float a = -p.degrees * kDegToRad;
    Vec2 centre{p.at.x + off.x * std::cos(a) - off.y * std::sin(a), p.at.y + off.x * std::sin(a) + off.y * std::cos(a)};
    Rect box(centre.x - w * 0.5f, centre.y - h * 0.5f, w, h);
    block_.Prepare(*f, px, text, wrap, w, "Text", gameObject().name);
    Rect shown;
    const Graphic* m = mask.Get();
    // A mask without a placement leaves the text unclipped, whereas one that is switched off or
    // shows under half a pixel hides it.
    if (m && m != this && ShownRect(*m, shown)) {
        if (!m->IsActiveAndEnabled() || shown.width < 0.5f || shown.height < 0.5f) return;
        out.SetClip(&shown);
        block_.Draw(out, box, alignment, c, p.degrees);
        // The clip is cleared again so that it does not cut what is drawn next.
        out.SetClip(nullptr);
        return;
    }
    block_.Draw(out, box, alignment, c, p.degrees);
}

}  // namespace engine
