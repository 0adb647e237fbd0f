#pragma once
#include "engine/runtime/Engine.h"

namespace engine {

class Renderer;

/// Draws the engine's Notice over everything (the interface and the store's screens too): white
/// text on a near-black band across the lower part of the picture, sized by the picture's height.
class NoticeOverlay : public EngineSystem {
public:
    explicit NoticeOverlay(Engine& engine);
    void Draw(Renderer& out) const;
};

}  // namespace engine
