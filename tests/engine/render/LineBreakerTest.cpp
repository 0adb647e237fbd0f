/*
 * Pins down where text may be broken into lines, using byte counts as widths so that no font is
 * involved. Most of the rules sit in a table of text, width and expected lines, compared exactly.
 * Two further tests cover the character classes IsCjk, IsClosing and IsOpening, and input that is
 * not valid UTF-8. A change to a breaking rule shows up as a table row whose lines differ.
 */
#include "engine/render/LineBreaker.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace engine;

namespace {

// Width = UTF-8 bytes: a Latin letter 1, a Chinese character or CJK punctuation 3. No font needed.
float Bytes(std::string_view s) { return static_cast<float>(s.size()); }

// The width is in bytes, and lines must match in number and order as well as in text.
struct Case {
    const char* name;
    const char* text;
    float width;
    std::vector<std::string> lines;
};

class LineBreaking : public ::testing::TestWithParam<Case> {};

TEST_P(LineBreaking, BreaksAsTheRulesSay) {
    const Case& c = GetParam();
    EXPECT_EQ(LineBreaker::Break(c.text, c.width, Bytes), c.lines) << c.text << " in " << c.width;
}

// In "你好世界。" at 12 the four ideographs fill the line, but the full stop may not start the next
// one, so 界 moves down with it. "提升100%。" at 8 breaks after 提升 (6 bytes), as the number keeps its
// percent sign and full stop (7 bytes). A word is cut only when it is wider than a whole line, and
// a single glyph wider than the line still gets a line of its own. Empty text gives one empty
// line, not none.
INSTANTIATE_TEST_SUITE_P(
    Table, LineBreaking,
    ::testing::Values(
        Case{"BetweenAnyTwoIdeographs", "你好世界", 6, {"你好", "世界"}},
        Case{"FitsOnOneLine", "你好世界", 12, {"你好世界"}},
        Case{"NoLoneFullStop", "你好世界。", 12, {"你好世", "界。"}},
        Case{"NoBreakBeforeCommaOrColon", "我说：好，行", 6, {"我", "说：", "好，", "行"}},
        Case{"NoBreakBeforeClosingBracket", "我说：「好」。", 12, {"我说：", "「好」。"}},
        Case{"NoBreakAfterOpeningBracket", "看（注意）吧", 9, {"看（注", "意）吧"}},
        Case{"OpeningBracketGoesToTheNextLine", "看（注意）吧", 6, {"看", "（注", "意）", "吧"}},
        Case{"EllipsisStaysWithItsWord", "等等……", 9, {"等", "等……"}},
        Case{"ExclamationAndQuestionMarks", "真的吗？是的！", 9, {"真的", "吗？是", "的！"}},
        Case{"AsciiPunctuationAfterChinese", "你好,世界.", 7, {"你好,", "世界."}},
        Case{"AsciiBrackets", "甲(乙)丙", 5, {"甲", "(乙)", "丙"}},
        Case{"LatinWordsBreakAtSpaces", "hello world foo", 11, {"hello world", "foo"}},
        Case{"SpacesAtABreakAreDropped", "ab   cd", 3, {"ab", "cd"}},
        Case{"LatinWordBesideChinese", "用WASD操控", 9, {"用WASD", "操控"}},
        Case{"LatinWordKeptWhole", "用WASD操控", 6, {"用", "WASD", "操控"}},
        Case{"NumberKeptWhole", "得分12345分", 9, {"得分", "12345分"}},
        Case{"NumberWithPercent", "提升100%。", 8, {"提升", "100%。"}},
        Case{"MixedWithSpaces", "击败 Boss 即可", 10, {"击败", "Boss 即", "可"}},
        Case{"OverlongWordIsCut", "abcdefghij", 4, {"abcd", "efgh", "ij"}},
        Case{"OverlongWordInASentence", "a abcdefgh b", 4, {"a", "abcd", "efgh", "b"}},
        Case{"WidthBelowOneGlyph", "你好", 1, {"你", "好"}},
        Case{"NewlinesAlwaysBreak", "甲\n\n乙丙", 30, {"甲", "", "乙丙"}},
        Case{"NewlineAndWrap", "甲乙丙\n丁", 6, {"甲乙", "丙", "丁"}},
        Case{"EmptyText", "", 10, {""}},
        Case{"IdeographicSpace", "甲乙　丙丁", 9, {"甲乙", "丙丁"}}),
    [](const ::testing::TestParamInfo<Case>& i) { return std::string(i.param.name); });

TEST(LineBreakerKinds, ClassifiesCharacters) {
    // Kana and full-width punctuation count as CJK along with ideographs; ASCII punctuation does
    // not, though it can still be closing or opening.
    for (char32_t c : {U'中', U'あ', U'ア', U'。', U'，', U'！', U'（', U'」'}) EXPECT_TRUE(LineBreaker::IsCjk(c));
    for (char32_t c : {U'a', U'1', U' ', U'.', U'('}) EXPECT_FALSE(LineBreaker::IsCjk(c));
    // The ellipsis and the dash are in the closing class too, which keeps them from starting a
    // line.
    for (char32_t c : {U'。', U'，', U'、', U'！', U'？', U'：', U'；', U'）', U'」', U'』', U'】', U'》', U'〉', U'…',
                       U'—', U'.', U',', U'!', U'?', U':', U';', U')', U']', U'}'})
        EXPECT_TRUE(LineBreaker::IsClosing(c)) << static_cast<unsigned>(c);
    for (char32_t c : {U'（', U'「', U'『', U'【', U'《', U'〈', U'(', U'[', U'{'})
        EXPECT_TRUE(LineBreaker::IsOpening(c)) << static_cast<unsigned>(c);
    EXPECT_FALSE(LineBreaker::IsClosing(U'中'));
    EXPECT_FALSE(LineBreaker::IsOpening(U'中'));
}

TEST(LineBreakerInput, BrokenUtf8NeitherCrashesNorLosesBytes) {
    // E4 BD is a three-byte character cut short, and FF never occurs in UTF-8. The literal is
    // split before the b because b is a hex digit and would be read as part of the \xBD escape.
    const std::string bad = "a\xE4\xBD" "b\xFF\xC0 c";
    std::string joined;
    for (const std::string& l : LineBreaker::Break(bad, 2, Bytes)) {
        EXPECT_FALSE(l.empty());
        joined += l;
    }
    // The space may have been dropped at a break or kept within a line, so it is left out of the
    // comparison.
    std::erase(joined, ' ');
    EXPECT_EQ(joined, "a\xE4\xBD" "b\xFF\xC0" "c");
}

}  // namespace
