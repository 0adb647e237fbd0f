/*
 * Blends colours into a float picture, scales one picture into another and writes the result as a
 * PNG. Callers pass and receive straight colours, while the stored channels are already multiplied
 * by alpha. Paint converts on the way in and At on the way out, and Place and SavePng build on
 * these two. Paint drops coordinates outside the picture, but At does not check them.
 */
#include "Canvas.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

// Starts fully transparent. The cast comes first so that the product is computed as size_t, not
// int.
Canvas::Canvas(int width, int height)
    : width_(width), height_(height), pixels_(static_cast<size_t>(width) * height * 4, 0.0f) {}

void Canvas::Paint(int x, int y, const Rgba& colour, float coverage, Blend blend) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    const float a = std::clamp(colour.a * coverage, 0.0f, 1.0f);
    if (a <= 0) return;
    float* p = &pixels_[Index(x, y)];
    if (blend == Blend::Add) {
        p[0] += colour.r * a;
        p[1] += colour.g * a;
        p[2] += colour.b * a;
        p[3] = std::min(1.0f, p[3] + a);
        // Stored colour must not exceed alpha, or At would return more than 1. Adding 0.5 to red
        // 0.8 at alpha 0.8 gives 1.3 at alpha 1, cut to 1.
        for (int i = 0; i < 3; ++i) p[i] = std::min(p[i], p[3]);
        return;
    }
    // Half-covering opaque blue with red leaves red 0.5, blue 0.5 and alpha 0.5 + 1 * 0.5 = 1.
    p[0] = colour.r * a + p[0] * (1 - a);
    p[1] = colour.g * a + p[1] * (1 - a);
    p[2] = colour.b * a + p[2] * (1 - a);
    p[3] = a + p[3] * (1 - a);
}

Rgba Canvas::At(int x, int y) const {
    const float* p = &pixels_[Index(x, y)];
    // Avoids dividing by zero; a clear pixel has no colour to recover.
    if (p[3] <= 0) return {0, 0, 0, 0};
    return {p[0] / p[3], p[1] / p[3], p[2] / p[3], p[3]};
}

// Overwrites instead of blending, so a colour with alpha 0 clears the picture.
void Canvas::Fill(const Rgba& colour) {
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x) {
            float* p = &pixels_[Index(x, y)];
            p[0] = colour.r * colour.a;
            p[1] = colour.g * colour.a;
            p[2] = colour.b * colour.a;
            p[3] = colour.a;
        }
}

void Canvas::Place(const Canvas& other, int x0, int y0, float scale) {
    const int w = static_cast<int>(std::lround(other.width_ * scale));
    const int h = static_cast<int>(std::lround(other.height_ * scale));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Box-average the source pixels under this one (area sampling when shrinking).
            const int sxa = static_cast<int>(x / scale), sya = static_cast<int>(y / scale);
            // Takes at least one source pixel. At scale 0.5, x = 3 averages columns 6 and 7; at
            // scale 2 it takes column 1 alone, so enlarging repeats pixels.
            const int sxb = std::max(sxa + 1, static_cast<int>((x + 1) / scale));
            const int syb = std::max(sya + 1, static_cast<int>((y + 1) / scale));
            float acc[4] = {0, 0, 0, 0};
            int n = 0;
            for (int sy = sya; sy < syb && sy < other.height_; ++sy)
                for (int sx = sxa; sx < sxb && sx < other.width_; ++sx) {
                    const float* s = &other.pixels_[other.Index(sx, sy)];
                    for (int i = 0; i < 4; ++i) acc[i] += s[i];
                    ++n;
                }
            if (n == 0 || acc[3] <= 0) continue;
            // Colour is divided by the summed alpha so that clear pixels do not darken edges. One
            // opaque red pixel among four gives full red at alpha 0.25.
            Rgba c{acc[0] / acc[3], acc[1] / acc[3], acc[2] / acc[3], acc[3] / n};
            Paint(x0 + x, y0 + y, c, 1);
        }
}

bool Canvas::SavePng(const std::string& file) const {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, width_, height_, 32, SDL_PIXELFORMAT_RGBA32);
    if (!s) {
        std::fprintf(stderr, "assetgen: %s: cannot make a picture: %s\n", file.c_str(), SDL_GetError());
        return false;
    }
    auto byte = [](float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    for (int y = 0; y < height_; ++y) {
        // Rows are pitch bytes apart, which can be more than width * 4.
        Uint8* row = static_cast<Uint8*>(s->pixels) + static_cast<size_t>(y) * s->pitch;
        for (int x = 0; x < width_; ++x) {
            Rgba c = At(x, y);
            row[x * 4 + 0] = byte(c.r);
            row[x * 4 + 1] = byte(c.g);
            row[x * 4 + 2] = byte(c.b);
            row[x * 4 + 3] = byte(c.a);
        }
    }
    const bool ok = IMG_SavePNG(s, file.c_str()) == 0;
    if (!ok) std::fprintf(stderr, "assetgen: %s: cannot write PNG: %s\n", file.c_str(), IMG_GetError());
    SDL_FreeSurface(s);
    return ok;
}
