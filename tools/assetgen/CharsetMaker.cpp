/*
 * Builds the character files of a recipe, one per entry in "texts". Each part is turned into code
 * points, whether it comes from GB2312 rows, literal text or an ASCII range, and then goes through
 * one shared filter that drops repeats and encodes the rest as UTF-8. The file is written once all
 * parts are joined and the count of Chinese characters is high enough.
 */
#include "CharsetMaker.h"

#include <iconv.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>

#include "RecipeError.h"

namespace {

// Picks one to four bytes by the size of the code point. U+4E2D takes three: E4 from the top bits,
// then B8 and AD with six bits each.
void AppendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

/// Code points of a UTF-8 string; false when it is not valid UTF-8.
bool DecodeUtf8(const std::string& s, std::u32string& out) {
    // Has no step of its own; i moves on by a whole sequence at the end of the body.
    for (size_t i = 0; i < s.size();) {
        const unsigned char b = static_cast<unsigned char>(s[i]);
        // The leading bits tell how many bytes follow. A stray continuation byte matches none of
        // the patterns and gives -1.
        int extra = b < 0x80 ? 0 : (b >> 5) == 0x6 ? 1 : (b >> 4) == 0xE ? 2 : (b >> 3) == 0x1E ? 3 : -1;
        if (extra < 0 || (extra > 0 && i + static_cast<size_t>(extra) >= s.size())) return false;
        // Keeps the payload bits of the lead byte: the mask is 0x1F, 0x0F or 0x07 for one, two or
        // three following bytes.
        char32_t c = extra == 0 ? b : (b & (0x3F >> extra));
        for (int k = 1; k <= extra; ++k) {
            const unsigned char n = static_cast<unsigned char>(s[i + k]);
            if ((n & 0xC0) != 0x80) return false;
            c = (c << 6) | (n & 0x3F);
        }
        // Characters decoded before a bad byte stay in `out`, so callers must use it only when the
        // result is true.
        out += c;
        i += static_cast<size_t>(extra) + 1;
    }
    return true;
}

// The main CJK block and Extension A. This affects only the count for "minChinese"; other
// characters are still written.
bool IsChinese(char32_t c) { return (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0x3400 && c <= 0x4DBF); }

/// One GB2312 row (1..94) as UTF-8 code points; cells the set leaves empty are skipped.
std::u32string Gb2312Row(iconv_t cd, int row) {
    std::u32string out;
    for (int cell = 1; cell <= 94; ++cell) {
        // Row and cell are each offset by 0xA0, so row 16, cell 1 becomes the bytes B0 A1.
        char in[2] = {static_cast<char>(0xA0 + row), static_cast<char>(0xA0 + cell)};
        char buf[8];
        char* inp = in;
        char* outp = buf;
        size_t inLeft = 2, outLeft = sizeof buf;
        // Puts the converter back into its initial state, so a cell that failed cannot affect the
        // next one.
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
        if (iconv(cd, &inp, &inLeft, &outp, &outLeft) == static_cast<size_t>(-1)) continue;
        std::u32string cps;
        if (DecodeUtf8(std::string(buf, sizeof buf - outLeft), cps)) out += cps;
    }
    return out;
}

}  // namespace

// Keeps a reference, so the recipe must outlive this object.
CharsetMaker::CharsetMaker(const Recipe& recipe) : recipe_(recipe) {}

int CharsetMaker::WriteAll(const std::string& outDir) {
    namespace fs = std::filesystem;
    const Recipe& r = recipe_;
    fs::create_directories(fs::path(outDir) / "text");
    int written = 0;
    for (auto& t : r.Array(r.Root(), "texts", "")) {
        const std::string name = r.String(t, "name", "a text");
        const std::string where = "text '" + name + "'";
        // The name becomes part of the output path, so anything that could lead to another folder
        // is refused.
        if (name.empty() || name.find('/') != std::string::npos || name.find("..") != std::string::npos)
            r.Fail(where, "the name must be a plain file name");
        // Shared by all parts of one text: a character in an early part is dropped from later
        // ones. The next text starts afresh.
        std::set<char32_t> seen;
        std::string text;
        int chinese = 0;
        auto addLine = [&](const std::u32string& chars) {
            std::string line;
            for (char32_t c : chars) {
                // Line breaks are skipped because the file uses them to separate parts and rows.
                if (c == U'\n' || c == U'\r' || !seen.insert(c).second) continue;
                if (IsChinese(c)) ++chinese;
                AppendUtf8(line, c);
            }
            // A part or row that adds nothing new leaves no blank line.
            if (line.empty()) return;
            if (!text.empty()) text += '\n';
            text += line;
        };
        int index = 0;
        for (auto& part : r.Array(t, "parts", where)) {
            const std::string here = where + ", part " + std::to_string(index++);
            if (part.contains("gb2312Rows")) {
                auto rows = r.Pair(part, "gb2312Rows", here);
                const int first = static_cast<int>(rows.first), last = static_cast<int>(rows.second);
                if (first < 1 || last > 94 || first > last) r.Fail(here, "GB2312 rows are 1..94");
                iconv_t cd = iconv_open("UTF-8", "GB2312");
                // iconv_open reports failure as -1 cast to iconv_t, not as null.
                if (cd == reinterpret_cast<iconv_t>(-1))
                    throw RecipeError(r.File() + ": " + here + ": this system's iconv has no GB2312 table");
                for (int row = first; row <= last; ++row) addLine(Gb2312Row(cd, row));
                iconv_close(cd);
            } else if (part.contains("text")) {
                std::u32string cps;
                if (!DecodeUtf8(r.String(part, "text", here), cps)) r.Fail(here, "\"text\" is not valid UTF-8");
                addLine(cps);
            } else if (part.contains("ascii")) {
                auto range = r.Pair(part, "ascii", here);
                if (range.first < 32 || range.second > 126 || range.first > range.second)
                    r.Fail(here, "\"ascii\" is a range within 32..126");
                std::u32string cps;
                for (int c = static_cast<int>(range.first); c <= static_cast<int>(range.second); ++c)
                    cps += static_cast<char32_t>(c);
                addLine(cps);
            } else {
                r.Fail(here, "a part is {\"gb2312Rows\"}, {\"text\"} or {\"ascii\"}");
            }
        }
        const int least = static_cast<int>(r.Number(t, "minChinese", where, 0));
        // Checked before the file is opened, so a text that falls short is not written, though
        // files of earlier texts remain.
        if (chinese < least)
            r.Fail(where, "holds " + std::to_string(chinese) + " Chinese characters, fewer than " + std::to_string(least));
        text += '\n';
        const fs::path file = fs::path(outDir) / "text" / (name + ".txt");
        // Binary mode keeps '\n' as a single byte on Windows too.
        std::ofstream out(file, std::ios::binary);
        out << text;
        // Also catches a failed open, since the stream stays in its failed state through the
        // write.
        if (!out) throw RecipeError("cannot write " + file.string());
        ++written;
    }
    return written;
}
