#include "engine/render/RenderSystem.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <thread>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Guard.h"
#include "engine/core/Log.h"
#include "engine/core/RunOptions.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/VirtualCamera.h"
#include "engine/render/WorldRenderer.h"

namespace engine {

QUORVEL_SYSTEM(RenderSystem, 50);

namespace {

constexpr const char* kTitle = "Quorvel";

// The window size for a picture of w x h: as large as fits in 90% of the display.
void FitWindow(int w, int h, int displayW, int displayH, int& outW, int& outH) {
    // The tighter of the two directions decides, so the aspect ratio is kept. A 1920x1080 picture
    // on a 1920x1080 display gives 0.9, a window of about 1728x972.
    float s = std::min(0.9f * static_cast<float>(displayW) / static_cast<float>(w),
                       0.9f * static_cast<float>(displayH) / static_cast<float>(h));
    // A picture smaller than the display is not enlarged: 640x480 on that display stays 640x480.
    s = std::min(s, 1.0f);
    outW = std::max(1, static_cast<int>(static_cast<float>(w) * s));
    outH = std::max(1, static_cast<int>(static_cast<float>(h) * s));
}

}  // namespace

// Probes by starting SDL video and stopping it again. A variable that is set but empty counts as
// missing, and with none of the three named SDL is not tried at all. The reason goes to `why` when
// the caller passes one.
bool RenderSystem::DisplayAvailable(std::string* why) {
    const char* x = std::getenv("DISPLAY");
    const char* wl = std::getenv("WAYLAND_DISPLAY");
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    bool named = (x && *x) || (wl && *wl) || (driver && *driver);
    if (!named) {
        if (why) *why = "no display (neither DISPLAY nor WAYLAND_DISPLAY is set)";
        return false;
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        if (why) *why = std::string("the display cannot be opened: ") + SDL_GetError();
        return false;
    }
    // SDL counts subsystem starts, so this balances the start above and leaves video running if
    // someone else had started it.
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return true;
}

// The generation has to be set before CreateOutput, which hands it to the Renderer and publishes
// it as the live one.
RenderSystem::RenderSystem(Engine& engine) : engine_(engine) {
    generation_ = ++generationCounter_;
    CreateOutput();
}

RenderSystem::~RenderSystem() {
    auto& run = RunOptions::Get();
    // A nonzero lastFrameTicks_ means at least one frame was completed, so a run that ended before
    // its first frame logs nothing here.
    if (!run.screenshotPath.empty() && !screenshotDone_ && lastFrameTicks_ != 0)
        Log::Error("Screenshot {0} was not written: the run ended at {1:.2f} s, before {2} s", run.screenshotPath,
                   Time::unscaledTime(), run.screenshotAt);
    // Order matters: the Renderer destroys its textures while the SDL renderer still exists, and
    // the SDL renderer goes before the surface or window it draws on.
    renderer_.reset();
    if (sdl_) SDL_DestroyRenderer(sdl_);
    liveGeneration_ = 0;
    if (surface_) SDL_FreeSurface(surface_);
    if (window_) {
        SDL_DestroyWindow(window_);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
}

void RenderSystem::CreateOutput() {
    if (!engine_.Options().headless) {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            Log::Error("No window: {0}; drawing offscreen", std::string(SDL_GetError()));
        } else {
            SDL_DisplayMode mode;
            int dw = 1280, dh = 720;
            if (SDL_GetDesktopDisplayMode(0, &mode) == 0) {
                dw = mode.w;
                dh = mode.h;
            }
            Screen::SetDisplaySize(dw, dh);
            // The player's choice of window or full screen is made here, once: resolution
            // requests never resize, move or switch the window afterwards.
            bool full = !RunOptions::Get().windowed;
            int ww = dw, wh = dh, wx = 0, wy = 0;
            if (!full) {
                FitWindow(engine_.Options().screenWidth, engine_.Options().screenHeight, dw, dh, ww, wh);
                wx = wy = SDL_WINDOWPOS_CENTERED;
            }
            // Full screen starts at the display's own size and place, so that it fills the
            // screen even where no window manager carries out the full-screen state.
            Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | (full ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
            window_ = SDL_CreateWindow(kTitle, wx, wy, ww, wh, flags);
            if (window_) {
                const Uint32 accelerated = SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE;
                sdl_ = SDL_CreateRenderer(window_, -1, accelerated | SDL_RENDERER_PRESENTVSYNC);
                if (!sdl_) sdl_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_PRESENTVSYNC);
            }
            if (!sdl_) {
                Log::Error("No window: {0}; drawing offscreen", std::string(SDL_GetError()));
                if (window_) SDL_DestroyWindow(window_);
                window_ = nullptr;
                SDL_QuitSubSystem(SDL_INIT_VIDEO);
            } else {
                // Presents wait for the display's refresh; where the driver cannot, SDL waits
                // for it by the clock instead.
                if (SDL_RenderSetVSync(sdl_, 1) != 0)
                    Log::Warning("Presenting cannot wait for the display's refresh: {0}", std::string(SDL_GetError()));
                ReadRefreshRate();
                ClearWindow();
            }
        }
    }
    if (!sdl_) {
        int w = std::max(1, Screen::width()), h = std::max(1, Screen::height());
        surface_ = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
        if (!surface_) {
            Log::Error("Offscreen picture of {0}x{1} cannot be made: {2}", w, h, std::string(SDL_GetError()));
            surface_ = SDL_CreateRGBSurfaceWithFormat(0, 1, 1, 32, SDL_PIXELFORMAT_RGBA32);
        }
        sdl_ = SDL_CreateSoftwareRenderer(surface_);
    }
    liveGeneration_ = generation_;
    renderer_ = std::make_unique<Renderer>(sdl_, generation_);
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(sdl_, &info) == 0 && info.max_texture_width > 0 && info.max_texture_height > 0)
        Sprite::SetTextureLimit(std::min(info.max_texture_width, info.max_texture_height));
    SDL_GetRendererOutputSize(sdl_, &width_, &height_);
    renderer_->SetOutputSize(width_, height_);
}

