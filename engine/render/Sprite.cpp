/*
 * Builds sprites from PNG files, plain colours and raw surfaces, and hooks them into the asset
 * system. The loader registered at start-up passes a found file to LoadFile and falls back to
 * Placeholder when there is no file or the load fails, so it hands back a sprite either way.
 * LoadFile, Solid and Placeholder wrap their pixels through FromSurface, which takes over the
 * surface that the destructor later frees. The side limit is static state read at each load, so
 * SetTextureLimit affects later loads only.
 */
#include "engine/render/Sprite.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <fstream>

#include <fmt/format.h>

#include "engine/core/Excerpt.h"
#include "engine/core/Log.h"
#include "engine/data/Assets.h"
#include "engine/data/FieldCodec.h"
#include "engine/render/ImageHeader.h"
#include "engine/render/RenderSystem.h"

namespace engine {

namespace {

// Clamps first, since a rounded value above 255 would wrap in the cast: 0.5 gives 127.5, rounded
// to 128, and 2.0 gives 255. NaN also ends as 255, because fmin returns its other argument.
Uint8 ToByte(float v) { return static_cast<Uint8>(std::lround(std::fmax(0.0f, std::fmin(1.0f, v)) * 255.0f)); }

// Initialised for its side effect, the registration; the bool only gives the lambda something to
// initialise.
[[maybe_unused]] const bool registered = [] {
    Assets::RegisterLoader<Sprite>([](const std::string& file, const std::string& path) -> std::unique_ptr<Asset> {
        if (file.empty()) {
            Log::Error("Sprite '{0}' not found; drawing a magenta stand-in", Excerpt(path, 200));
            return Sprite::Placeholder(path);
        }
        std::string error;
        auto s = Sprite::LoadFile(file, path, error);
        if (!s) {
            Log::Error("Sprite '{0}' ({1}) cannot be read: {2}; drawing a magenta stand-in", Excerpt(path, 200),
                       Excerpt(file, 200), Excerpt(error, 200));
            return Sprite::Placeholder(path);
        }
        return s;
    });
    return true;
}();

}  // namespace

Sprite::~Sprite() {
    // SDL destroys a renderer's textures together with the renderer, so a texture from an earlier
    // generation is a stale pointer and must not be destroyed again.
    if (texture && RenderSystem::LiveGeneration() == textureGeneration) SDL_DestroyTexture(texture);
    if (surface_) SDL_FreeSurface(surface_);
}

std::unique_ptr<Sprite> Sprite::FromSurface(SDL_Surface* surface, const std::string& name) {
    if (!surface) return nullptr;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
    // Freed before the conversion is checked, so the source is gone on failure too and the caller
    // must not use or free it after the call.
    SDL_FreeSurface(surface);
    if (!rgba) return nullptr;
    SDL_SetSurfaceBlendMode(rgba, SDL_BLENDMODE_BLEND);
    auto s = std::make_unique<Sprite>();
    s->name = name;
    s->path = name;
    s->surface_ = rgba;
    s->rect_ = Rect(0, 0, static_cast<float>(rgba->w), static_cast<float>(rgba->h));
    return s;
}

std::unique_ptr<Sprite> Sprite::Solid(int w, int h, Color color, const std::string& name) {
    // Sides below 1 become 1: a request for 0 x 5 gives a 1 x 5 sprite.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, std::max(1, w), std::max(1, h), 32, SDL_PIXELFORMAT_RGBA32);
    if (!surface) return nullptr;
    SDL_FillRect(surface, nullptr,
                 SDL_MapRGBA(surface->format, ToByte(color.r), ToByte(color.g), ToByte(color.b), ToByte(color.a)));
    return FromSurface(surface, name);
}

// 100 pixels at the default 100 pixels per unit make one world unit. Never returns null: when no
// surface can be made, the result is a sprite without pixels.
std::unique_ptr<Sprite> Sprite::Placeholder(const std::string& name) {
    // Magenta with a dark cross so it cannot be mistaken for game art.
    const int n = 100;
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, n, n, 32, SDL_PIXELFORMAT_RGBA32);
    if (!surface) return std::make_unique<Sprite>();
    SDL_FillRect(surface, nullptr, SDL_MapRGBA(surface->format, 255, 0, 255, 255));
    Uint32 dark = SDL_MapRGBA(surface->format, 40, 0, 40, 255);
    for (int i = 0; i < n; ++i) {
        // Each row gets one pixel of either diagonal: row 10 darkens columns 10 and 89.
        SDL_Rect a{i, i, 1, 1}, b{n - 1 - i, i, 1, 1};
        SDL_FillRect(surface, &a, dark);
        SDL_FillRect(surface, &b, dark);
    }
    auto s = FromSurface(surface, name);
    if (!s) s = std::make_unique<Sprite>();
    s->path = name;
    s->placeholder = true;
    return s;
}

