#include "engine/ui/CanvasSystem.h"

namespace engine {
QUORVEL_SYSTEM(CanvasSystem, 56);
CanvasSystem::CanvasSystem(Engine& engine) : engine_(engine) {}
CanvasSystem::~CanvasSystem() = default;
CanvasSystem* CanvasSystem::Current() { return Engine::Current() ? Engine::Current()->GetSystem<CanvasSystem>() : nullptr; }
void CanvasSystem::Layout() {}
void CanvasSystem::Draw(Renderer&) {}
std::vector<Graphic*> CanvasSystem::GraphicsInDrawOrder() const { return {}; }
std::vector<Canvas*> CanvasSystem::SortedCanvases() const { return {}; }
}  // namespace engine
