/*
 * Draws a sprite or a plain rectangle as a canvas element, whole or partly filled. Draw takes
 * placement and tint from Graphic, then works in a fixed order: the aspect fit changes position
 * and size first, and the fill is then worked out as fractions of the fitted rectangle. Simple
 * images, straight fills and a full radial fill end in one DrawSprite call with a visible part,
 * while a partial radial fill builds its own triangles. The two enum codecs share one loader that
 * accepts an index or a name.
 */
#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Transform.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/ui/RectTransform.h"

namespace engine {

QUORVEL_COMPONENT(Image);

namespace {

// Rectangles that do not overlap give a zero width or height, not a negative one: x 0..0.5 against
// 0.75..1 yields x 0.75 with width 0.
Rect Intersect(Rect a, Rect b) {
    float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    float x1 = std::min(a.x + a.width, b.x + b.width), y1 = std::min(a.y + a.height, b.y + b.height);
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

// Point where a ray from the centre of the unit square at `degrees` (0 = right, counter-clockwise)
// leaves the square.
Vec2 SquareEdge(float degrees) {
    float a = degrees * kDegToRad;
    float dx = std::cos(a), dy = std::sin(a);
    // The larger component reaches its side first, so it sets the distance; it is at least about
    // 0.707, so this never divides by zero. At 45 degrees t is about 0.707 and the result is the
    // corner (1, 1).
    float t = 0.5f / std::max(std::fabs(dx), std::fabs(dy));
    return {0.5f + dx * t, 0.5f + dy * t};
}

// The position in `names` is cast straight to the enum, so the list must follow the order of the
// enumerators. Names match exactly, case included.
template <class E>
void LoadEnum(E& v, const Json& j, LoadContext& ctx, std::initializer_list<const char*> names, const char* what) {
    int n = static_cast<int>(names.size());
    if (j.is_number_integer()) {
        int i = JsonInteger<int>(j, ctx);
        if (i < 0 || i >= n) ctx.Fail(std::string("unknown ") + what);
        v = static_cast<E>(i);
        return;
    }
    if (j.is_string()) {
        int i = 0;
        for (const char* name : names) {
            if (j.get<std::string>() == name) {
                v = static_cast<E>(i);
                return;
            }
            ++i;
        }
    }
    std::string list;
    for (const char* name : names) list += std::string(list.empty() ? "" : ", ") + name;
    ctx.Fail(std::string("expected a ") + what + ": " + list);
}

}  // namespace

void FieldCodec<Image::Type>::Load(Image::Type& v, const Json& j, LoadContext& ctx) {
    LoadEnum(v, j, ctx, {"Simple", "Filled"}, "image type");
}

void FieldCodec<Image::FillMethod>::Load(Image::FillMethod& v, const Json& j, LoadContext& ctx) {
    LoadEnum(v, j, ctx, {"Horizontal", "Vertical", "Radial360"}, "fill method");
}

void Image::SetNativeSize() {
    const Sprite* s = sprite.Get();
    RectTransform* rt = rectTransform();
    if (s && rt) rt->SetSize({static_cast<float>(s->PixelWidth()), static_cast<float>(s->PixelHeight())});
}

void Image::Draw(Renderer& out) {
    Placement p;
    if (!Place(p)) return;
    Color c = TintedColor();
    if (c.a <= 0) return;
    const Sprite* s = sprite.Get();
    const Material* m = material.Get();
    Rect part = m ? m->VisiblePart() : Rect(0, 0, 1, 1);

    // The two height tests keep the divisions below away from zero.
    if (preserveAspect && s && s->PixelHeight() > 0 && p.size.y != 0) {
        // Fit the sprite's shape inside the rectangle, centred.
        float aspect = static_cast<float>(s->PixelWidth()) / static_cast<float>(s->PixelHeight());
        // A 200x100 rectangle with a square sprite has ratio 2 against 1, so its width shrinks to
        // 100. Ratios are compared without sign, and a negative size gets its sign back.
        Vec2 fitted = p.size;
        if (std::fabs(p.size.x / p.size.y) > aspect) fitted.x = p.size.y * aspect * (p.size.x < 0 ? -1.0f : 1.0f);
        else fitted.y = p.size.x / aspect * (p.size.y < 0 ? -1.0f : 1.0f);
        // Keep the same centre: move the pivot point by the change of its offset from the centre.
        Vec2 off{(p.pivot.x - 0.5f) * (fitted.x - p.size.x), (p.pivot.y - 0.5f) * (fitted.y - p.size.y)};
        float a = -p.degrees * kDegToRad;  // output is y-down
        // With pivot (0, 0.5), no rotation and a width going from 200 to 100, off.x is -0.5 * -100
        // = 50: the pivot point moves 50 right and the centre stays put.
        Vec2 d{off.x * std::cos(a) + off.y * std::sin(a), off.x * std::sin(a) - off.y * std::cos(a)};
        p.at = p.at + d;
        p.size = fitted;
    }

    if (imageType == Type::Filled) {
        float f = std::clamp(fillAmount, 0.0f, 1.0f);
        if (f <= 0) return;
        if (fillMethod == FillMethod::Horizontal) {
            // The fill is cut against the material's visible part, so both limits apply. With f
            // 0.25, origin 1 keeps x 0.75..1; other origins count as 0 in straight fills.
            part = Intersect(part, fillOrigin == 1 ? Rect(1 - f, 0, f, 1) : Rect(0, 0, f, 1));
        } else if (fillMethod == FillMethod::Vertical) {
            part = Intersect(part, fillOrigin == 1 ? Rect(0, 1 - f, 1, f) : Rect(0, 0, 1, f));
        } else if (f < 1) {
            // Radial: a fan from the centre, starting at the origin side, sweeping f of a turn.
            static const float kStart[] = {270, 0, 90, 180};  // bottom, right, top, left
            float start = kStart[std::clamp(fillOrigin, 0, 3)];
            float sweep = f * 360 * (fillClockwise ? -1.0f : 1.0f);
            float dir = fillClockwise ? -1.0f : 1.0f;
            // The fan's outline: the start, every corner of the square the sweep passes, the end.
            std::vector<float> angles{start};
            // Without the corners, straight edges between start and end would cut them off. From
            // the top, clockwise with f 0.5, the angles become 90, 45, -45, -90.
            std::vector<std::pair<float, float>> corners;  // (distance along the sweep, angle)
            // These corners span -675 to 765 degrees, which covers a full turn either way from
            // each start.
            for (int k = -8; k <= 8; ++k) {
                float c0 = 45.0f + 90.0f * static_cast<float>(k);
                float rel = (c0 - start) * dir;
                // Strict bounds keep a corner that coincides with the start or end from being
                // added twice.
                if (rel > 0 && rel < f * 360) corners.push_back({rel, c0});
            }
            std::sort(corners.begin(), corners.end());
            for (auto& [rel, c0] : corners) angles.push_back(c0);
            angles.push_back(start + sweep);
            float rad = -p.degrees * kDegToRad;
            float cs = std::cos(rad), sn = std::sin(rad);
            auto toOut = [&](Vec2 uv) {
                // uv from the lower-left of the rectangle -> output pixels (y down) around the pivot.
                float lx = (uv.x - p.pivot.x) * p.size.x, ly = -(uv.y - p.pivot.y) * p.size.y;
                return Vec2{p.at.x + lx * cs - ly * sn, p.at.y + lx * sn + ly * cs};
            };
            std::vector<Renderer::Vertex> v;
            std::vector<int> idx;
            v.push_back({toOut({0.5f, 0.5f}), c, {0.5f, 0.5f}});
            for (float a : angles) {
                Vec2 uv = SquareEdge(a);
                v.push_back({toOut(uv), c, uv});
            }
            // Vertex 0 is the centre, and each pair of neighbouring edge points closes one
            // triangle with it: five vertices give three triangles.
            for (int i = 1; i + 1 < static_cast<int>(v.size()); ++i) idx.insert(idx.end(), {0, i, i + 1});
            out.DrawTriangles(s, v, idx);
            return;
        }
    }
    out.DrawSprite(s, p.at, p.size, p.pivot, p.degrees, c, false, false, part);
}

}  // namespace engine
