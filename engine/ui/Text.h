#pragma once
#include <string>

#include "engine/core/Ref.h"
#include "engine/data/Fields.h"
#include "engine/render/Font.h"
#include "engine/render/TextBlock.h"
#include "engine/render/TextAlignment.h"
#include "engine/ui/Graphic.h"

namespace engine {

/// UTF-8 text (Chinese included) inside its RectTransform: font, size in canvas units,
/// colour with alpha, alignment; wrapped at the rectangle's width unless `wrap` is false.
/// Without a font it uses the built-in one. Text is not a raycast target by default.
/// JSON: {"type": "Text", "text": "暂停", "font": {"asset": "default"}, "fontSize": 40,
///        "color": [1,1,1,1], "alignment": "MiddleCenter", "wrap": true, "lineSpacing": 1}
class Text : public Graphic {
public:
    Text() { raycastTarget = false; }

    std::string text;
    Ref<Font> font;
    int fontSize = 14;
    TextAlignment alignment = TextAlignment::UpperLeft;
    bool wrap = true;
    float lineSpacing = 1;
    /// When set, the text is drawn only inside the part of this graphic that shows (its material's
    /// wipe or reveal included; nothing while it is switched off), so text on a panel appears with
    /// the panel. Its rectangle is taken unturned. Set in code.
    Ref<Graphic> mask;

    const std::string& GetText() const { return text; }
    void SetText(std::string value) { text = std::move(value); }

    void Draw(Renderer& out) override;

    static void Describe(Fields<Text>& f) {
        DescribeBase(f);
        f("text", &Text::text)("font", &Text::font)("fontSize", &Text::fontSize)("alignment", &Text::alignment)(
            "wrap", &Text::wrap)("lineSpacing", &Text::lineSpacing);
    }

    /// The text's lines as last drawn (for checks).
    const TextBlock& Block() const { return block_; }

private:
    TextBlock block_;
};

}  // namespace engine
