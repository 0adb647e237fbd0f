/*
 * Paints the current notice as a band of text over the finished picture. The constructor hands
 * Draw to the render system as an overlay callback, and each call asks Notice for the text afresh,
 * so the band goes once the text is empty.
 */
#include "engine/render/NoticeOverlay.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Notice.h"
#include "engine/render/Font.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Renderer.h"

namespace engine {

QUORVEL_SYSTEM(NoticeOverlay, 51);

namespace {
// Above the interface (100), whose topmost canvases are the store's own screens.
constexpr int kOverlayOrder = 1000;
}  // namespace

NoticeOverlay::NoticeOverlay(Engine& engine) {
    if (auto* rs = engine.GetSystem<RenderSystem>()) rs->AddOverlay(kOverlayOrder, [this](Renderer& out) { Draw(out); });
}

void NoticeOverlay::Draw(Renderer& out) const {
    std::string text = Notice::Current();
    if (text.empty()) return;
    const float w = static_cast<float>(out.Width()), h = static_cast<float>(out.Height());
    // 720 pixels high: 24-pixel text, a 12-pixel margin.
    const int size = std::max(14, static_cast<int>(std::lround(h / 30)));
    // The text has two pads free on each side: in a 1280 by 720 picture the size is 24, pad 12,
    // bandW 1100 and textW 1100 - 48 = 1052.
    const float pad = static_cast<float>(size) / 2;
    const float bandW = std::floor(w * 0.86f), textW = bandW - 4 * pad;
    Ref<Font> font = Font::Default();
    // One line's height, kept when there is no font or no text image; otherwise the wrapped text's
    // real height sets the band.
    float textH = static_cast<float>(size) * 1.3f;
    if (font) {
        TextImage image = out.TextOf(*font, size, text, static_cast<int>(textW), 0);
        if (image.texture) textH = static_cast<float>(image.height);
    }
    const float bandH = textH + 2 * pad;
    const Rect band(std::floor((w - bandW) / 2), std::floor(h * 0.80f - bandH / 2), bandW, bandH);
    out.FillRect(band, {0.06f, 0.06f, 0.08f, 0.94f});
    out.FillRect(Rect(band.x, band.y, pad / 2, band.height), {0.95f, 0.30f, 0.20f, 1});  // an error's red edge
    if (font)
        out.DrawText(*font, size, text, Rect(band.x + 2 * pad, band.y + pad, textW, textH), TextAlignment::MiddleLeft,
                     {1, 1, 1, 1});
}

}  // namespace engine
