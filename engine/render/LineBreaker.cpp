#include "engine/render/LineBreaker.h"

#include <algorithm>

namespace engine {

namespace {

struct Char {
    char32_t code;
    size_t begin, end;  // byte range in the paragraph
};

// Decodes UTF-8; a malformed byte stands for itself, so nothing is lost or read past the end.
std::vector<Char> Decode(std::string_view s) {
    std::vector<Char> out;
    size_t i = 0;
    while (i < s.size()) {
        unsigned char b = static_cast<unsigned char>(s[i]);
        size_t len = b < 0x80 ? 1 : (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xE ? 3 : (b >> 3) == 0x1E ? 4 : 1;
        if (i + len > s.size()) len = 1;
        char32_t c = len == 1 ? b : b & (0x7F >> len);
        for (size_t k = 1; k < len; ++k) {
            unsigned char n = static_cast<unsigned char>(s[i + k]);
            if ((n & 0xC0) != 0x80) {
                len = 1;
                c = b;
                break;
            }
            c = (c << 6) | (n & 0x3F);
        }
        out.push_back({c, i, i + len});
        i += len;
    }
    return out;
}

bool IsSpace(char32_t c) { return c == ' ' || c == '\t' || c == 0x3000; }

bool In(char32_t c, std::u32string_view set) { return set.find(c) != std::u32string_view::npos; }

constexpr char32_t kZeroWidthJoiner = 0x200D;

// `b` belongs to the character before it: a line never starts with `b`, and a word cut between
// characters keeps the two together. A joiner also holds on to the character after it.
bool Joins(char32_t a, char32_t b) { return LineBreaker::IsExtending(b) || a == kZeroWidthJoiner; }

// A break is allowed between `a` and `b` (b starts the next line).
bool MayBreak(char32_t a, char32_t b) {
    if (Joins(a, b)) return false;
    if (LineBreaker::IsClosing(b) || LineBreaker::IsOpening(a)) return false;
    if (IsSpace(b)) return false;  // the break comes after the spaces
    if (IsSpace(a)) return true;
    return LineBreaker::IsCjk(a) || LineBreaker::IsCjk(b);
}

void BreakParagraph(std::string_view p, float width, const LineBreaker::Measure& measure,
                    std::vector<std::string>& lines) {
    const std::vector<Char> cs = Decode(p);
    const size_t n = cs.size();
    size_t start = 0;  // index of the line's first character
    while (start < n) {
        // The line's text up to character `end` (exclusive), trailing spaces left out.
        auto lineTo = [&](size_t end) {
            size_t e = end;
            while (e > start && IsSpace(cs[e - 1].code)) --e;
            return p.substr(cs[start].begin, (e > start ? cs[e - 1].end : cs[start].begin) - cs[start].begin);
        };
        auto fits = [&](size_t count) { return !(measure(lineTo(start + count)) > width); };
        // The most characters that fit: doubling, then halving between the last fit and the first
        // miss. Each line measures only about twice its own length, a few times over, so a long
        // run without break points costs in proportion to its length, not to its square.
        const size_t rest = n - start;
        size_t fit = 0, miss = 0;
        for (size_t k = 1;; k = std::min(2 * k, rest)) {
            if (!fits(k)) {
                miss = k;
                break;
            }
            fit = k;
            if (k == rest) break;
        }
        while (miss > fit + 1) {
            size_t mid = fit + (miss - fit) / 2;
            (fits(mid) ? fit : miss) = mid;
        }
        // The furthest break point within what fits; else a cut between characters (whole
        // clusters, at least one of them).
        size_t best = 0;
        for (size_t i = start + fit; i > start && best == 0; --i)
            if (i == n || MayBreak(cs[i - 1].code, cs[i].code)) best = i;
        if (best == 0) {
            for (size_t i = start + fit; i > start && best == 0; --i)
                if (i == n || !Joins(cs[i - 1].code, cs[i].code)) best = i;
        }
        if (best == 0) {
            best = start + 1;
            while (best < n && Joins(cs[best - 1].code, cs[best].code)) ++best;
        }
        lines.emplace_back(lineTo(best));
        start = best;
        // Spaces at a break are dropped, except one that a following mark is written on.
        while (start < n && IsSpace(cs[start].code) && !(start + 1 < n && Joins(cs[start].code, cs[start + 1].code)))
            ++start;
    }
}

}  // namespace

bool LineBreaker::IsCjk(char32_t c) {
    return (c >= 0x2E80 && c <= 0x2FDF)      // radicals
           || (c >= 0x3000 && c <= 0x303F)   // CJK symbols and punctuation
           || (c >= 0x3040 && c <= 0x30FF)   // kana
           || (c >= 0x3100 && c <= 0x31FF)   // bopomofo, kana extensions
           || (c >= 0x3200 && c <= 0x33FF)   // enclosed letters, compatibility
           || (c >= 0x3400 && c <= 0x4DBF)   // extension A
           || (c >= 0x4E00 && c <= 0x9FFF)   // unified ideographs
           || (c >= 0xAC00 && c <= 0xD7AF)   // hangul syllables
           || (c >= 0xF900 && c <= 0xFAFF)   // compatibility ideographs
           || (c >= 0xFE30 && c <= 0xFE4F)   // compatibility forms
           || (c >= 0xFF00 && c <= 0xFFEF)   // fullwidth and halfwidth forms
           || (c >= 0x20000 && c <= 0x3FFFF)  // supplementary ideographs
           || c == 0x2014 || c == 0x2026;    // — and …, which Chinese text uses as its own
}

bool LineBreaker::IsExtending(char32_t c) {
    return (c >= 0x0300 && c <= 0x036F)       // combining diacritical marks
           || (c >= 0x1AB0 && c <= 0x1AFF)    // their extension
           || (c >= 0x1DC0 && c <= 0x1DFF)    // their supplement
           || (c >= 0x20D0 && c <= 0x20FF)    // combining marks for symbols
           || (c >= 0xFE20 && c <= 0xFE2F)    // combining half marks
           || (c >= 0xFE00 && c <= 0xFE0F)    // variation selectors (U+FE0F: emoji style)
           || (c >= 0xE0100 && c <= 0xE01EF)  // their supplement
           || (c >= 0x1F3FB && c <= 0x1F3FF)  // emoji skin tones
           || c == 0x3099 || c == 0x309A      // kana voicing marks
           || c == kZeroWidthJoiner;
}

bool LineBreaker::IsClosing(char32_t c) {
    static constexpr std::u32string_view kClosing =
        U"。，、！？：；）」』】》〉〕〗〙〛〞｝］｠｣､｡．・…—‥～ー々ゝゞヽヾ"
        U"ぁぃぅぇぉっゃゅょゎァィゥェォッャュョヮヵヶ"
        U"％°′″℃‰’”"
        U".,!?:;)]}%";
    return In(c, kClosing);
}

bool LineBreaker::IsOpening(char32_t c) {
    static constexpr std::u32string_view kOpening = U"（「『【《〈〔〖〘〚〝｛［｟｢‘“([{＄￥$¥£";
    return In(c, kOpening);
}

std::vector<std::string> LineBreaker::Break(std::string_view text, float width, const Measure& measure) {
    std::vector<std::string> lines;
    size_t from = 0;
    for (;;) {
        size_t nl = text.find('\n', from);
        std::string_view p = text.substr(from, nl == std::string_view::npos ? std::string_view::npos : nl - from);
        if (!p.empty() && p.back() == '\r') p.remove_suffix(1);
        if (p.empty())
            lines.emplace_back();
        else
            BreakParagraph(p, width, measure, lines);
        if (nl == std::string_view::npos) break;
        from = nl + 1;
    }
    return lines;
}

}  // namespace engine
