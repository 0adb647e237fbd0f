#pragma once
#include <array>
#include <cstdint>
#include <list>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Vector.h"
#include "engine/render/Rect.h"
#include "engine/render/TextAlignment.h"

struct SDL_Rect;
struct SDL_Renderer;
struct SDL_Texture;

namespace engine {

class Font;
class Material;
class Sprite;

/// A rendered line block of text, ready to draw.
struct TextImage {
    SDL_Texture* texture = nullptr;
    int width = 0;
    int height = 0;
};

/// Drawing on the current output (window or offscreen surface). Coordinates are output pixels
/// with the origin at the top-left and y growing downwards; angles are degrees counter-clockwise.
class Renderer {
public:
    Renderer(SDL_Renderer* renderer, unsigned generation);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    SDL_Renderer* Native() const { return renderer_; }
    /// Output size in pixels (the logical size when one is set).
    int Width() const { return width_; }
    int Height() const { return height_; }
    void SetOutputSize(int w, int h) { width_ = w; height_ = h; }

    void Clear(Color color);
    /// Plain rectangle (top-left `rect` in output pixels).
    void FillRect(const Rect& rect, Color color);
    /// Sprite (or a plain rectangle when `sprite` is null) in a box of `size` pixels whose point
    /// `pivot` (fraction from the lower-left) sits at `at`, turned by `degrees` about that point.
    /// `part` is the fraction of the sprite drawn (0..1 from its lower-left), for fills and wipes.
    void DrawSprite(const Sprite* sprite, Vec2 at, Vec2 size, Vec2 pivot, float degrees, Color color,
                    bool flipX = false, bool flipY = false, Rect part = Rect(0, 0, 1, 1));
    /// Corners of a drawn quad in output pixels: the sprite's lower-left, lower-right, upper-right
    /// and upper-left.
    using Quad = std::array<Vec2, 4>;
    /// Sprite part `part` (or a plain rectangle when `sprite` is null) over the quad `corners`.
    /// Corners are snapped to whole pixels, so quads built from the same edge points meet with no
    /// gap (tiles at any zoom); an upright quad is copied, a turned one (and any quad on a scaled
    /// output) drawn as two triangles.
    void DrawQuad(const Sprite* sprite, const Quad& corners, Color color, bool flipX = false, bool flipY = false,
                  Rect part = Rect(0, 0, 1, 1));
    /// Textured (or plain, texture null) triangles; positions in output pixels, uv 0..1.
    struct Vertex {
        Vec2 position;
        Color color;
        Vec2 uv;
    };
    void DrawTriangles(const Sprite* sprite, const std::vector<Vertex>& vertices, const std::vector<int>& indices);
    /// The texture of a sprite on this output (uploaded on first use).
    SDL_Texture* TextureOf(const Sprite& sprite);

    /// Text as white glyphs (tinted when drawn); wrapped at `wrapWidth` pixels when > 0, lines
    /// aligned by `alignX` (0 left, 0.5 centre, 1 right). Cached by font, size, wrap and text.
    TextImage TextOf(Font& font, int pixelSize, const std::string& text, int wrapWidth = 0, float alignX = 0);
    /// Draws text at `pixelSize` into `box` (output pixels, top-left origin) turned by `degrees`
    /// about the box centre. Without a usable font: a magenta box.
    void DrawText(Font& font, int pixelSize, const std::string& text, const Rect& box, TextAlignment alignment,
                  Color color, float degrees = 0, bool wrap = true);
    /// Limits drawing to `box` (output pixels, top-left origin, whole pixels) until SetClip(nullptr).
    void SetClip(const Rect* box);
    /// Drops every cached text image (and the ones not used for a while at each frame end).
    void ClearTextCache();
    void EndFrame();

    unsigned Generation() const { return generation_; }

private:
    /// The texture of `sprite` (the plain white one without a usable sprite) and the source
    /// rectangle of its part `part`; null when no texture can be made.
    SDL_Texture* SourceOf(const Sprite* sprite, Rect part, SDL_Rect& src);

    struct TextEntry {
        TextImage image;
        long lastUsed = 0;
    };
    SDL_Renderer* renderer_;
    unsigned generation_;
    int width_ = 0, height_ = 0;
    long frame_ = 0;
    std::unordered_map<std::string, TextEntry> textCache_;
    std::vector<SDL_Texture*> ownedTextures_;
};

}  // namespace engine
