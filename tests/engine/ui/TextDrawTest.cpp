/*
 * Draws a text label on a black 200 by 100 screen and judges it by counting lit pixels in chosen
 * areas. Each test sets up the label, calls Draw and then reads the pixels; some also read the log
 * to see how often a font problem was reported. Exact glyph shapes are not compared, so the limits
 * are loose and depend on where the rectangle and its alignment allow ink. Tests that need the
 * default font skip themselves when it is not installed.
 */
#include <SDL_ttf.h>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/render/DrawTestSupport.h"
#include "engine/render/Font.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

using namespace engine;
using namespace drawtest;

namespace {

class Texts : public DrawTest {
protected:
    void SetUp() override {
        DrawTest::SetUp();
        SceneObject& c = SceneObject::Create("Canvas");
        auto& canvas = c.AddComponent<Canvas>();
        canvas.referenceResolution = {200, 100};
        SceneObject& o = SceneObject::Create("Label", &c.transform());
        rect = &o.AddComponent<RectTransform>();
        rect->sizeDelta = {120, 40};  // x 40..160, y 30..70 from the top-left
        text = &o.AddComponent<Text>();
        text->fontSize = 24;
        text->alignment = TextAlignment::MiddleCenter;
    }
    // Counts the pixels that differ from black by more than the tolerance of 20. The right and
    // lower bounds are exclusive, so neighbouring areas can be added without counting a pixel
    // twice.
    int Lit(int x0, int y0, int x1, int y1) {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                if (!Near(At(x, y), kBlack, 20)) ++n;
        return n;
    }
    RectTransform* rect = nullptr;
    Text* text = nullptr;
};

TEST_F(Texts, ChineseStringDrawsGlyphsInsideItsRectangle) {
    if (Font::DefaultFile().empty()) GTEST_SKIP() << "fonts-wqy-microhei is not installed";
    // Real glyphs, not stand-in boxes: the built-in font has these characters.
    Ref<Font> font = Font::Default();
    ASSERT_TRUE(font && font->AtSize(24));
    // The code points of the four characters drawn below, in the same order.
    for (Uint32 ch : {0x6682u, 0x505Cu, 0x6062u, 0x590Du}) EXPECT_TRUE(TTF_GlyphIsProvided32(font->AtSize(24), ch));
    text->SetText("暂停恢复");
    Draw();
    int inside = Lit(40, 30, 160, 70);
    EXPECT_GT(inside, 100);
    // The whole screen's count can equal the inner count only if no pixel outside is lit.
    EXPECT_EQ(Lit(0, 0, 200, 100), inside) << "nothing outside the rectangle";
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
    // Four different characters: each quarter of the line has ink.
    for (int q = 0; q < 4; ++q) EXPECT_GT(Lit(52 + q * 24, 30, 52 + (q + 1) * 24, 70), 10) << "character " << q;
}

TEST_F(Texts, ColourAlphaAndAlignment) {
    if (Font::DefaultFile().empty()) GTEST_SKIP() << "fonts-wqy-microhei is not installed";
    text->SetText("II");
    text->color = {1, 0, 0, 1};
    text->alignment = TextAlignment::MiddleLeft;
    Draw();
    EXPECT_GT(Lit(40, 30, 70, 70), 0);
    EXPECT_EQ(Lit(100, 30, 160, 70), 0);
    // Smoothed glyph edges blend red with the background, so a single pixel of nearly full red is
    // enough.
    bool sawRed = false;
    for (int y = 30; y < 70; ++y)
        for (int x = 40; x < 70; ++x)
            if (Near(At(x, y), kRed, 10)) sawRed = true;
    EXPECT_TRUE(sawRed);
    text->alignment = TextAlignment::LowerRight;
    Draw();
    // This also shows that Draw starts from a cleared screen: ink left over from the left-aligned
    // draw would be counted here.
    EXPECT_EQ(Lit(40, 30, 130, 70), 0);
    EXPECT_GT(Lit(130, 50, 160, 70), 0);
    text->SetAlpha(0);
    Draw();
    EXPECT_EQ(Lit(0, 0, 200, 100), 0);
    EXPECT_EQ(text->GetText(), "II");
}

TEST_F(Texts, LongTextWrapsAtTheRectangleWidth) {
    if (Font::DefaultFile().empty()) GTEST_SKIP() << "fonts-wqy-microhei is not installed";
    text->alignment = TextAlignment::UpperLeft;
    // The rectangle now spans y 10..90. A first line of size 24 starts near 10, so the ink looked
    // for from y 40 down belongs to a later line.
    rect->sizeDelta = {120, 80};
    text->SetText("one two three four five six");
    Draw();
    EXPECT_EQ(Lit(0, 0, 40, 100) + Lit(160, 0, 200, 100), 0);
    EXPECT_GT(Lit(40, 40, 160, 90), 0) << "more than one line";
}

TEST_F(Texts, MissingFontFallsBackToTheBuiltInOneWithOneError) {
    if (Font::DefaultFile().empty()) GTEST_SKIP() << "fonts-wqy-microhei is not installed";
    text->font = Assets::Load<Font>("fonts/nowhere.ttf");
    // Loading a missing file still gives a usable reference, so the fallback is not the case of a
    // label with no font set.
    ASSERT_TRUE(text->font);
    text->SetText("Hi");
    Draw();
    // The second draw is there to catch an error that is repeated with every draw.
    Draw();
    EXPECT_GT(Lit(40, 30, 160, 70), 0);
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_TRUE(log.Contains("fonts/nowhere.ttf"));
}

// Unlike a missing file, a file that is not a font gets no substitute. The box needs no glyphs, so
// this test does not skip when the default font is absent.
TEST_F(Texts, UnreadableFontDrawsAMagentaBox) {
    text->font = Assets::Load<Font>("materials/wipe.json");  // not a font
    text->SetText("Hi");
    Draw();
    EXPECT_PIXEL(At(100, 50), kMagenta);
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_TRUE(log.Contains("materials/wipe.json"));
}

}  // namespace
