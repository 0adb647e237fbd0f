#pragma once
#include <string>

namespace engine {

/// What the first bytes of a picture file say about it, read without decoding it: the format and the
/// size in pixels that the header claims. Knows PNG, and JPEG, BMP, GIF, QOI, WebP and PNM well
/// enough to name them and their claimed size in an error.
struct ImageHeader {
    /// "PNG", "JPEG", "BMP", "GIF", "QOI", "WebP", "PNM", "TIFF"; "" when the bytes match none.
    std::string format;
    /// The claimed size in pixels; -1 when the header does not say (or is cut short).
    long long width = -1;
    long long height = -1;

    bool HasSize() const { return width >= 0 && height >= 0; }

    /// Reads the header of `file`; an unreadable file gives an empty format.
    static ImageHeader Read(const std::string& file);
};

}  // namespace engine
