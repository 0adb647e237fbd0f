#pragma once
#include <string>
#include <vector>

#include "Palette.h"

/// An RGBA picture in premultiplied float, painted layer by layer and saved as PNG.
class Canvas {
public:
    enum class Blend { Normal, Add };

    Canvas(int width, int height);
    int Width() const { return width_; }
    int Height() const { return height_; }

    /// Paints `colour` over pixel (x, y) with the given coverage (0..1).
    void Paint(int x, int y, const Rgba& colour, float coverage, Blend blend = Blend::Normal);
    float Alpha(int x, int y) const { return pixels_[Index(x, y) + 3]; }
    /// Straight colour of a pixel.
    Rgba At(int x, int y) const;
    void Fill(const Rgba& colour);
    /// Draws `other` scaled by `scale` with its top-left corner at (x, y).
    void Place(const Canvas& other, int x, int y, float scale);

    /// Writes an 8-bit RGBA PNG; false (after printing why) on failure.
    bool SavePng(const std::string& file) const;

private:
    size_t Index(int x, int y) const { return (static_cast<size_t>(y) * width_ + x) * 4; }
    int width_, height_;
    std::vector<float> pixels_;
};
