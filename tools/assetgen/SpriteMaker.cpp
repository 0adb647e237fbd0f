/*
 * Turns the sprites of one recipe into PNG pictures with JSON settings beside them, and optionally
 * into one contact sheet. The constructor checks each sprite's own settings but keeps only a
 * pointer to its layers, so mistakes inside a layer show up at painting time. Painting walks the
 * layers from first to last, follows groups recursively with an accumulated placement, and
 * evaluates a signed distance at every pixel to decide how much colour lands there. Painting
 * changes nothing in the maker, which is what lets WriteAll run it on several threads at once.
 */
#include "SpriteMaker.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <set>

#include "Gradient.h"
#include "RecipeError.h"

namespace {

// Turns a signed distance into paint strength across an edge `soft` pixels wide and centred on the
// outline. With soft 4, distance -2 gives 1, 0 gives 0.5 and 2 gives 0. The lower limit on `soft`
// keeps a value of 0 from dividing by zero and yields a hard edge instead.
float Coverage(double distance, double soft) {
    return static_cast<float>(std::clamp(0.5 - distance / std::max(soft, 1e-3), 0.0, 1.0));
}

/// Smooth value noise on a grid of `cell` pixels that wraps every `period` cells.
double ValueNoise(double x, double y, double cell, int periodX, int periodY, unsigned seed) {
    // Pseudo-random value 0..1 for a grid corner, the same on every run for the same seed. Adding
    // the period before the second modulo brings negative corners into range: with period 4, -1
    // becomes 3.
    auto hash = [&](int ix, int iy) {
        ix = ((ix % periodX) + periodX) % periodX;
        iy = ((iy % periodY) + periodY) % periodY;
        unsigned h = static_cast<unsigned>(ix) * 374761393u + static_cast<unsigned>(iy) * 668265263u + seed * 2246822519u;
        h = (h ^ (h >> 13)) * 1274126177u;
        return static_cast<double>((h ^ (h >> 16)) & 0xffff) / 65535.0;
    };
    // The floor picks the cell and the rest is the position inside it. Easing that position with
    // 3t² - 2t³ flattens the slope at cell borders, so the grid doesn't show as creases; 0.25
    // becomes about 0.156.
    const double fx = x / cell, fy = y / cell;
    const int ix = static_cast<int>(std::floor(fx)), iy = static_cast<int>(std::floor(fy));
    double tx = fx - ix, ty = fy - iy;
    tx = tx * tx * (3 - 2 * tx);
    ty = ty * ty * (3 - 2 * ty);
    const double a = hash(ix, iy), b = hash(ix + 1, iy), c = hash(ix, iy + 1), d = hash(ix + 1, iy + 1);
    return (a + (b - a) * tx) + ((c + (d - c) * tx) - (a + (b - a) * tx)) * ty;
}

}  // namespace

// The recipe must outlive this object: `recipe_` is a reference and each sprite's `layers` points
// into the recipe's JSON. The palette is loaded first and stays as it is when the recipe has none.
SpriteMaker::SpriteMaker(const Recipe& recipe) : recipe_(recipe) {
    const auto& root = recipe.Root();
    if (root.contains("palette")) palette_.Load(recipe, root["palette"]);
    std::set<std::string> names;
    for (auto& s : recipe.Array(root, "sprites", "")) {
        Sprite sp;
        sp.name = recipe.String(s, "name", "a sprite");
        const std::string where = "sprite '" + sp.name + "'";
        // The name becomes the file name, so a second sprite of the same name would overwrite the
        // first.
        if (!names.insert(sp.name).second) recipe.Fail(where, "the name is used twice");
        auto size = recipe.Pair(s, "size", where);
        // Fractions are cut off before the range check: 64.9 becomes 64, while 0.5 becomes 0 and
        // is refused.
        sp.width = static_cast<int>(size.first);
        sp.height = static_cast<int>(size.second);
        if (sp.width < 1 || sp.height < 1 || sp.width > 2048 || sp.height > 2048)
            recipe.Fail(where, "\"size\" must be 1..2048 pixels each way");
        sp.pixelsPerUnit = recipe.Number(s, "pixelsPerUnit", where, 100);
        if (sp.pixelsPerUnit <= 0) recipe.Fail(where, "\"pixelsPerUnit\" must be positive");
        sp.pivot = recipe.Pair(s, "pivot", where, {0.5, 0.5});
        if (s.contains("border")) {
            // Only the element count is checked here. The border plays no part in painting and is
            // passed on to the settings file.
            sp.border = s["border"];
            if (!sp.border.is_array() || sp.border.size() != 4) recipe.Fail(where, "\"border\" is [left, bottom, right, top]");
        }
        sp.tile = recipe.Bool(s, "tile", where, false);
        sp.layers = &recipe.Array(s, "layers", where);
        sprites_.push_back(sp);
    }
}

