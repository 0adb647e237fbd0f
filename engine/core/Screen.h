#pragma once

namespace engine {

/// The display as the game sees it. `width`/`height` are the display's own size, so repeated
/// resolution requests do not shrink the picture; the last request is kept for the renderer.
class Screen {
public:
    static int width() { return width_; }
    static int height() { return height_; }
    static void SetResolution(int w, int h, bool fullScreen);
    static bool HasResolutionRequest() { return requested_; }
    static int requestedWidth() { return requestedWidth_; }
    static int requestedHeight() { return requestedHeight_; }
    static bool requestedFullScreen() { return requestedFullScreen_; }
    /// Set by the renderer (or the headless driver) from the display.
    static void SetDisplaySize(int w, int h) { width_ = w; height_ = h; }
    static void ClearRequest() { requested_ = false; }
    static void Reset();

private:
    static inline int width_ = 1280, height_ = 720;
    static inline bool requested_ = false;
    static inline int requestedWidth_ = 0, requestedHeight_ = 0;
    static inline bool requestedFullScreen_ = false;
};

}  // namespace engine
