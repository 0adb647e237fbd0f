/*
 * Lays text out into lines and draws it, cutting text too tall for one picture down to the lines
 * that can show. Prepare must run before Draw: it stores the font, size, lines and line metrics
 * that Draw reads, and does the work again only when an input changes. The font is held by
 * pointer, so it must outlive later Draw calls.
 */
#include "engine/render/TextBlock.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Excerpt.h"
#include "engine/core/Log.h"
#include "engine/render/Font.h"
#include "engine/render/Renderer.h"

namespace engine {

int TextBlock::PixelSize(float wanted, int fontSize, const char* type, const std::string& object) {
    // The negated test sends NaN to 0 as well; 0.5 itself rounds up to 1, so 0 comes only from
    // this line.
    if (!(wanted >= 0.5f)) return 0;
    if (wanted > static_cast<float>(kMaxPixelSize) && !sizeWarned_) {
        sizeWarned_ = true;
        Log::Warning("{0} on '{1}': field 'fontSize' ({2}, {3} pixels with the scales) is above the largest size "
                     "drawn, {4} pixels; it is drawn at that size",
                     type, Excerpt(object), fontSize, wanted, kMaxPixelSize);
    }
    return static_cast<int>(std::lround(std::min(wanted, static_cast<float>(kMaxPixelSize))));
}

void TextBlock::Prepare(Font& font, int pixelSize, const std::string& text, bool wrap, float width, const char* type,
                        const std::string& object) {
    // Whole pixels, at least 1: 120.7 becomes 120, so changes below a pixel cause no new layout,
    // and a wrapped width never equals the 0 that stands for no wrapping.
    if (wrap) width = width >= 1 ? std::min(std::floor(width), static_cast<float>(kMaxPicture)) : 1;
    const int wrapWidth = wrap ? static_cast<int>(width) : 0;
    // Returning here also keeps the warning below from repeating on every call with the same text.
    if (&font == font_ && pixelSize == pixelSize_ && wrapWidth == wrapWidth_ && text == text_) return;
    font_ = &font;
    pixelSize_ = pixelSize;
    wrapWidth_ = wrapWidth;
    text_ = text;
    lines_.clear();
    bounded_ = false;
    if (wrap) {
        lines_ = font.BreakLines(pixelSize, text, width);
    } else {
        // Unwrapped lines stay as written; only one wider than a picture may be is broken.
        for (size_t from = 0;;) {
            // Empty lines are kept: "a\n\nb" gives "a", "" and "b", and a trailing newline adds an
            // empty last line.
            size_t nl = text.find('\n', from);
            std::string_view line = std::string_view(text).substr(from, nl == std::string::npos ? std::string::npos : nl - from);
            if (font.LineWidth(pixelSize, line) > static_cast<float>(kMaxPicture)) {
                for (std::string& part : font.BreakLines(pixelSize, line, static_cast<float>(kMaxPicture)))
                    lines_.push_back(std::move(part));
                bounded_ = true;
            } else {
                lines_.emplace_back(line);
            }
            if (nl == std::string::npos) break;
            from = nl + 1;
        }
    }
    if (wrap || bounded_) {
        laid_.clear();
        // Joins the broken lines with newlines, because Draw passes false for wrapping and the
        // breaks must already be in the text.
        for (size_t i = 0; i < lines_.size(); ++i) (laid_ += i ? "\n" : "") += lines_[i];
    } else {
        laid_ = text;
    }
    TTF_Font* face = font.AtSize(pixelSize);
    // At least 1, since Draw divides by it.
    lineSkip_ = face ? std::max(1, TTF_FontLineSkip(face)) : 1;
    fontHeight_ = face ? TTF_FontHeight(face) : 0;
    // Must stay the exact opposite of the test in Draw, so that the warning matches what is cut.
    if (static_cast<double>(lines_.size()) * lineSkip_ > kMaxPicture) bounded_ = true;
    if (bounded_)
        Log::Warning("{0} on '{1}': field 'text' ({2} bytes in {3} lines) is too long for one picture of at most "
                     "{4} x {4} pixels; only the part that can show is drawn",
                     type, Excerpt(object), text.size(), lines_.size(), kMaxPicture);
}

void TextBlock::Draw(Renderer& out, const Rect& box, TextAlignment alignment, Color color, float degrees) const {
    drawnLines_ = 0;
    if (!font_ || text_.empty()) return;
    const size_t n = lines_.size();
    if (static_cast<double>(n) * lineSkip_ <= kMaxPicture) {
        drawnLines_ = n;
        out.DrawText(*font_, pixelSize_, laid_, box, alignment, color, degrees, false);
        return;
    }
    // Too tall for one picture: the lines that can show. The text's own frame is the output turned
    // back about the box centre; the output's corners in that frame give the rows that can show.
    const double skip = lineSkip_, ay = AlignmentY(alignment);
    const double cx = box.x + box.width * 0.5, cy = box.y + box.height * 0.5;
    const double a = -static_cast<double>(degrees) * kDegToRad, cs = std::cos(a), sn = std::sin(a);
    double top = 1e300, bottom = -1e300;
    for (double px : {0.0, static_cast<double>(out.Width())})
        for (double py : {0.0, static_cast<double>(out.Height())}) {
            // The height is linear in px and py, so the four corners give its extremes. At 90
            // degrees sn is -1 and cs 0, and the output's width decides which rows show.
            double y = cy - (px - cx) * sn + (py - cy) * cs;  // turned by -a
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    // The last line adds the font height rather than a full line skip.
    const double height = (static_cast<double>(n) - 1) * skip + fontHeight_;
    const double textTop = box.y + (box.height - height) * (1 - ay);
    // One spare row on either side: with skip 20, textTop -1000 and an upright 600-pixel output,
    // rows 49 to 81 are taken.
    const double firstRow = std::floor((top - skip - textTop) / skip);
    const double lastRow = std::floor((bottom + skip - textTop) / skip);
    // Text wholly out of view, or NaN, stops here, before the casts to size_t that could not hold
    // such values.
    if (!(lastRow >= 0) || !(firstRow < static_cast<double>(n))) return;
    const size_t first = static_cast<size_t>(std::max(0.0, firstRow));
    size_t last = static_cast<size_t>(std::min(static_cast<double>(n - 1), lastRow));
    // Caps the line count so that the part itself fits one picture.
    last = std::min(last, first + static_cast<size_t>(std::max(1.0, kMaxPicture / skip)) - 1);
    std::string part;
    for (size_t i = first; i <= last; ++i) (part += i > first ? "\n" : "") += lines_[i];
    drawnLines_ = last - first + 1;
    // The part's own box, placed so that turning it about its centre puts it where it stands in
    // the whole text.
    const double partHeight = static_cast<double>(last - first) * skip + fontHeight_;
    const double partTop = textTop + static_cast<double>(first) * skip;
    // Distance from the box centre to the part's centre in the text's frame. With dy 300 at 90
    // degrees, the part's box moves 300 pixels right and its centre returns to cy.
    const double dy = partTop + partHeight * 0.5 - cy;
    Rect partBox(static_cast<float>(box.x - dy * sn), static_cast<float>(partTop + dy * cs - dy), box.width,
                 static_cast<float>(partHeight));
    out.DrawText(*font_, pixelSize_, part, partBox, alignment, color, degrees, false);
}

}  // namespace engine