void RenderSystem::ApplyScreenRequest() {
    if (!Screen::HasResolutionRequest()) return;
    int w = std::max(1, Screen::requestedWidth()), h = std::max(1, Screen::requestedHeight());
    Screen::ClearRequest();
    if (window_) {
        // The player's window keeps its size, place and mode. In a window the picture goes on
        // following the window; in full screen it is drawn at the requested size and scaled to
        // fill the screen (bars where the shapes differ).
        if (FullScreen()) {
            int lw = 0, lh = 0;
            SDL_RenderGetLogicalSize(sdl_, &lw, &lh);
            if (lw != w || lh != h) {
                SDL_RenderSetLogicalSize(sdl_, w, h);
                ClearWindow();
            }
            width_ = w;
            height_ = h;
        }
    } else if (w != width_ || h != height_) {
        // Offscreen: the picture is drawn at the requested size, as the player's screen would show it.
        renderer_.reset();
        SDL_DestroyRenderer(sdl_);
        SDL_FreeSurface(surface_);
        surface_ = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
        sdl_ = SDL_CreateSoftwareRenderer(surface_);
        generation_ = ++generationCounter_;
        liveGeneration_ = generation_;
        renderer_ = std::make_unique<Renderer>(sdl_, generation_);
        width_ = w;
        height_ = h;
    }
    renderer_->SetOutputSize(width_, height_);
}

void RenderSystem::BeginFrame() {
    // Events come first, so a resolution request made by an event handler takes effect in this
    // same frame.
    if (window_) PumpEvents();
    ApplyScreenRequest();
}

void RenderSystem::AfterLateUpdate() {
    VirtualCamera* live = VirtualCamera::Live();
    Camera* cam = Camera::Main();
    // Without a live virtual camera the main camera keeps the pose it already has.
    if (live && cam) RunGuarded(live, "VirtualCamera", [&] { live->Apply(*cam, Time::deltaTime()); });
}

