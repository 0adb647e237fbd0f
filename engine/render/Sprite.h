#pragma once
#include <memory>
#include <string>

#include "engine/core/Vector.h"
#include "engine/data/Asset.h"
#include "engine/render/Rect.h"

struct SDL_Surface;
struct SDL_Texture;

namespace engine {

/// A picture from a PNG: its pixels, how many pixels make one world unit, and its pivot.
///
/// Settings come from a sidecar file next to the picture ("ball.png" -> "ball.png.json"; the asset
/// generator writes its sprites' settings there):
///   {"pixelsPerUnit": 100, "pivot": [0.5, 0.5], "rect": [x, y, w, h], "size": [w, h], "border": [l, b, r, t]}
/// Every key is optional ("rect" cuts a part of the picture, in pixels from the top-left; "size"
/// must be the picture's size; "border" is read for sliced frames but not drawn sliced).
/// A missing picture, one in another format than PNG, or one above MaxSide() pixels either way
/// gives a magenta stand-in of one world unit and one error naming it.
class Sprite : public Asset {
public:
    Sprite() = default;
    ~Sprite() override;

    float pixelsPerUnit = 100;
    /// Pivot as a fraction of the size, from the lower-left corner ((0.5, 0.5) is the centre).
    Vec2 pivot{0.5f, 0.5f};

    /// Size in pixels of the used part of the picture.
    int PixelWidth() const { return static_cast<int>(rect_.width); }
    int PixelHeight() const { return static_cast<int>(rect_.height); }
    /// Size in world units at scale 1.
    Vec2 Size() const { return {rect_.width / pixelsPerUnit, rect_.height / pixelsPerUnit}; }
    /// The used part of the picture, in pixels from its top-left corner.
    const Rect& PixelRect() const { return rect_; }
    SDL_Surface* Surface() const { return surface_; }

    /// Takes ownership of `surface` (any format; converted to RGBA).
    static std::unique_ptr<Sprite> FromSurface(SDL_Surface* surface, const std::string& name);
    /// A plain-colour sprite of `w` x `h` pixels.
    static std::unique_ptr<Sprite> Solid(int w, int h, Color color, const std::string& name);
    /// The magenta stand-in for a missing picture.
    static std::unique_ptr<Sprite> Placeholder(const std::string& name);
    /// Loads a PNG file (and its sidecar); null with `error` set when it cannot be read, is not a
    /// PNG or is larger than MaxSide() either way (both told from the header, before decoding).
    static std::unique_ptr<Sprite> LoadFile(const std::string& file, const std::string& path, std::string& error);

    /// Largest picture side loaded, in pixels: 8192, or the renderer's texture limit when smaller.
    static int MaxSide();
    /// The renderer's largest texture side (0: not known); the render system sets it.
    static void SetTextureLimit(int pixels);
    static constexpr int kMaxSide = 8192;

    // Renderer internals: the uploaded texture and the renderer generation it belongs to.
    SDL_Texture* texture = nullptr;
    unsigned textureGeneration = 0;

private:
    static inline int textureLimit_ = 0;
    SDL_Surface* surface_ = nullptr;
    Rect rect_;
};

}  // namespace engine
