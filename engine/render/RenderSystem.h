#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Vector.h"
#include "engine/render/FramePacer.h"
#include "engine/runtime/Engine.h"

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Window;
union SDL_Event;

namespace engine {

class Camera;
class Renderer;
class VirtualCamera;
class WorldRenderer;

/// One pixel read back from the picture.
struct Pixel {
    uint8_t r = 0, g = 0, b = 0, a = 0;
    constexpr bool operator==(const Pixel&) const = default;
};

/// Draws the picture: in a window every frame when the engine is not headless; otherwise on an
/// offscreen software surface of the screen size, drawn only when a picture is asked for (a
/// screenshot, ReadPixel, CaptureSurface), from the state at the end of the last frame. After LateUpdate the main camera takes the live virtual camera's
/// pose; at the frame end the world is drawn by the main camera (renderers by sorting order),
/// then the overlay layers (interface canvases). With RunOptions::screenshotPath set, the
/// picture of the first frame whose unscaled time reaches screenshotAt is written as a PNG.
class RenderSystem : public EngineSystem {
public:
    explicit RenderSystem(Engine& engine);
    ~RenderSystem() override;

    void BeginFrame() override;
    void AfterLateUpdate() override;
    void EndFrame() override;

    /// Draws the current picture now.
    void Render();
    Renderer& Output() { return *renderer_; }
    bool HasWindow() const { return window_ != nullptr; }
    /// Output size in pixels (the requested logical size when one is in force).
    int Width() const { return width_; }
    int Height() const { return height_; }

    /// Reads one pixel of the last drawn picture (offscreen output, or the window's);
    /// x from the left, y from the top. Outside the picture: all zero.
    Pixel ReadPixel(int x, int y) const;
    /// A copy of the last drawn picture (RGBA32; the caller frees it with SDL_FreeSurface).
    SDL_Surface* CaptureSurface() const;
    /// Writes the last drawn picture as a PNG; false (and an error logged) when it fails.
    bool SaveScreenshot(const std::string& file) const;

    /// Extra drawing after the world, in ascending `order` (the interface registers here).
    int AddOverlay(int order, std::function<void(Renderer&)> draw);
    void RemoveOverlay(int id);

    /// Window events go to these (pointer input, keys); the app loop calls PumpEvents.
    int AddEventHandler(std::function<void(const SDL_Event&)> handler);
    void RemoveEventHandler(int id);
    /// Reads pending window events: closing the window quits, a size change is reported to
    /// the Screen, everything goes to the handlers. Nothing happens without a window.
    void PumpEvents();
    /// Waits until the next frame is due: no sooner than the display's refresh, nor than
    /// Application::targetFrameRate when one is set (FramePacer). Nothing without a window.
    void PaceFrame();
    /// The shortest time between two frames, in seconds, for a target frame rate (0 or less:
    /// none) and a display refresh rate in Hz (0: unknown, taken as 60).
    static double FrameInterval(int targetFrameRate, int refreshRate);
    /// True when presenting waits for the display's refresh (always so for a window).
    bool VsyncOn() const;
    /// True when the window covers the screen (the player did not ask for a window).
    bool FullScreen() const;
    /// The display's refresh rate in Hz; 0 when unknown or without a window.
    int RefreshRate() const { return refreshRate_; }
    SDL_Window* Window() const { return window_; }

    // Draw list internals (WorldRenderer, Camera, VirtualCamera register themselves).
    void AddRenderer(WorldRenderer& r);
    void RemoveRenderer(WorldRenderer& r);
    const std::vector<Camera*>& Cameras() const { return cameras_; }
    std::vector<Camera*>& CameraList() { return cameras_; }
    std::vector<VirtualCamera*>& VirtualCameraList() { return virtualCameras_; }
    long NextSequence() { return ++sequence_; }

    /// Generation of the live output (textures made for another one are gone); 0 when none.
    static unsigned LiveGeneration() { return liveGeneration_; }

    /// True once SDL video could be started for a window.
    static bool DisplayAvailable(std::string* why = nullptr);

private:
    void CreateOutput();
    void ApplyScreenRequest();
    void TakeScheduledScreenshot();
    void DrawIfStale() const;
    void ClearWindow();
    /// The refresh rate of the display the window is on (it may move to another one).
    void ReadRefreshRate();

    Engine& engine_;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* sdl_ = nullptr;
    SDL_Surface* surface_ = nullptr;
    std::unique_ptr<Renderer> renderer_;
    int width_ = 0, height_ = 0;
    bool screenshotDone_ = false;
    mutable bool stale_ = true;
    unsigned generation_ = 0;
    long sequence_ = 0;

    std::vector<WorldRenderer*> renderers_;
    std::vector<Camera*> cameras_;
    std::vector<VirtualCamera*> virtualCameras_;
    struct Overlay {
        int id;
        int order;
        std::function<void(Renderer&)> draw;
    };
    std::vector<Overlay> overlays_;
    struct Handler {
        int id;
        std::function<void(const SDL_Event&)> handle;
    };
    std::vector<Handler> handlers_;
    int nextId_ = 0;
    uint64_t lastFrameTicks_ = 0;
    FramePacer pacer_;
    int refreshRate_ = 0;
    static inline unsigned liveGeneration_ = 0;
    static inline unsigned generationCounter_ = 0;
};

}  // namespace engine