void RenderSystem::EndFrame() {
    if (window_) {
        Render();
        // Runs before presenting, since a window's picture cannot be relied on afterwards.
        TakeScheduledScreenshot();
        SDL_RenderPresent(sdl_);
    } else {
        // Offscreen, nobody looks at every frame: draw only when a picture is asked for.
        stale_ = true;
        TakeScheduledScreenshot();
    }
    // Called on undrawn offscreen frames too, so cached text ages by engine frames and not by
    // drawn ones.
    renderer_->EndFrame();
    // The lowest bit is forced on because zero means that no frame has ended yet.
    lastFrameTicks_ = SDL_GetTicks64() | 1;
}

// Lets the const readers draw on demand. Render clears the flag, so several offscreen reads
// between two frames draw the picture once.
void RenderSystem::DrawIfStale() const {
    if (stale_) const_cast<RenderSystem*>(this)->Render();
}

void RenderSystem::Render() {
    // Cleared before drawing, so an offscreen ReadPixel from inside a draw callback does not start
    // Render again.
    stale_ = false;
    if (!window_) {
        SDL_GetRendererOutputSize(sdl_, &width_, &height_);
    } else {
        int lw = 0, lh = 0;
        SDL_RenderGetLogicalSize(sdl_, &lw, &lh);
        // A logical width of 0 means none is set; the size then follows the window as the user
        // resizes it.
        if (lw > 0) {
            width_ = lw;
            height_ = lh;
        } else {
            SDL_GetRendererOutputSize(sdl_, &width_, &height_);
        }
    }
    renderer_->SetOutputSize(width_, height_);
    Camera* cam = Camera::Main();
    if (window_) {
        // Bars outside the logical area stay black.
        SDL_SetRenderDrawColor(sdl_, 0, 0, 0, 255);
        SDL_RenderClear(sdl_);
    }
    // Without a main camera the picture is cleared to black and the world is skipped, but the
    // overlays are still drawn.
    renderer_->Clear(cam ? cam->backgroundColor : Color{0, 0, 0, 1});
    if (cam) {
        // Equal sorting orders fall back to the sequence number given at registration, so later
        // additions are drawn on top.
        std::stable_sort(renderers_.begin(), renderers_.end(), [](const WorldRenderer* a, const WorldRenderer* b) {
            if (a->sortingOrder != b->sortingOrder) return a->sortingOrder < b->sortingOrder;
            return a->drawSequence < b->drawSequence;
        });
        // Sorting moved the entries, and RemoveRenderer finds them by drawSlot, so the slots are
        // renumbered before any Draw can run.
        for (size_t i = 0; i < renderers_.size(); ++i) renderers_[i]->drawSlot = static_cast<int>(i);
        for (size_t i = 0; i < renderers_.size(); ++i) {
            WorldRenderer* r = renderers_[i];
            RunGuarded(r, "Draw", [&] { r->Draw(*renderer_, *cam); });
        }
    }
    // A stable sort keeps overlays of equal order in the sequence they were added.
    std::stable_sort(overlays_.begin(), overlays_.end(), [](const Overlay& a, const Overlay& b) { return a.order < b.order; });
    // Drawing goes through a copy, so a callback may add or remove overlays without disturbing the
    // loop. One removed during the pass is still called in it.
    auto overlays = overlays_;
    for (auto& o : overlays) {
        // An exception from one overlay is logged and the remaining ones are still drawn.
        try {
            o.draw(*renderer_);
        } catch (const std::exception& e) {
            Log::Error("Drawing the interface failed: {0}", std::string(e.what()));
        }
    }
}

void RenderSystem::TakeScheduledScreenshot() {
    auto& run = RunOptions::Get();
    if (run.screenshotPath.empty() || screenshotDone_) return;
    if (Time::unscaledTime() + 1e-6 < run.screenshotAt) return;
    screenshotDone_ = true;
    run.screenshotWritten = SaveScreenshot(run.screenshotPath);
    if (run.screenshotWritten)
        Log::Info("Screenshot written to {0} at {1:.3f} s", run.screenshotPath, Time::unscaledTime());
}

