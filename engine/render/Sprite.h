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
/// Settings come from a sidecar file next to the picture ("ball.png" -> "ball.png.json"):
///   {"pixelsPerUnit": 100, "pivot": [0.5, 0.5], "rect": [x, y, w, h]}
/// Every key is optional ("rect" cuts a part of the picture, in pixels from the top-left).
/// A missing picture gives a magenta stand-in of one world unit and one error naming it.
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
    /// Loads a PNG file (and its sidecar); null with `error` set when it cannot be read.
    static std::unique_ptr<Sprite> LoadFile(const std::string& file, const std::string& path, std::string& error);

    // Renderer internals: the uploaded texture and the renderer generation it belongs to.
    SDL_Texture* texture = nullptr;
    unsigned textureGeneration = 0;

private:
    SDL_Surface* surface_ = nullptr;
    Rect rect_;
};

}  // namespace engine
