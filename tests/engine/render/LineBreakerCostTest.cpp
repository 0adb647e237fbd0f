#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/LineBreaker.h"

using namespace engine;

namespace {

// A fake measurer that counts its calls and the bytes it is given: a real font's cost grows with
// the length of the run it measures.
struct CountingMeasure {
    long calls = 0;
    long bytes = 0;
    float operator()(std::string_view s) {
        ++calls;
        bytes += static_cast<long>(s.size());
        return static_cast<float>(s.size());
    }
};

struct Case {
    const char* name;
    std::string unit;  // repeated to the text's length
    float width;
};

class LineBreakingCost : public ::testing::TestWithParam<Case> {};

// A text with no break points (and texts with some) costs in proportion to its length: the bytes
// measured for 100 KB are about 100 times those for 1 KB, and a few times the text itself.
TEST_P(LineBreakingCost, GrowsInProportionToTheText) {
    const Case& c = GetParam();
    double perByte[3] = {};
    const size_t sizes[3] = {1000, 20000, 100000};
    for (int k = 0; k < 3; ++k) {
        std::string text;
        while (text.size() < sizes[k]) text += c.unit;
        CountingMeasure m;
        std::vector<std::string> lines =
            LineBreaker::Break(text, c.width, [&m](std::string_view s) { return m(s); });
        std::string joined;
        for (const std::string& l : lines) {
            ASSERT_LE(l.size(), static_cast<size_t>(c.width)) << "a line wider than the width";
            joined += l;
        }
        std::string expected = text;
        std::erase(expected, ' ');
        std::erase(joined, ' ');
        ASSERT_EQ(joined, expected);
        perByte[k] = static_cast<double>(m.bytes) / static_cast<double>(text.size());
        EXPECT_LE(perByte[k], 40) << text.size() << " bytes: " << m.calls << " measures of " << m.bytes << " bytes";
        EXPECT_LE(m.calls, static_cast<long>(lines.size()) * 24) << text.size() << " bytes, " << lines.size() << " lines";
    }
    EXPECT_LE(perByte[2], perByte[0] * 2 + 1) << "cost per byte grows with the length";
}

INSTANTIATE_TEST_SUITE_P(
    Table, LineBreakingCost,
    ::testing::Values(Case{"UnbreakableLatin", "a", 30}, Case{"UnbreakableNarrowLines", "x", 4},
                      Case{"UnbreakableDigits", "0123456789", 200}, Case{"Ideographs", "你好世界", 60},
                      Case{"Words", "word ", 40}, Case{"ClosingPunctuationRun", "。", 30}),
    [](const ::testing::TestParamInfo<Case>& i) { return std::string(i.param.name); });

// One very long line measures its text a logarithmic number of times, not once a character.
TEST(LineBreakingCostWhole, AFittingTextIsMeasuredAFewTimes) {
    std::string text(100000, 'a');
    CountingMeasure m;
    auto lines = LineBreaker::Break(text, 1e9f, [&m](std::string_view s) { return m(s); });
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_LE(m.calls, 20);
    EXPECT_LE(m.bytes, 3 * static_cast<long>(text.size()));
}

}  // namespace
