/*
 * Records the latest resolution request without touching the display size; Reset restores 1280 by
 * 720 and forgets the request.
 */
#include "engine/core/Screen.h"

namespace engine {

void Screen::SetResolution(int w, int h, bool fullScreen) {
    requested_ = true;
    requestedWidth_ = w;
    requestedHeight_ = h;
    requestedFullScreen_ = fullScreen;
}

void Screen::Reset() {
    width_ = 1280;
    height_ = 720;
    requested_ = false;
    requestedWidth_ = requestedHeight_ = 0;
    requestedFullScreen_ = false;
}

}  // namespace engine
