#pragma once
#include <string>
#include <vector>

#include "engine/core/Vector.h"
#include "engine/render/Rect.h"
#include "engine/render/TextAlignment.h"

namespace engine {

class Font;
class Renderer;

/// A text made ready for drawing: broken into lines once (again only when its text, font, size or
/// width changes) and kept to a picture of a sane size. Lines are at most kMaxPicture pixels wide (a
/// wider one is broken there, wrapped or not). A text whose lines stack taller than kMaxPicture is
/// drawn only in part: the lines that can show on the output, and one line more on each side.
class TextBlock {
public:
    /// Largest font pixel size drawn; a larger one is drawn at this size.
    static constexpr int kMaxPixelSize = 1024;
    /// Largest width and height of a text's picture, in pixels.
    static constexpr int kMaxPicture = 4096;

    /// `wanted` (font pixels, from the `fontSize` field of a `type` component on `object`, with
    /// scales) as a size to draw at: 0 when below half a pixel or not a number, at most
    /// kMaxPixelSize (with a warning, the first time).
    int PixelSize(float wanted, int fontSize, const char* type, const std::string& object);

    /// Lays out `text` at `pixelSize`, wrapped at `width` pixels when `wrap` (whole pixels, at
    /// least 1, at most kMaxPicture). A new layout that has to be bounded is warned about, naming
    /// the component `type`, the object and the field.
    void Prepare(Font& font, int pixelSize, const std::string& text, bool wrap, float width, const char* type,
                 const std::string& object);
    /// Draws the prepared text like Renderer::DrawText: into `box` (output pixels, top-left
    /// origin), turned by `degrees` about the box centre.
    void Draw(Renderer& out, const Rect& box, TextAlignment alignment, Color color, float degrees) const;

    /// Lines of the prepared text.
    size_t LineCount() const { return lines_.size(); }
    /// Lines that the last Draw put in its picture.
    size_t DrawnLines() const { return drawnLines_; }

private:
    Font* font_ = nullptr;
    int pixelSize_ = 0;
    int wrapWidth_ = -1;
    std::string text_;
    std::vector<std::string> lines_;
    std::string laid_;  // the whole text as drawn: lines joined by "\n"
    bool bounded_ = false;
    int lineSkip_ = 0, fontHeight_ = 0;
    mutable size_t drawnLines_ = 0;
    bool sizeWarned_ = false;
};

}  // namespace engine