Pixel RenderSystem::ReadPixel(int x, int y) const {
    // Must precede the range check, because Render may change width_ and height_.
    DrawIfStale();
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return {};
    if (surface_) {
        if (x >= surface_->w || y >= surface_->h) return {};
        // Rows are pitch bytes apart, which can be more than the width times four.
        const Uint8* row = static_cast<const Uint8*>(surface_->pixels) + y * surface_->pitch;
        Uint32 v = reinterpret_cast<const Uint32*>(row)[x];
        Pixel p;
        SDL_GetRGBA(v, surface_->format, &p.r, &p.g, &p.b, &p.a);
        return p;
    }
    // Window: the captured picture is the game's area at the window's resolution.
    SDL_Surface* s = CaptureSurface();
    if (!s) return {};
    // Maps picture coordinates to captured pixels. With a width of 1920 captured at 960, x = 1919
    // gives 959. This path redraws and copies the whole picture for a single pixel.
    int px = std::min(s->w - 1, x * s->w / width_), py = std::min(s->h - 1, y * s->h / height_);
    // RGBA32 names the byte order in memory, so the four bytes are red, green, blue and alpha on
    // any machine.
    const Uint8* b = static_cast<const Uint8*>(s->pixels) + py * s->pitch + px * 4;
    Pixel p{b[0], b[1], b[2], b[3]};
    SDL_FreeSurface(s);
    return p;
}

SDL_Surface* RenderSystem::CaptureSurface() const {
    if (surface_) {
        DrawIfStale();
        // The conversion makes a new surface, so the caller can free it without touching the
        // output.
        return SDL_ConvertSurfaceFormat(surface_, SDL_PIXELFORMAT_RGBA32, 0);
    }
    // A window keeps no picture after presenting it: draw it again, then read the game's area
    // (inside the bars when a logical size is in force) at the window's own resolution.
    const_cast<RenderSystem*>(this)->Render();
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(sdl_, &w, &h);
    SDL_Rect viewport;
    float sx = 1, sy = 1;
    SDL_RenderGetViewport(sdl_, &viewport);
    SDL_RenderGetScale(sdl_, &sx, &sy);
    // The viewport is in logical units and the scale turns it into output pixels: 1920 at a scale
    // of 2/3 becomes 1280. Adding 0.5 rounds to the nearest pixel.
    int vw = std::clamp(static_cast<int>(static_cast<float>(viewport.w) * sx + 0.5f), 1, w);
    int vh = std::clamp(static_cast<int>(static_cast<float>(viewport.h) * sy + 0.5f), 1, h);
    // Read into a buffer of the whole output so that no rounding can overrun it, then cut.
    SDL_Surface* full = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    if (!full) return nullptr;
    if (SDL_RenderReadPixels(sdl_, nullptr, SDL_PIXELFORMAT_RGBA32, full->pixels, full->pitch) != 0) {
        SDL_FreeSurface(full);
        return nullptr;
    }
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, vw, vh, 32, SDL_PIXELFORMAT_RGBA32);
    if (s) {
        SDL_Rect part{0, 0, vw, vh};
        // With blending on, the copy would mix translucent pixels into the empty target instead of
        // carrying them over unchanged.
        SDL_SetSurfaceBlendMode(full, SDL_BLENDMODE_NONE);
        SDL_BlitSurface(full, &part, s, nullptr);
    }
    SDL_FreeSurface(full);
    return s;
}