// Paints one list of layers in order, later ones over earlier ones. `where` grows with each level,
// giving messages such as "sprite 'ball', layer 2 (group 'shine'), layer 0"; layer numbers start
// at 0.
void SpriteMaker::PaintLayers(Canvas& canvas, const Sprite& sprite, const Recipe::Json& layers, const Placement& at,
                              const std::string& where, int depth) const {
    // The sprite's own list is depth 0, so eight levels of groups are accepted and the ninth
    // fails. This is what ends the recursion for a group that contains itself.
    if (depth > 8) recipe_.Fail(where, "groups nest too deep (a group uses itself?)");
    int index = 0;
    for (auto& layer : layers) {
        const std::string here = where + ", layer " + std::to_string(index++);
        if (layer.is_object() && layer.contains("use")) {
            const std::string group = recipe_.String(layer, "use", here);
            // The conditional yields a temporary copy, because one branch is a fresh empty object.
            // Binding it to a const reference keeps it alive until this pass of the loop ends,
            // which covers the recursive call using `groups[group]`.
            const auto& groups = recipe_.Root().contains("groups") ? recipe_.Root()["groups"] : Recipe::Json::object();
            if (!groups.contains(group) || !groups[group].is_array()) recipe_.Fail(here, "no group named '" + group + "'");
            auto off = recipe_.Pair(layer, "offset", here, {0, 0});
            const double scale = recipe_.Number(layer, "scale", here, 1);
            if (scale <= 0) recipe_.Fail(here, "\"scale\" must be positive");
            // The offset is measured in the enclosing group's units, so it is scaled by the outer
            // scale only. Outer origin 10 and scale 2 with offset 5 and scale 0.5 give origin 20
            // and scale 1.
            Placement inner{at.ox + off.first * at.scale, at.oy + off.second * at.scale, at.scale * scale};
            PaintLayers(canvas, sprite, groups[group], inner, here + " (group '" + group + "')", depth + 1);
            continue;
        }
        PaintLayer(canvas, sprite, layer, at, here);
    }
}

