#pragma once
#include <vector>

#include "engine/runtime/Engine.h"

namespace engine {

class Canvas;
class Graphic;
class Renderer;

/// Lays out and draws the interface: every enabled canvas in ascending sortOrder (ties: the
/// first switched on), its graphics in hierarchy order, over the world.
class CanvasSystem : public EngineSystem {
public:
    explicit CanvasSystem(Engine& engine);
    ~CanvasSystem() override;

    static CanvasSystem* Current();

    /// Drives the canvases and runs every layout group (done before drawing and raycasts).
    void Layout();
    void Draw(Renderer& out);
    /// Active graphics of every canvas in draw order (last drawn = topmost).
    std::vector<Graphic*> GraphicsInDrawOrder() const;
    /// Canvases in draw order.
    std::vector<Canvas*> SortedCanvases() const;

    std::vector<Canvas*>& CanvasList() { return canvases_; }
    long NextSequence() { return ++sequence_; }

private:
    Engine& engine_;
    int overlayId_ = -1;
    std::vector<Canvas*> canvases_;
    long sequence_ = 0;
};

}  // namespace engine
