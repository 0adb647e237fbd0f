/*
 * Keeps a renderer in the render system's draw list while it is enabled, or does nothing without
 * that system.
 */
#include "engine/render/WorldRenderer.h"

#include "engine/runtime/Engine.h"
#include "engine/render/RenderSystem.h"

namespace engine {

void WorldRenderer::OnEnable() {
    if (auto* rs = Engine::Get().GetSystem<RenderSystem>()) rs->AddRenderer(*this);
}

void WorldRenderer::OnDisable() {
    if (auto* rs = Engine::Get().GetSystem<RenderSystem>()) rs->RemoveRenderer(*this);
}

}  // namespace engine