namespace {
// An SDL stream that appends to a byte buffer, so that the PNG is made in memory and written out by
// WriteWhole, whose every step is checked (SDL_image does not report a failed flush or close).
SDL_RWops* BufferStream(std::vector<unsigned char>& bytes) {
    SDL_RWops* rw = SDL_AllocRW();
    if (!rw) return nullptr;
    rw->type = SDL_RWOPS_UNKNOWN;
    rw->hidden.unknown.data1 = &bytes;
    rw->size = [](SDL_RWops* c) -> Sint64 {
        return static_cast<Sint64>(static_cast<std::vector<unsigned char>*>(c->hidden.unknown.data1)->size());
    };
    rw->seek = [](SDL_RWops* c, Sint64, int whence) -> Sint64 {  // only asked where the end is
        auto* b = static_cast<std::vector<unsigned char>*>(c->hidden.unknown.data1);
        return whence == RW_SEEK_END || whence == RW_SEEK_CUR ? static_cast<Sint64>(b->size()) : -1;
    };
    rw->read = [](SDL_RWops*, void*, size_t, size_t) -> size_t { return 0; };
    rw->write = [](SDL_RWops* c, const void* data, size_t size, size_t n) -> size_t {
        auto* b = static_cast<std::vector<unsigned char>*>(c->hidden.unknown.data1);
        const auto* p = static_cast<const unsigned char*>(data);
        b->insert(b->end(), p, p + size * n);
        return n;
    };
    rw->close = [](SDL_RWops* c) -> int {
        SDL_FreeRW(c);
        return 0;
    };
    return rw;
}

// Writes `bytes` to `to` whole; "" when done, else the system's reason.
std::string WriteBytes(const std::string& to, const std::vector<unsigned char>& bytes) {
    errno = 0;
    FILE* f = std::fopen(to.c_str(), "wb");
    if (!f) return std::strerror(errno ? errno : EIO);
    std::string why;
    errno = 0;
    if (std::fwrite(bytes.data(), 1, bytes.size(), f) != bytes.size() || std::fflush(f) != 0)
        why = std::strerror(errno ? errno : EIO);
    errno = 0;
    if (std::fclose(f) != 0 && why.empty()) why = std::strerror(errno ? errno : EIO);
    return why;
}

// Writes `bytes` as the whole of `file`; "" when done, else the system's reason. A file is written
// beside itself under another name and takes its own only once complete, so a full disk leaves no
// partial picture (and an older one in its place); a device or a pipe is written to straight.
std::string WriteWhole(const std::string& file, const std::vector<unsigned char>& bytes) {
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::file_status status = fs::status(file, ec);
    if (fs::is_directory(status)) return "it is a folder";
    if (fs::exists(status) && !fs::is_regular_file(status)) return WriteBytes(file, bytes);
    fs::path target = fs::is_symlink(file, ec) ? fs::weakly_canonical(file, ec) : fs::path(file);
    if (target.empty()) target = file;
    const std::string partial = target.string() + ".part";
    std::string why = WriteBytes(partial, bytes);
    if (why.empty()) {
        fs::rename(partial, target, ec);
        if (ec) why = ec.message();
    }
    if (!why.empty()) fs::remove(partial, ec);
    return why;
}
}  // namespace

bool RenderSystem::SaveScreenshot(const std::string& file) const {
    SDL_Surface* s = CaptureSurface();
    if (!s) {
        Log::Error("Screenshot {0} cannot be taken: {1}", file, std::string(SDL_GetError()));
        return false;
    }
    // The picture is opaque; alpha would only make viewers show a checkerboard.
    Uint8* px = static_cast<Uint8*>(s->pixels);
    for (int y = 0; y < s->h; ++y)
        for (int x = 0; x < s->w; ++x) px[y * s->pitch + x * 4 + 3] = 255;
    std::vector<unsigned char> png;
    SDL_RWops* stream = BufferStream(png);
    int rc = stream ? IMG_SavePNG_RW(s, stream, 1) : -1;
    SDL_FreeSurface(s);
    if (rc != 0) {
        Log::Error("Screenshot {0} cannot be made: {1}", file, std::string(IMG_GetError()));
        return false;
    }
    if (std::string why = WriteWhole(file, png); !why.empty()) {
        Log::Error("Screenshot {0} cannot be written: {1}", file, why);
        return false;
    }
    return true;
}