// Reads and checks all settings before touching a pixel, then paints shadow, glow, fill and stroke
// in that order, each over the last. The placement scales the shape and its gradient; soft edge,
// stroke width, glow radius and shadow offset stay in sprite pixels whatever the group's scale.
void SpriteMaker::PaintLayer(Canvas& canvas, const Sprite& sprite, const Recipe::Json& layer, const Placement& at,
                             const std::string& where) const {
    const Recipe& r = recipe_;
    if (!layer.is_object()) r.Fail(where, "a layer must be an object");
    const Shape shape = Shape::FromLayer(r, layer, where);
    const bool hasFill = layer.contains("fill");
    const Gradient fill = hasFill ? Gradient::FromJson(r, palette_, layer["fill"], where) : Gradient{};
    const double soft = r.Number(layer, "soft", where, 1.0);
    const float opacity = static_cast<float>(r.Number(layer, "opacity", where, 1.0));
    const std::string blendName = r.String(layer, "blend", where, "normal");
    if (blendName != "normal" && blendName != "add") r.Fail(where, "\"blend\" is \"normal\" or \"add\"");
    const Canvas::Blend blend = blendName == "add" ? Canvas::Blend::Add : Canvas::Blend::Normal;
    const bool clip = r.Bool(layer, "clip", where, false);

    bool hasStroke = layer.contains("stroke");
    Rgba strokeColour;
    double strokeWidth = 0;
    if (hasStroke) {
        strokeColour = palette_.Parse(r.Need(layer["stroke"], "color", where), r, where);
        strokeWidth = r.Number(layer["stroke"], "width", where);
    }
    bool hasGlow = layer.contains("glow");
    Rgba glowColour;
    double glowRadius = 1;
    if (hasGlow) {
        glowColour = palette_.Parse(r.Need(layer["glow"], "color", where), r, where);
        // At least 1, since the glow falloff divides by it.
        glowRadius = std::max(1.0, r.Number(layer["glow"], "radius", where));
    }
    bool hasShadow = layer.contains("shadow");
    Rgba shadowColour;
    Point shadowOffset;
    double shadowSoft = 1;
    if (hasShadow) {
        shadowColour = palette_.Parse(r.Need(layer["shadow"], "color", where), r, where);
        auto o = r.Pair(layer["shadow"], "offset", where, {0, -3});
        shadowOffset = {o.first, o.second};
        shadowSoft = r.Number(layer["shadow"], "soft", where, 4);
    }
    bool hasNoise = layer.contains("noise");
    double noiseCell = 8, noiseAmount = 0.5;
    unsigned noiseSeed = 1;
    if (hasNoise) {
        noiseCell = std::max(1.0, r.Number(layer["noise"], "cell", where, 8));
        noiseAmount = std::clamp(r.Number(layer["noise"], "amount", where, 0.5), 0.0, 1.0);
        noiseSeed = static_cast<unsigned>(r.Number(layer["noise"], "seed", where, 1));
    }
    if (!hasFill && !hasStroke && !hasGlow && !hasShadow) r.Fail(where, "the layer paints nothing (no fill, stroke, glow or shadow)");

    const int w = sprite.width, h = sprite.height;
    // Whole noise cells across the sprite, never fewer than one because the hash takes a modulo by
    // it. A width of 64 with cell 8 gives 8, so the corner past the right edge repeats the one at
    // the left.
    const int periodX = std::max(1, static_cast<int>(std::lround(w / noiseCell)));
    const int periodY = std::max(1, static_cast<int>(std::lround(h / noiseCell)));
    auto distance = [&](Point p) {
        // Into the layer's placement; distances scale back to sprite pixels.
        auto one = [&](Point q) { return shape.Distance({(q.x - at.ox) / at.scale, (q.y - at.oy) / at.scale}) * at.scale; };
        if (!sprite.tile) return one(p);
        // For a tile, the nearest of the shape and its eight neighbours one sprite size away
        // counts. A circle hanging over the right edge therefore reappears at the left, along with
        // its shadow, glow and stroke.
        double d = one(p);
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                if (dx || dy) d = std::min(d, one({p.x + dx * w, p.y + dy * h}));
        return d;
    };
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Samples pixel centres and flips y, as canvas rows run downwards. At width 4 the
            // columns sit at -1.5, -0.5, 0.5 and 1.5.
            const Point p{x + 0.5 - w / 2.0, h / 2.0 - (y + 0.5)};
            // Read before this layer paints the pixel, so a clipped layer is limited by what
            // earlier layers left and not by its own shadow or glow.
            const float below = clip ? canvas.Alpha(x, y) : 1.0f;
            if (below <= 0) continue;
            const float k = opacity * below;
            if (hasShadow) {
                // Moving the sample point back by the offset moves the shadow forward by it: the
                // default {0, -3} drops it three pixels.
                const double ds = distance({p.x - shadowOffset.x, p.y - shadowOffset.y});
                canvas.Paint(x, y, shadowColour, Coverage(ds, shadowSoft) * k);
            }
            const double d = distance(p);
            // Full strength from the outline inwards, fading outside as exp(-3t²): about 0.05 is
            // left at one radius. Pixels deeper inside than the radius are skipped.
            if (hasGlow && d > -glowRadius) {
                const double t = std::max(0.0, d) / glowRadius;
                canvas.Paint(x, y, glowColour, static_cast<float>(std::exp(-3.0 * t * t)) * k, blend);
            }
            if (hasFill) {
                float cov = Coverage(d, soft);
                if (cov > 0) {
                    if (hasNoise) {
                        // Uses canvas pixels and not the layer's placement, so the pattern stays
                        // put when a group is moved or scaled. Noise only thins the fill: amount
                        // 0.5 multiplies coverage by 0.5 to 1.
                        const double n = ValueNoise(x, y, noiseCell, periodX, periodY, noiseSeed);
                        cov *= static_cast<float>(1 - noiseAmount + noiseAmount * n);
                    }
                    const Point local{(p.x - at.ox) / at.scale, (p.y - at.oy) / at.scale};
                    canvas.Paint(x, y, fill.At(local), cov * k, blend);
                }
            }
            // The band is centred on the outline: width 4 reaches half strength at 2 pixels inside
            // and outside.
            if (hasStroke) canvas.Paint(x, y, strokeColour, Coverage(std::abs(d) - strokeWidth / 2, 1.0) * k, blend);
        }
}

