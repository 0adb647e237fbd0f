#pragma once
#include <string>

#include "engine/core/Ref.h"
#include "engine/data/Fields.h"
#include "engine/render/Font.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextBlock.h"
#include "engine/render/WorldRenderer.h"

namespace engine {

/// Text standing in the world at its object's position, always upright (the rotation of the
/// object and its parents is ignored). `fontSize` is in font pixels; 100 of them make one world
/// unit at the object's world scale, like sprites at 100 pixels per unit. An outline of
/// `outlineWidth` (in the same font pixels, so it grows with the text) in `outlineColor` keeps the
/// text readable over any art behind it: rings of copies 1.5 pixels apart, at most kMaxRings of
/// them (a wider outline spaces its rings further apart).
/// JSON: {"type": "WorldText", "text": "+1", "font": {"asset": "default"}, "fontSize": 36,
///        "color": [1,1,1,1], "alignment": "MiddleCenter", "outlineColor": [0,0,0,1],
///        "outlineWidth": 6, "sortingOrder": 5}
class WorldText : public WorldRenderer {
public:
    std::string text;
    Ref<Font> font;
    int fontSize = 36;
    Color color{1, 1, 1, 1};
    TextAlignment alignment = TextAlignment::MiddleCenter;
    Color outlineColor{0, 0, 0, 1};
    /// 0: no outline.
    float outlineWidth = 0;

    /// Most rings of copies an outline is drawn with.
    static constexpr int kMaxRings = 16;

    void Draw(Renderer& out, const Camera& camera) override;
    /// Copies of the text the last Draw made (the outline's and the text itself), for checks.
    int LastDrawCount() const { return drawCount_; }
    /// The text's lines as last drawn (for checks).
    const TextBlock& Block() const { return block_; }

    static void Describe(Fields<WorldText>& f) {
        DescribeBase(f);
        f("text", &WorldText::text)("font", &WorldText::font)("fontSize", &WorldText::fontSize)(
            "color", &WorldText::color)("alignment", &WorldText::alignment)("outlineColor", &WorldText::outlineColor)(
            "outlineWidth", &WorldText::outlineWidth);
    }

private:
    TextBlock block_;
    int drawCount_ = 0;
};

}  // namespace engine
