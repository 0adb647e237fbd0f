/*
 * Checks that line breaking keeps a character together with the marks, selectors and joiners that
 * follow it. Text is measured by its byte count, so the expected lines can be worked out by hand.
 * A table gives exact lines for single cases, and a second test sweeps three mixed texts through
 * widths 1 to 40, checking only the rules that must hold at each width. That sweep decodes the
 * first character of a line and asks the breaker itself whether it is an extending one.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/LineBreaker.h"

using namespace engine;

namespace {

// Width = UTF-8 bytes: a Latin letter 1, a Chinese character 3, a combining acute 2. No font needed.
float Bytes(std::string_view s) { return static_cast<float>(s.size()); }

// The first code point of a UTF-8 line (0 when empty).
char32_t First(const std::string& s) {
    if (s.empty()) return 0;
    auto b = static_cast<unsigned char>(s[0]);
    if (b < 0x80) return b;
    // The lead byte tells the length: 110xxxxx is two bytes, 1110xxxx three, and the rest are
    // taken as four.
    size_t len = (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xE ? 3 : 4;
    // The mask keeps the lead byte's payload: 0x1F, 0x0F or 0x07 for two, three or four bytes. For
    // CC 81, 0xCC & 0x1F is 0x0C, and (0x0C << 6) | 0x01 gives U+0301.
    char32_t c = b & (0x7F >> len);
    // The size check stops at the end of a line that holds only part of a sequence.
    for (size_t k = 1; k < len && k < s.size(); ++k) c = (c << 6) | (static_cast<unsigned char>(s[k]) & 0x3F);
    return c;
}

struct Case {
    const char* name;
    const char* text;
    float width;
    std::vector<std::string> lines;
};

class ClusterBreaking : public ::testing::TestWithParam<Case> {};

TEST_P(ClusterBreaking, NeverSplitsACharacterFromItsMarks) {
    const Case& c = GetParam();
    EXPECT_EQ(LineBreaker::Break(c.text, c.width, Bytes), c.lines) << c.text << " in " << c.width;
}

INSTANTIATE_TEST_SUITE_P(
    Table, ClusterBreaking,
    ::testing::Values(
        Case{"EmojiStyleSelectorStaysWithItsIdeograph", "你好\uFE0F吗", 6, {"你", "好\uFE0F", "吗"}},
        Case{"TextStyleSelector", "甲\uFE0E乙", 3, {"甲\uFE0E", "乙"}},
        Case{"IdeographVariationSelector", "葛\U000E0100飾", 3, {"葛\U000E0100", "飾"}},
        Case{"KanaVoicingMark", "か\u3099き", 3, {"か\u3099", "き"}},
        Case{"KanaSemiVoicingMark", "は\u309Aは", 6, {"は\u309A", "は"}},
        Case{"CombiningAcuteAfterIdeograph", "甲\u0301乙", 3, {"甲\u0301", "乙"}},
        Case{"CombiningMarkExtended", "甲\u1AB0乙", 3, {"甲\u1AB0", "乙"}},
        Case{"CombiningMarkSupplement", "甲\u1DC0乙", 3, {"甲\u1DC0", "乙"}},
        Case{"CombiningMarkForSymbols", "甲\u20DD乙", 3, {"甲\u20DD", "乙"}},
        Case{"CombiningHalfMark", "甲\uFE20乙", 3, {"甲\uFE20", "乙"}},
        Case{"NoBreakBeforeOrAfterAJoiner", "甲\u200D乙丙", 3, {"甲\u200D乙", "丙"}},
        Case{"JoinedEmojiStayWhole", "\U0001F469\u200D\U0001F4BB", 4, {"\U0001F469\u200D\U0001F4BB"}},
        Case{"SkinToneStaysWithItsEmoji", "你\U0001F44B\U0001F3FD好", 7, {"你", "\U0001F44B\U0001F3FD", "好"}},
        Case{"OverlongWordCutBeforeTheBaseNotTheMark", "cafe\u0301s", 4, {"caf", "e\u0301s"}},
        Case{"OverlongWordKeepsStackedMarks", "ae\u0301\u0302\u0303b", 3, {"a", "e\u0301\u0302\u0303", "b"}},
        Case{"OverlongWordCutBetweenMultiByteLetters", "абвгд", 5, {"аб", "вг", "д"}},
        Case{"MarkOnASpaceStaysOnIt", "ab \u0301cd", 2, {"ab", " \u0301", "cd"}},
        Case{"PlainIdeographsStillBreak", "你好吗", 3, {"你", "好", "吗"}}),
    [](const ::testing::TestParamInfo<Case>& i) { return std::string(i.param.name); });

// At every width, no line starts with a character that belongs to the one before, nor just
// after a joiner, and no byte is lost.
TEST(ClusterBreakingAtAnyWidth, NoLineStartsWithAMark) {
    const std::string texts[] = {
        "你好\uFE0F吗？\u3099是的\u0301，\u200D好\U000E0100。",
        "ae\u0301\u0302 b\u20DDc\uFE20d \U0001F469\u200D\U0001F4BB\U0001F3FD甲\u1AB0\u1DC0乙",
        "か\u3099き\u309Aく\uFE0Fけ\u200Dこ",
    };
    for (const std::string& text : texts) {
        // The narrowest widths are below one Chinese character, where the breaker is under the
        // most pressure to split a cluster.
        for (float width = 1; width <= 40; ++width) {
            std::vector<std::string> lines = LineBreaker::Break(text, width, Bytes);
            std::string joined;
            for (size_t i = 0; i < lines.size(); ++i) {
                joined += lines[i];
                // The first line has no line before it, and lines[i - 1] below needs one.
                if (i == 0) continue;
                EXPECT_FALSE(LineBreaker::IsExtending(First(lines[i])))
                    << "line " << i << " of '" << text << "' at width " << width << ": " << lines[i];
                EXPECT_FALSE(lines[i - 1].ends_with("\u200D")) << "after a joiner, at width " << width;
            }
            // Spaces at a break are dropped, so they are taken out of both sides before comparing.
            // The byte 0x20 never occurs inside a multi-byte UTF-8 character, so erasing it harms
            // no other character.
            std::string expected = text;
            std::erase(expected, ' ');
            std::erase(joined, ' ');
            EXPECT_EQ(joined, expected) << "at width " << width;
        }
    }
}

}  // namespace
