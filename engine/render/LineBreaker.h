#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// Breaks UTF-8 text into lines that fit a width, for Chinese as well as Latin text:
/// - a line may break between any two CJK characters (ideographs, kana, fullwidth forms and CJK
///   punctuation) and between a CJK character and a Latin word;
/// - never before closing punctuation (。，、！？：；）」』】》〉…— . , ! ? : ; ) ] } and the like)
///   and never after opening punctuation (（「『【《〈 ( [ { and the like);
/// - never before a character that belongs to the one before it (combining marks, variation
///   selectors, kana voicing marks, a zero-width joiner) nor after a zero-width joiner;
/// - Latin words and numbers stay whole and break at spaces; the spaces at a break are dropped;
/// - "\n" always breaks; a word wider than the line is cut between characters, never inside a
///   UTF-8 sequence nor between a character and the marks that belong to it.
/// Breaking costs in proportion to the text's length: each line measures runs about twice its own
/// length, a logarithmic number of times.
class LineBreaker {
public:
    /// Width of a run of text, in the same unit as the line width (pixels for a font).
    using Measure = std::function<float(std::string_view)>;

    /// The lines of `text` no wider than `width` where the rules allow it. A line holds at least
    /// one character, so a width below one glyph still ends.
    static std::vector<std::string> Break(std::string_view text, float width, const Measure& measure);

    /// Character kinds the rules look at (code points).
    static bool IsCjk(char32_t c);
    static bool IsClosing(char32_t c);
    static bool IsOpening(char32_t c);
    /// Belongs to the character before it (combining marks, variation selectors, joiner...).
    static bool IsExtending(char32_t c);
};

}  // namespace engine