// Returns the id for RemoveOverlay. Ids start at 1 and share one counter with the event handlers;
// the list is sorted at the next Render.
int RenderSystem::AddOverlay(int order, std::function<void(Renderer&)> draw) {
    int id = ++nextId_;
    overlays_.push_back({id, order, std::move(draw)});
    return id;
}

// An unknown id removes nothing, and the rest keep their relative order.
void RenderSystem::RemoveOverlay(int id) {
    overlays_.erase(std::remove_if(overlays_.begin(), overlays_.end(), [&](const Overlay& o) { return o.id == id; }),
                    overlays_.end());
}

int RenderSystem::AddEventHandler(std::function<void(const SDL_Event&)> handler) {
    int id = ++nextId_;
    handlers_.push_back({id, std::move(handler)});
    return id;
}

void RenderSystem::RemoveEventHandler(int id) {
    handlers_.erase(std::remove_if(handlers_.begin(), handlers_.end(), [&](const Handler& h) { return h.id == id; }),
                    handlers_.end());
}

void RenderSystem::PumpEvents() {
    if (!window_) return;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        if (e.type == SDL_QUIT) {
            Application::Quit();
        } else if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_CLOSE) {
            Application::Quit();
        } else if (e.type == SDL_DISPLAYEVENT) {
            SDL_DisplayMode mode;
            if (SDL_GetDesktopDisplayMode(0, &mode) == 0) Screen::SetDisplaySize(mode.w, mode.h);
            ReadRefreshRate();
        } else if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_DISPLAY_CHANGED) {
            ReadRefreshRate();
        }
        auto handlers = handlers_;
        for (auto& h : handlers) h.handle(e);
    }
}

double RenderSystem::FrameInterval(int targetFrameRate, int refreshRate) {
    return FramePacer::Interval(targetFrameRate, refreshRate);
}

void RenderSystem::PaceFrame() {
    if (!window_) return;  // offscreen runs go as fast as the CPU allows
    pacer_.Pace(Application::targetFrameRate(), refreshRate_, VsyncOn());
}

void RenderSystem::ReadRefreshRate() {
    SDL_DisplayMode current;
    int display = SDL_GetWindowDisplayIndex(window_);
    if (SDL_GetCurrentDisplayMode(display < 0 ? 0 : display, &current) == 0) refreshRate_ = current.refresh_rate;
}

bool RenderSystem::VsyncOn() const {
    SDL_RendererInfo info;
    return window_ && SDL_GetRendererInfo(sdl_, &info) == 0 && (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
}

bool RenderSystem::FullScreen() const {
    return window_ && (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0;
}

void RenderSystem::ClearWindow() {
    // Both buffers of a double-buffered window, so that no picture from before the change shows.
    for (int i = 0; i < 2; ++i) {
        SDL_SetRenderDrawColor(sdl_, 0, 0, 0, 255);
        SDL_RenderClear(sdl_);
        SDL_RenderPresent(sdl_);
    }
}

// A drawSlot of zero or more means already registered, which makes a second call harmless. The
// list keeps a plain pointer, so the object must be removed before it dies.
void RenderSystem::AddRenderer(WorldRenderer& r) {
    if (r.drawSlot >= 0) return;
    r.drawSequence = NextSequence();
    r.drawSlot = static_cast<int>(renderers_.size());
    renderers_.push_back(&r);
}

void RenderSystem::RemoveRenderer(WorldRenderer& r) {
    if (r.drawSlot < 0) return;
    size_t slot = static_cast<size_t>(r.drawSlot);
    // The slot does not belong to this list's entry for r, so r is just marked unregistered and
    // the list is left alone.
    if (slot >= renderers_.size() || renderers_[slot] != &r) {
        r.drawSlot = -1;
        return;
    }
    // Swap-remove: the draw order comes from sorting, not from the place in the list.
    renderers_[slot] = renderers_.back();
    renderers_[slot]->drawSlot = static_cast<int>(slot);
    renderers_.pop_back();
    // Has to come last: when r is itself the final entry, the swap above has just written its slot
    // back.
    r.drawSlot = -1;
}

}  // namespace engine
