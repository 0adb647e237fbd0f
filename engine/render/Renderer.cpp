/*
 * Turns sprites, shapes and text into SDL draw calls on a renderer it is given and does not
 * destroy. Places on the output are in pixels with y growing downwards, while pivots, sprite parts
 * and texture coordinates count y upwards from the lower edge, so each drawing path turns y over
 * once. Sprite textures are kept in the sprite itself, tagged with this output's generation; text
 * images and the white pixel behind plain rectangles are kept here. Colour is applied at draw
 * time, so one white text image serves every tint. EndFrame has to run once a frame, because its
 * counter is what ages unused text images.
 */
#include "engine/render/Renderer.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>

#include "engine/render/Font.h"
#include "engine/render/Sprite.h"

namespace engine {

namespace {

// Clamping comes before the conversion: 1.2 would otherwise become 306, which wraps to 50 in a
// byte. Rounding sends 0.5 (127.5) to 128.
Uint8 ToByte(float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

// Text images not drawn for this many frames are dropped.
constexpr long kTextKeepFrames = 120;

}  // namespace

// Blending is switched on for the draw colour so that FillRect honours alpha; SDL's default would
// overwrite the pixels.
Renderer::Renderer(SDL_Renderer* renderer, unsigned generation) : renderer_(renderer), generation_(generation) {
    SDL_GetRendererOutputSize(renderer_, &width_, &height_);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

// The textures belong to the SDL renderer, so this must run before SDL_DestroyRenderer;
// RenderSystem resets its Renderer first for that reason. Sprite textures are left alone, since
// SDL frees them together with their renderer.
Renderer::~Renderer() {
    ClearTextCache();
    for (SDL_Texture* t : ownedTextures_) SDL_DestroyTexture(t);
}

// The colour's alpha is ignored: the background is always opaque.
void Renderer::Clear(Color color) {
    SDL_SetRenderDrawColor(renderer_, ToByte(color.r), ToByte(color.g), ToByte(color.b), 255);
    SDL_RenderClear(renderer_);
}

void Renderer::FillRect(const Rect& rect, Color color) {
    SDL_SetRenderDrawColor(renderer_, ToByte(color.r), ToByte(color.g), ToByte(color.b), ToByte(color.a));
    SDL_FRect r{rect.x, rect.y, rect.width, rect.height};
    SDL_RenderFillRectF(renderer_, &r);
}

// Gives the sprite's texture for this output, making it on first use. A texture from another
// generation belonged to another SDL renderer, so its pointer is replaced and not destroyed here.
// Null when the sprite has no surface or SDL cannot make the texture.
SDL_Texture* Renderer::TextureOf(const Sprite& sprite) {
    // The texture is a cache inside the sprite, so filling it counts as leaving a const sprite
    // unchanged.
    auto& s = const_cast<Sprite&>(sprite);
    if (s.texture && s.textureGeneration == generation_) return s.texture;
    if (!s.Surface()) return nullptr;
    s.texture = SDL_CreateTextureFromSurface(renderer_, s.Surface());
    s.textureGeneration = generation_;
    if (s.texture) SDL_SetTextureBlendMode(s.texture, SDL_BLENDMODE_BLEND);
    return s.texture;
}

// Picks the texture and the pixel rectangle to copy from. `part` is a fraction of the sprite
// measured from its lower-left corner. A null sprite, or one without a texture, falls through to
// the white pixel, which the initial 1x1 `src` fits.
SDL_Texture* Renderer::SourceOf(const Sprite* sprite, Rect part, SDL_Rect& src) {
    src = {0, 0, 1, 1};
    if (sprite) {
        if (SDL_Texture* tex = TextureOf(*sprite)) {
            const Rect& r = sprite->PixelRect();
            float sx = r.x + part.x * r.width;
            // The y axis turns over here. With a sprite 40 pixels high, a part at y 0.75 of height
            // 0.25 gives (1 - 0.75 - 0.25) * 40 = 0, the top rows, and a source height of 10. A
            // very thin part still reads at least one pixel.
            float sy = r.y + (1 - part.y - part.height) * r.height;
            src = {static_cast<int>(std::lround(sx)), static_cast<int>(std::lround(sy)),
                   std::max(1, static_cast<int>(std::lround(part.width * r.width))),
                   std::max(1, static_cast<int>(std::lround(part.height * r.height)))};
            return tex;
        }
    }
    // Plain rectangle: a white pixel stretched and tinted.
    if (ownedTextures_.empty()) {
        SDL_Surface* white = SDL_CreateRGBSurfaceWithFormat(0, 1, 1, 32, SDL_PIXELFORMAT_RGBA32);
        SDL_FillRect(white, nullptr, SDL_MapRGBA(white->format, 255, 255, 255, 255));
        SDL_Texture* t = SDL_CreateTextureFromSurface(renderer_, white);
        SDL_FreeSurface(white);
        if (!t) return nullptr;
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
        ownedTextures_.push_back(t);
    }
    return ownedTextures_.front();
}

// `at` is where the pivot lands on the output, and `size` is that of the whole sprite even when
// only `part` is drawn. For size 100x40, pivot (0.5, 0) and `at` (200, 300), the box starts at
// (150, 260), so the sprite stands on the point.
void Renderer::DrawSprite(const Sprite* sprite, Vec2 at, Vec2 size, Vec2 pivot, float degrees, Color color,
                          bool flipX, bool flipY, Rect part) {
    if (color.a <= 0 || part.width <= 0 || part.height <= 0) return;
    SDL_Rect src;
    SDL_Texture* tex = SourceOf(sprite, part, src);
    if (!tex) return;
    // Pivot offset inside the full box, from its top-left corner.
    float px = pivot.x * size.x, py = (1 - pivot.y) * size.y;
    SDL_FRect dst{at.x - px + part.x * size.x, at.y - py + (1 - part.y - part.height) * size.y, part.width * size.x,
                  part.height * size.y};
    // A negative size means mirrored. Width -100 with a centred pivot at x 200 gives x 250 and
    // width -100, which becomes x 150, width 100 and a toggled flip; a flip asked for as well
    // cancels out.
    if (dst.w < 0) {
        dst.x += dst.w;
        dst.w = -dst.w;
        flipX = !flipX;
    }
    if (dst.h < 0) {
        dst.y += dst.h;
        dst.h = -dst.h;
        flipY = !flipY;
    }
    SDL_SetTextureColorMod(tex, ToByte(color.r), ToByte(color.g), ToByte(color.b));
    SDL_SetTextureAlphaMod(tex, ToByte(color.a));
    int flip = (flipX ? SDL_FLIP_HORIZONTAL : 0) | (flipY ? SDL_FLIP_VERTICAL : 0);
    if (degrees == 0 && flip == 0) {
        SDL_RenderCopyF(renderer_, tex, &src, &dst);
        return;
    }
    // SDL wants the turning point relative to the destination's corner. Using the pivot, which may
    // lie outside a part's rectangle, keeps all parts of one sprite turning together. SDL turns
    // clockwise, hence the minus: positive degrees turn counter-clockwise.
    SDL_FPoint centre{at.x - dst.x, at.y - dst.y};
    SDL_RenderCopyExF(renderer_, tex, &src, &dst, -degrees, &centre, static_cast<SDL_RendererFlip>(flip));
}

// The corners come in the order lower-left, lower-right, upper-right, upper-left, already placed
// on the output.
void Renderer::DrawQuad(const Sprite* sprite, const Quad& corners, Color color, bool flipX, bool flipY, Rect part) {
    if (color.a <= 0 || part.width <= 0 || part.height <= 0) return;
    SDL_Rect src;
    SDL_Texture* tex = SourceOf(sprite, part, src);
    if (!tex) return;
    // Every corner goes to the nearest pixel corner by the same rule, so two quads that share an
    // edge share its pixels: no gap, no overlap, whatever the zoom.
    Quad c = corners;
    // floor(v + 0.5) sends halves the same way on both sides of zero (2.5 to 3, -2.5 to -2),
    // whereas lround would send -2.5 to -3 and make the snapping uneven there.
    for (Vec2& p : c) p = {std::floor(p.x + 0.5f), std::floor(p.y + 0.5f)};
    const Vec2 &ll = c[0], &lr = c[1], &ur = c[2], &ul = c[3];
    // A scaled output (a logical size in force) would turn a copy's place and size into pixels
    // apart, which can leave a pixel between neighbours; triangles are scaled corner by corner.
    float scaleX = 1, scaleY = 1;
    SDL_RenderGetScale(renderer_, &scaleX, &scaleY);
    // Exact comparison works because the corners are whole numbers by now. A quarter turn fails
    // the test, as its lower corners differ in y, and goes on to the triangles.
    if (scaleX == 1 && scaleY == 1 && ll.y == lr.y && ul.y == ur.y && ll.x == ul.x && lr.x == ur.x) {
        // Upright (or mirrored): a plain copy of whole pixels.
        if (lr.x < ll.x) flipX = !flipX;
        // With y growing downwards the upper corners normally have the smaller y, so a larger one
        // means the quad is upside down.
        if (ul.y > ll.y) flipY = !flipY;
        const int x0 = static_cast<int>(std::min(ll.x, lr.x)), x1 = static_cast<int>(std::max(ll.x, lr.x));
        const int y0 = static_cast<int>(std::min(ll.y, ul.y)), y1 = static_cast<int>(std::max(ll.y, ul.y));
        // A quad can snap to nothing: edges at 3.6 and 4.4 both land on 4. It is skipped and its
        // neighbours meet at that line.
        if (x1 <= x0 || y1 <= y0) return;
        const SDL_Rect dst{x0, y0, x1 - x0, y1 - y0};
        SDL_SetTextureColorMod(tex, ToByte(color.r), ToByte(color.g), ToByte(color.b));
        SDL_SetTextureAlphaMod(tex, ToByte(color.a));
        const int flip = (flipX ? SDL_FLIP_HORIZONTAL : 0) | (flipY ? SDL_FLIP_VERTICAL : 0);
        if (flip == 0) SDL_RenderCopy(renderer_, tex, &src, &dst);
        else SDL_RenderCopyEx(renderer_, tex, &src, &dst, 0, nullptr, static_cast<SDL_RendererFlip>(flip));
        return;
    }
    // Turned (or scaled): two triangles over the snapped corners, the source rectangle mapped onto them.
    int tw = 1, th = 1;
    SDL_QueryTexture(tex, nullptr, nullptr, &tw, &th);
    // SDL_RenderGeometry takes texture coordinates as fractions of the whole texture, so the
    // source pixels are divided by its size. Flipping just swaps the two ends of an axis.
    const float u0 = static_cast<float>(src.x) / static_cast<float>(tw);
    const float u1 = static_cast<float>(src.x + src.w) / static_cast<float>(tw);
    const float v0 = static_cast<float>(src.y + src.h) / static_cast<float>(th);  // the sprite's lower edge
    const float v1 = static_cast<float>(src.y) / static_cast<float>(th);
    const float left = flipX ? u1 : u0, right = flipX ? u0 : u1;
    const float bottom = flipY ? v1 : v0, top = flipY ? v0 : v1;
    const SDL_Color tint{ToByte(color.r), ToByte(color.g), ToByte(color.b), ToByte(color.a)};
    const SDL_Vertex v[4] = {{{ll.x, ll.y}, tint, {left, bottom}},
                             {{lr.x, lr.y}, tint, {right, bottom}},
                             {{ur.x, ur.y}, tint, {right, top}},
                             {{ul.x, ul.y}, tint, {left, top}}};
    // Colour and alpha mods stay on a texture after an earlier copy, so they are set back to full;
    // the tint travels in the vertices here.
    SDL_SetTextureColorMod(tex, 255, 255, 255);
    SDL_SetTextureAlphaMod(tex, 255);
    // One triangle a call: SDL's software renderer turns a pair that makes an upright rectangle
    // (a quarter turn) back into a copy and loses the turn.
    const SDL_Vertex first[3] = {v[0], v[1], v[2]}, second[3] = {v[0], v[2], v[3]};
    SDL_RenderGeometry(renderer_, tex, first, 3, nullptr, 0);
    SDL_RenderGeometry(renderer_, tex, second, 3, nullptr, 0);
}

// Positions are output pixels and `uv` runs 0..1 across the sprite's own rectangle, with v = 1 at
// its upper edge. Without a texture the triangles show their vertex colours alone. With no
// indices, SDL takes the vertices three at a time in order.
void Renderer::DrawTriangles(const Sprite* sprite, const std::vector<Vertex>& vertices,
                             const std::vector<int>& indices) {
    if (vertices.empty()) return;
    SDL_Texture* tex = sprite ? TextureOf(*sprite) : nullptr;
    float tw = 1, th = 1;
    Rect r(0, 0, 1, 1);
    if (tex) {
        tw = static_cast<float>(sprite->Surface()->w);
        th = static_cast<float>(sprite->Surface()->h);
        r = sprite->PixelRect();
        SDL_SetTextureColorMod(tex, 255, 255, 255);
        SDL_SetTextureAlphaMod(tex, 255);
    }
    std::vector<SDL_Vertex> out(vertices.size());
    for (size_t i = 0; i < vertices.size(); ++i) {
        const Vertex& v = vertices[i];
        out[i].position = {v.position.x, v.position.y};
        out[i].color = {ToByte(v.color.r), ToByte(v.color.g), ToByte(v.color.b), ToByte(v.color.a)};
        out[i].tex_coord = {(r.x + v.uv.x * r.width) / tw, (r.y + (1 - v.uv.y) * r.height) / th};
    }
    SDL_RenderGeometry(renderer_, tex, out.data(), static_cast<int>(out.size()), indices.empty() ? nullptr : indices.data(),
                       static_cast<int>(indices.size()));
}

// Returns the cached image of a text, rendering it when missing. The cache keeps ownership of the
// texture: the caller must not destroy it, nor hold it across frames, since EndFrame may drop it.
TextImage Renderer::TextOf(Font& font, int pixelSize, const std::string& text, int wrapWidth, float alignX) {
    if (text.empty()) return {};
    int align = alignX < 0.25f ? TTF_WRAPPED_ALIGN_LEFT : alignX > 0.75f ? TTF_WRAPPED_ALIGN_RIGHT : TTF_WRAPPED_ALIGN_CENTER;
    // Everything that changes the rendered pixels goes into the key. Colour is left out because
    // the image is white and tinted when drawn.
    std::string key = font.File();
    key += '\x1f';
    key += std::to_string(reinterpret_cast<uintptr_t>(&font));
    key += '\x1f';
    key += std::to_string(pixelSize) + ':' + std::to_string(wrapWidth) + ':' + std::to_string(align);
    key += '\x1f';
    key += text;
    auto it = textCache_.find(key);
    if (it != textCache_.end()) {
        it->second.lastUsed = frame_;
        return it->second.image;
    }
    TextImage image;
    if (TTF_Font* face = font.AtSize(pixelSize)) {
        // The alignment is a setting of the font face, which other texts may share, so it is set
        // before each rendering.
        TTF_SetFontWrappedAlign(face, align);
        // Lines are broken here (SDL_ttf breaks only at spaces, which Chinese text has few of);
        // SDL_ttf then only lays out the given lines: a wrap length of 0 breaks at "\n" alone.
        std::string laid = text;
        if (wrapWidth > 0) {
            std::vector<std::string> lines = font.BreakLines(pixelSize, text, static_cast<float>(wrapWidth));
            laid.clear();
            for (size_t i = 0; i < lines.size(); ++i) laid += (i ? "\n" : "") + lines[i];
        }
        SDL_Surface* s = TTF_RenderUTF8_Blended_Wrapped(face, laid.c_str(), SDL_Color{255, 255, 255, 255}, 0);
        if (s) {
            image.texture = SDL_CreateTextureFromSurface(renderer_, s);
            image.width = s->w;
            image.height = s->h;
            SDL_FreeSurface(s);
            if (image.texture) SDL_SetTextureBlendMode(image.texture, SDL_BLENDMODE_BLEND);
        }
    }
    // An image without a texture is stored too, so a text that could not be rendered is not tried
    // again on every draw.
    textCache_[key] = {image, frame_};
    return image;
}

void Renderer::DrawText(Font& font, int pixelSize, const std::string& text, const Rect& box, TextAlignment alignment,
                        Color color, float degrees, bool wrap) {
    if (text.empty() || color.a <= 0) return;
    float ax = AlignmentX(alignment), ay = AlignmentY(alignment);
    // At least 1, because 0 tells TextOf not to wrap.
    int wrapWidth = wrap ? std::max(1, static_cast<int>(std::floor(box.width))) : 0;
    TextImage image = TextOf(font, pixelSize, text, wrapWidth, ax);
    if (!image.texture) {
        if (!font.AtSize(pixelSize)) FillRect(box, {1, 0, 1, color.a});  // no usable font: a visible box
        return;
    }
    // The image keeps its own size and the alignment shares out the spare room: a text 80 wide in
    // a box of 200 starts 60 in when centred and 120 in when right-aligned. A text larger than the
    // box sticks out of it.
    float w = static_cast<float>(image.width), h = static_cast<float>(image.height);
    // ay: 1 top, 0 bottom (box is top-left based, y down).
    SDL_FRect dst{box.x + (box.width - w) * ax, box.y + (box.height - h) * (1 - ay), w, h};
    SDL_SetTextureColorMod(image.texture, ToByte(color.r), ToByte(color.g), ToByte(color.b));
    SDL_SetTextureAlphaMod(image.texture, ToByte(color.a));
    if (degrees == 0) {
        SDL_RenderCopyF(renderer_, image.texture, nullptr, &dst);
    } else {
        // The turn is about the centre of the box, not of the image, so left- or right-aligned
        // text keeps its place in a turned box.
        SDL_FPoint centre{box.x + box.width * 0.5f - dst.x, box.y + box.height * 0.5f - dst.y};
        SDL_RenderCopyExF(renderer_, image.texture, nullptr, &dst, -degrees, &centre, SDL_FLIP_NONE);
    }
}

// Limits later drawing to `box` until the next call; null lifts the limit.
void Renderer::SetClip(const Rect* box) {
    if (!box) {
        SDL_RenderSetClipRect(renderer_, nullptr);
        return;
    }
    // Edges are rounded, not the size, so that neighbouring boxes meet: x 10.4 with width 10.4
    // covers 10 to 21, whereas rounding the width alone would end at 20.
    int x0 = static_cast<int>(std::lround(box->x)), y0 = static_cast<int>(std::lround(box->y));
    int x1 = static_cast<int>(std::lround(box->x + box->width)), y1 = static_cast<int>(std::lround(box->y + box->height));
    SDL_Rect r{x0, y0, std::max(1, x1 - x0), std::max(1, y1 - y0)};
    SDL_RenderSetClipRect(renderer_, &r);
}

// Every TextImage handed out by TextOf is invalid after this.
void Renderer::ClearTextCache() {
    for (auto& [key, e] : textCache_)
        if (e.image.texture) SDL_DestroyTexture(e.image.texture);
    textCache_.clear();
}

void Renderer::EndFrame() {
    ++frame_;
    // The cache is swept only every 30th frame, so an unused image lasts 121 to 150 frames: one
    // last drawn in frame 100 survives the sweep at 210 and goes at 240.
    if (frame_ % 30 != 0) return;
    for (auto it = textCache_.begin(); it != textCache_.end();) {
        if (frame_ - it->second.lastUsed > kTextKeepFrames) {
            if (it->second.image.texture) SDL_DestroyTexture(it->second.image.texture);
            it = textCache_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace engine