Canvas SpriteMaker::Paint(const Sprite& sprite) const {
    Canvas canvas(sprite.width, sprite.height);
    PaintLayers(canvas, sprite, *sprite.layers, {}, "sprite '" + sprite.name + "'", 0);
    return canvas;
}

int SpriteMaker::WriteAll(const std::string& outDir) {
    namespace fs = std::filesystem;
    const fs::path dir = fs::path(outDir) / "sprites";
    fs::create_directories(dir);
    // Sprites are independent: paint them side by side, write them in order.
    std::vector<std::future<Canvas>> jobs;
    // Each job holds a reference into `sprites_`, so that vector must not change while jobs run.
    for (const Sprite& s : sprites_) jobs.push_back(std::async(std::launch::async, [this, &s] { return Paint(s); }));
    int written = 0;
    for (size_t i = 0; i < sprites_.size(); ++i) {
        const Sprite& s = sprites_[i];
        // Waits for this sprite and rethrows whatever its painting threw. Sprites before it are
        // then already on disk, and destroying the remaining futures waits for their jobs.
        Canvas c = jobs[i].get();
        if (!c.SavePng((dir / (s.name + ".png")).string())) throw RecipeError("cannot write sprite " + s.name);
        Recipe::Json side = {{"pixelsPerUnit", s.pixelsPerUnit},
                             {"pivot", {s.pivot.first, s.pivot.second}},
                             {"size", {s.width, s.height}}};
        if (!s.border.is_null()) side["border"] = s.border;
        // The settings sit beside the picture under its full file name ("Ball.png.json"), where the
        // sprite loader reads them; a "Ball.json" left by an older build is never read, so it goes.
        std::ofstream(dir / (s.name + ".png.json")) << side.dump(2) << "\n";
        // With an error code, a failed removal doesn't throw.
        std::error_code ignored;
        fs::remove(dir / (s.name + ".json"), ignored);
        ++written;
    }
    return written;
}

// Paints the sprites afresh, one after another, and doesn't depend on WriteAll having run.
bool SpriteMaker::WriteSheet(const std::string& file) {
    const int cell = 144, pad = 8, columns = 8;
    // Rounds up, so 9 sprites take 2 rows.
    const int rows = static_cast<int>((sprites_.size() + columns - 1) / columns);
    Canvas sheet(columns * (cell + pad) + pad, rows * (cell + pad) + pad);
    sheet.Fill({0.10f, 0.11f, 0.17f, 1});
    for (size_t i = 0; i < sprites_.size(); ++i) {
        Canvas c = Paint(sprites_[i]);
        // Shrinks to fit but never enlarges: 288x144 gets 0.5, while 64x32 keeps its size and is
        // centred.
        const float scale = std::min(1.0f, static_cast<float>(cell) / std::max(c.Width(), c.Height()));
        const int col = static_cast<int>(i % columns), row = static_cast<int>(i / columns);
        const int x0 = pad + col * (cell + pad), y0 = pad + row * (cell + pad);
        for (int y = 0; y < cell; ++y)
            for (int x = 0; x < cell; ++x) {
                // A checkerboard of 12-pixel squares behind the sprite makes its transparent parts
                // visible.
                const bool light = ((x / 12) + (y / 12)) % 2 == 0;
                sheet.Paint(x0 + x, y0 + y, light ? Rgba{0.20f, 0.22f, 0.30f, 1} : Rgba{0.16f, 0.17f, 0.24f, 1}, 1);
            }
        if (sprites_[i].tile) {
            // Tiles are shown repeated, so seams would show.
            for (int y = 0; y < cell; ++y)
                for (int x = 0; x < cell; ++x) sheet.Paint(x0 + x, y0 + y, c.At(x % c.Width(), y % c.Height()), 1);
            continue;
        }
        const int w = static_cast<int>(std::lround(c.Width() * scale)), h = static_cast<int>(std::lround(c.Height() * scale));
        sheet.Place(c, x0 + (cell - w) / 2, y0 + (cell - h) / 2, scale);
    }
    return sheet.SavePng(file);
}