int Sprite::MaxSide() {
    // A limit of 4096 gives 4096, while 16384 or an unknown limit (0) gives 8192.
    return textureLimit_ > 0 ? std::min(kMaxSide, textureLimit_) : kMaxSide;
}

void Sprite::SetTextureLimit(int pixels) { textureLimit_ = std::max(0, pixels); }

std::unique_ptr<Sprite> Sprite::LoadFile(const std::string& file, const std::string& path, std::string& error) {
    // Only PNG is decoded, and a picture too big to draw is refused from its header, before a byte
    // of it is decoded: other decoders would allocate whatever size their header claims.
    const ImageHeader header = ImageHeader::Read(file);
    if (header.format != "PNG") {
        error = header.format.empty() ? "it is not a PNG picture" : "it is a " + header.format + " picture";
        if (header.HasSize()) error += fmt::format(" claiming {0} x {1} pixels", header.width, header.height);
        error += ", and only PNG pictures are read";
        return nullptr;
    }
    const int limit = MaxSide();
    // One side is enough to refuse the picture: at a limit of 4096, 4096 x 10 passes and 4097 x 10
    // does not.
    if (header.width > limit || header.height > limit) {
        error = fmt::format("the picture is {0} x {1} pixels, above the {2} x {2} limit", header.width, header.height,
                            limit);
        return nullptr;
    }
    SDL_RWops* stream = SDL_RWFromFile(file.c_str(), "rb");
    SDL_Surface* surface = stream ? IMG_LoadPNG_RW(stream) : nullptr;
    // IMG_LoadPNG_RW leaves the stream open, so it is closed here whether or not decoding worked.
    if (stream) SDL_RWclose(stream);
    if (!surface) {
        error = IMG_GetError();
        return nullptr;
    }
    auto s = FromSurface(surface, path);
    if (!s) {
        error = SDL_GetError();
        return nullptr;
    }
    s->path = path;
    std::string sidecar = file + ".json";
    std::ifstream in(sidecar);
    // Having no sidecar is normal: the sprite keeps its defaults and nothing is logged.
    if (!in) return s;
    try {
        Json j = Json::parse(in);
        LoadContext ctx;
        ctx.file = sidecar;
        if (!j.is_object()) ctx.Fail("expected an object");
        for (auto& [key, value] : j.items()) {
            ctx.field = Excerpt(key);
            if (key == "pixelsPerUnit") {
                FieldCodec<float>::Load(s->pixelsPerUnit, value, ctx);
                // The negated test also rejects NaN; Size() divides by this value.
                if (!(s->pixelsPerUnit > 0)) ctx.Fail("must be above 0");
            } else if (key == "pivot") {
                FieldCodec<Vec2>::Load(s->pivot, value, ctx);
            } else if (key == "rect") {
                if (!value.is_array() || value.size() != 4) ctx.Fail("expected [x, y, w, h]");
                Rect r(JsonFloat(value[0], ctx), JsonFloat(value[1], ctx), JsonFloat(value[2], ctx),
                       JsonFloat(value[3], ctx));
                // Touching the far edge is allowed: in a 64 x 64 picture [32, 0, 32, 64] passes
                // (32 + 32 = 64), and [40, 0, 32, 64] fails (72).
                if (r.x < 0 || r.y < 0 || r.width <= 0 || r.height <= 0 || r.x + r.width > s->surface_->w ||
                    r.y + r.height > s->surface_->h)
                    ctx.Fail("rectangle outside the picture");
                s->rect_ = r;
            } else if (key == "size") {
                // Written by the asset generator: the picture's own size, a check that the two belong together.
                if (!value.is_array() || value.size() != 2) ctx.Fail("expected [width, height]");
                const float w = JsonFloat(value[0], ctx), h = JsonFloat(value[1], ctx);
                // Exact float comparison works here, as sides of at most 8192 are held exactly.
                if (w != static_cast<float>(s->surface_->w) || h != static_cast<float>(s->surface_->h))
                    ctx.Fail(fmt::format("the picture is {0} x {1} pixels", s->surface_->w, s->surface_->h));
            } else if (key == "border") {
                if (!value.is_array() || value.size() != 4) ctx.Fail("expected [left, bottom, right, top]");
                // The four values are checked but stored nowhere.
                for (auto& v : value)
                    if (JsonFloat(v, ctx) < 0) ctx.Fail("must not be negative");
                // Slicing is not drawn yet: interface frames are stretched whole.
            } else if (key != "comment") {
                ctx.Fail("unknown field");
            }
        }
    } catch (const std::exception& e) {
        Log::Error("Sprite settings {0}: {1}; using defaults", Excerpt(sidecar, 200), Excerpt(e.what(), 200));
        // Keys handled before the bad one may already have changed the sprite, so all three
        // settings are put back; the picture itself is kept and returned.
        s->pixelsPerUnit = 100;
        s->pivot = {0.5f, 0.5f};
        s->rect_ = Rect(0, 0, static_cast<float>(s->surface_->w), static_cast<float>(s->surface_->h));
    }
    return s;
}

}  // namespace engine
