// 1,000 rotated, tinted sprites on a 720 x 1280 offscreen picture: our renderer (camera, sorting,
// sprite renderers) against the same 1,000 draws issued straight to SDL, in the same run on the
// same output. Target: ours at most 1.2 x raw SDL.
#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <random>
#include <vector>

#include "bench/BenchReport.h"
#include "engine/runtime/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/data/Assets.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"

namespace {

// An odd kRuns gives Median a true middle value, while the kFrames frames of one run are averaged
// first to even out single slow frames.
constexpr int kSprites = 1000;
constexpr int kFrames = 60;
constexpr int kRuns = 7;

// One sprite as the renderer issues it: corners snapped to whole pixels, then a plain copy when
// they make an upright rectangle, else two triangles.
struct RawDraw {
    // Chooses which fields the raw loop uses: when true, dst, flip and tint; when false, the four
    // vertices, which carry the tint themselves.
    bool upright;
    SDL_Rect dst;
    int flip;
    // Corners in the order lower left, lower right, upper right, upper left, which the split into
    // two triangles relies on.
    SDL_Vertex v[4];
    SDL_Color tint;
};

// Sorts its own copy, so the caller's list keeps its order. The list must not be empty; with 7
// values it returns index 3, the fourth smallest.
double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

}  // namespace

