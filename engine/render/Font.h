#pragma once
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/data/Asset.h"

typedef struct _TTF_Font TTF_Font;

namespace engine {

/// A TrueType font (TTF/TTC) opened at the sizes asked for.
/// Scene data: {"asset": "fonts/name.ttf"}; {"asset": "default"} is the built-in font, which
/// also draws Chinese (WenQuanYi Micro Hei: the file set by Font::SetDefaultFile or the
/// QUORVEL_FONT environment variable, else the build's copy in the data folder, else the system's).
/// A missing font file falls back to the built-in font and logs one error naming it; a built-in
/// font file that does not open falls back to the next one, with one error line.
class Font : public Asset {
public:
    ~Font() override;

    /// The font file actually used.
    const std::string& File() const { return file_; }
    /// The face at a pixel size (opened once per size); null when the file cannot be opened.
    TTF_Font* AtSize(int pixelSize);
    /// Distance in pixels from one line of text to the next at a pixel size; 0 without a usable face.
    int LineHeight(int pixelSize);
    /// Width in pixels of one line of text at a pixel size; 0 without a usable face.
    float LineWidth(int pixelSize, std::string_view text);
    /// `text` broken into lines no wider than `width` pixels at a pixel size (LineBreaker's rules).
    std::vector<std::string> BreakLines(int pixelSize, std::string_view text, float width);

    /// The built-in font (loaded once per engine through the asset store).
    static Ref<Font> Default();
    /// Where the built-in font is looked for first (overrides the environment and system place).
    static void SetDefaultFile(const std::string& file);
    /// The built-in font's files that exist, in the order tried: the set one, $QUORVEL_FONT,
    /// fonts/wqy-microhei.ttc in the data folder (generated, then authored), the system place.
    static std::vector<std::string> DefaultFiles();
    /// The first of DefaultFiles(); "" if none.
    static std::string DefaultFile();

    static std::unique_ptr<Font> Open(const std::string& file, const std::string& path);

private:
    std::string file_;
    std::map<int, TTF_Font*> sizes_;
};

}  // namespace engine
