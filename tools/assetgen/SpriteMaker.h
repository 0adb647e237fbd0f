#pragma once
#include <map>
#include <string>
#include <vector>

#include "Canvas.h"
#include "Palette.h"
#include "Recipe.h"
#include "Shape.h"

/// Paints the sprites of a sprite recipe and writes sprites/NAME.png with its settings beside it in
/// NAME.png.json, the sprite loader's sidecar (pixelsPerUnit, pivot, size and, for sliced frames, border).
///
/// A sprite: {"name", "size": [w, h], "pixelsPerUnit", "pivot": [x, y] (0..1 from bottom left),
/// "border": [left, bottom, right, top], "tile": true (shapes wrap around the edges), "layers"}.
/// A layer: a Shape plus "fill" (colour, {"linear": {from, to, stops}} or {"radial": {center,
/// radius, stops}}), "stroke" {color, width}, "glow" {color, radius}, "shadow" {color, offset, soft},
/// "soft" (edge width in pixels, 1 = anti-aliased), "opacity", "blend": "add", "clip": true (only
/// where something is painted already), "noise" {cell, amount, seed}; or {"use": group, "offset",
/// "scale"} to paint a named group of layers moved and scaled.
class SpriteMaker {
public:
    explicit SpriteMaker(const Recipe& recipe);

    /// Paints every sprite and writes it under `outDir`/sprites; returns the number written.
    int WriteAll(const std::string& outDir);
    /// Every sprite side by side on one picture (for looking them over).
    bool WriteSheet(const std::string& file);

private:
    struct Placement {
        double ox = 0, oy = 0, scale = 1;
    };
    struct Sprite {
        std::string name;
        int width = 0, height = 0;
        double pixelsPerUnit = 100;
        std::pair<double, double> pivot{0.5, 0.5};
        Recipe::Json border;
        bool tile = false;
        const Recipe::Json* layers = nullptr;
    };

    Canvas Paint(const Sprite& sprite) const;
    void PaintLayers(Canvas& canvas, const Sprite& sprite, const Recipe::Json& layers, const Placement& at,
                     const std::string& where, int depth) const;
    void PaintLayer(Canvas& canvas, const Sprite& sprite, const Recipe::Json& layer, const Placement& at,
                    const std::string& where) const;

    const Recipe& recipe_;
    Palette palette_;
    std::vector<Sprite> sprites_;
};