int main() {
    engine::Log::SetEcho(false);
    engine::Engine engine({.headless = true, .screenWidth = 720, .screenHeight = 1280});
    auto& render = *engine.GetSystem<engine::RenderSystem>();

    SDL_Surface* disc = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_RGBA32);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            int dx = x - 32, dy = y - 32;
            // A hard-edged circle: the centre pixel (32, 32) is opaque, while (2, 32) gives 30 *
            // 30 = 900, which is not below 900, and is transparent.
            Uint8 a = dx * dx + dy * dy < 30 * 30 ? 255 : 0;
            // The pitch is in bytes and the index counts 32-bit pixels, hence the division by 4;
            // using the width instead would break on padded rows.
            static_cast<Uint32*>(disc->pixels)[y * (disc->pitch / 4) + x] = SDL_MapRGBA(disc->format, 255, 255, 255, a);
        }
    auto owned = engine::Sprite::FromSurface(disc, "disc");
    // Taken before the move below, which leaves `owned` empty.
    engine::Ref<engine::Sprite> sprite(owned.get());
    engine::Assets::Add(std::move(owned));

    engine::SceneObject& camObject = engine::SceneObject::Create("Main Camera");
    camObject.tag = "MainCamera";
    auto& cam = camObject.AddComponent<engine::Camera>();
    cam.orthographicSize = 6.4f;  // 100 output pixels per unit

    // The fixed seed makes every run of one build place, turn and tint the sprites alike.
    std::mt19937 rng(7);
    // Positions span 7.2 x 12.8 units, which at 100 pixels per unit is the 720 x 1280 picture, so
    // sprites near the border are partly cut off.
    std::uniform_real_distribution<float> ux(-3.6f, 3.6f), uy(-6.4f, 6.4f), angle(0, 360), channel(0.3f, 1);
    std::vector<RawDraw> raw;
    std::vector<engine::SpriteRenderer*> all;
    for (int i = 0; i < kSprites; ++i) {
        engine::SceneObject& o = engine::SceneObject::Create("Sprite");
        o.transform().SetPosition({ux(rng), uy(rng), 0});
        o.transform().SetRotation(angle(rng));
        auto& r = o.AddComponent<engine::SpriteRenderer>();
        r.sprite = sprite;
        r.color = {channel(rng), channel(rng), channel(rng), 0.8f};
        // Four layers of 250 sprites, interleaved by creation, so the creation order is not
        // already the drawing order.
        r.sortingOrder = i % 4;
        all.push_back(&r);
    }
    // The same draws, in the same order, worked out once for the raw loop.
    engine.Frame(1.0f / 60);
    {
        // Stable, so sprites of one layer stay in creation order: 0, 4, 8 and so on, then 1, 5, 9.
        // The tints are translucent, so a different order would change the picture where sprites
        // overlap.
        std::stable_sort(all.begin(), all.end(), [](auto* a, auto* b) { return a->sortingOrder < b->sortingOrder; });
        for (auto* r : all) {
            // Rounds a 0..1 channel to the nearest byte: 0.8 gives 204.5, which is cut to 204.
            auto b = [](float v) { return static_cast<Uint8>(v * 255 + 0.5f); };
            const SDL_Color tint{b(r->color.r), b(r->color.g), b(r->color.b), b(r->color.a)};
            const engine::Vec2 size = r->WorldSize(), at = r->transform().Position().XY();
            const float x0 = (0 - 0.5f) * size.x, x1 = (0 + 1 - 0.5f) * size.x;
            const float y0 = (0 - 0.5f) * size.y, y1 = (0 + 1 - 0.5f) * size.y;
            const float degrees = r->transform().Rotation(), rad = degrees * engine::kDegToRad;
            const float cs = degrees == 0 ? 1 : std::cos(rad), sn = degrees == 0 ? 0 : std::sin(rad);
            auto corner = [&](float x, float y) {
                // Turns the corner about the sprite's centre, moves it to the sprite's position
                // and only then maps it to output pixels.
                engine::Vec2 p = cam.WorldToOutput({at.x + x * cs - y * sn, at.y + x * sn + y * cs});
                // Rounds halves upwards, also below zero: 100.5 becomes 101 and -0.5 becomes 0.
                return SDL_FPoint{std::floor(p.x + 0.5f), std::floor(p.y + 0.5f)};
            };
            const SDL_FPoint ll = corner(x0, y0), lr = corner(x1, y0), ur = corner(x1, y1), ul = corner(x0, y1);
            RawDraw d{};
            d.tint = tint;
            // Exact comparison works because the corners are whole numbers by now. A quad 64
            // pixels wide turned by 0.3 degrees has ends about a third of a pixel apart, so they
            // can land on the same row. Near a quarter turn the bottom edge is vertical and the
            // test fails.
            d.upright = ll.y == lr.y && ul.y == ur.y && ll.x == ul.x && lr.x == ur.x;
            // An upright quad of a turned sprite is mirrored (a half turn) or not.
            const float left = std::min(ll.x, lr.x), top = std::min(ll.y, ul.y);
            // Taking the smaller and larger edge keeps the size positive for a half turn: ll.x =
            // 164 and lr.x = 100 give left 100 and width 64.
            d.dst = {static_cast<int>(left), static_cast<int>(top), static_cast<int>(std::max(ll.x, lr.x) - left),
                     static_cast<int>(std::max(ll.y, ul.y) - top)};
            // Output y grows downwards, so an upper corner with the larger y means upside down. A
            // half turn sets both flags.
            d.flip = (lr.x < ll.x ? SDL_FLIP_HORIZONTAL : 0) | (ul.y > ll.y ? SDL_FLIP_VERTICAL : 0);
            // Texture v runs from 0 at the top row to 1 at the bottom, so the lower corners take
            // 1.
            d.v[0] = {ll, tint, {0, 1}};
            d.v[1] = {lr, tint, {1, 1}};
            d.v[2] = {ur, tint, {1, 0}};
            d.v[3] = {ul, tint, {0, 0}};
            raw.push_back(d);
        }
    }
    // Renderer and texture are looked up once, outside the timed loops.
    SDL_Renderer* sdl = render.Output().Native();
    SDL_Texture* tex = render.Output().TextureOf(*sprite);

    auto drawRaw = [&] {
        // Has to match the background our renderer leaves, or the checksums differ even with
        // identical sprites.
        SDL_SetRenderDrawColor(sdl, 48, 77, 120, 255);
        SDL_RenderClear(sdl);
        for (const auto& d : raw) {
            if (d.upright) {
                // Colour and alpha modulation stay on the texture between draws, so each branch
                // sets both anew.
                SDL_SetTextureColorMod(tex, d.tint.r, d.tint.g, d.tint.b);
                SDL_SetTextureAlphaMod(tex, d.tint.a);
                if (d.flip == 0) SDL_RenderCopy(sdl, tex, nullptr, &d.dst);
                else SDL_RenderCopyEx(sdl, tex, nullptr, &d.dst, 0, nullptr, static_cast<SDL_RendererFlip>(d.flip));
                continue;
            }
            // The vertices hold the tint here, so the modulation left by an earlier upright sprite
            // is put back to neutral.
            SDL_SetTextureColorMod(tex, 255, 255, 255);
            SDL_SetTextureAlphaMod(tex, 255);
            // Both triangles share the diagonal from lower left to upper right.
            const SDL_Vertex first[3] = {d.v[0], d.v[1], d.v[2]}, second[3] = {d.v[0], d.v[2], d.v[3]};
            SDL_RenderGeometry(sdl, tex, first, 3, nullptr, 0);
            SDL_RenderGeometry(sdl, tex, second, 3, nullptr, 0);
        }
        // SDL may queue draws; flushing here charges their execution to this loop, as the flush
        // after Render() does for ours.
        SDL_RenderFlush(sdl);
    };
    // Both ways must draw the same picture, or the comparison means nothing.
    auto checksum = [&] {
        SDL_Surface* s = render.CaptureSurface();
        // Multiplying before each addition makes the sum depend on the position of a byte as well
        // as its value; unsigned overflow simply wraps.
        unsigned long long sum = 0;
        // Covers four bytes per pixel and leaves out any padding at the end of a row.
        for (int y = 0; y < s->h; ++y)
            for (int x = 0; x < s->w * 4; ++x)
                sum = sum * 1099511628211ull + static_cast<const Uint8*>(s->pixels)[y * s->pitch + x];
        SDL_FreeSurface(s);
        return sum;
    };
    render.Render();
    SDL_RenderFlush(sdl);
    // Must be taken before drawRaw() draws over the same output.
    unsigned long long oursSum = checksum();
    drawRaw();
    bool same = checksum() == oursSum;

    using Clock = std::chrono::steady_clock;
    std::vector<double> ours, direct;
    // The two loops alternate within each run, so a slow drift of the machine's speed affects both
    // sides.
    for (int run = 0; run < kRuns; ++run) {
        auto t0 = Clock::now();
        for (int f = 0; f < kFrames; ++f) {
            render.Render();
            SDL_RenderFlush(sdl);
        }
        auto t1 = Clock::now();
        for (int f = 0; f < kFrames; ++f) drawRaw();
        auto t2 = Clock::now();
        ours.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count() / kFrames);
        direct.push_back(std::chrono::duration<double, std::milli>(t2 - t1).count() / kFrames);
    }
    double a = Median(ours), b = Median(direct);
    std::printf("render_sprites: %d rotated tinted sprites, 720 x 1280 offscreen, median of %d runs x %d frames\n",
                kSprites, kRuns, kFrames);
    std::printf("  our renderer : %8.3f ms per frame\n", a);
    std::printf("  raw SDL      : %8.3f ms per frame\n", b);
    std::printf("  same picture : %s\n", same ? "yes" : "NO (the two loops draw differently)");
    std::printf("  ratio        : %8.3f x (target <= 1.20 x) %s\n", a / b, a / b <= 1.2 ? "OK" : "OVER TARGET");
    // The reported result passes only if the pictures match as well; a good ratio between
    // different pictures does not count.
    bench::Report("Renderer, ours / raw SDL (1,000 sprites)", a / b, "x", "<= 1.2 x", same && a / b <= 1.2);
    return 0;
}
