/*
 * Chooses one enabled rig and copies its pose and lens to a real camera. Rigs enter the render
 * system's list when enabled and leave it when disabled; Live searches that list, and Apply moves
 * the camera it is given. Without an engine or a render system, Live returns null and the list is
 * left alone.
 */
#include "engine/render/VirtualCamera.h"

#include <algorithm>

#include "engine/runtime/Engine.h"
#include "engine/core/Transform.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"

namespace engine {

QUORVEL_COMPONENT(VirtualCamera);

namespace {
RenderSystem* System() { return Engine::Current() ? Engine::Current()->GetSystem<RenderSystem>() : nullptr; }
}  // namespace

VirtualCamera* VirtualCamera::Live() {
    RenderSystem* rs = System();
    if (!rs) return nullptr;
    VirtualCamera* best = nullptr;
    // Of priorities 10, 20 and 20 with sequences 9, 3 and 5, the last wins.
    for (VirtualCamera* v : rs->VirtualCameraList())
        if (!best || v->priority > best->priority ||
            (v->priority == best->priority && v->enableSequence > best->enableSequence))
            best = v;
    return best;
}

void VirtualCamera::Apply(Camera& camera, float dt) {
    // Stepped first, so that Offset and Roll below include this `dt`.
    noise.Advance(dt);
    Vec3 p = transform().Position();
    Vec2 offset = noise.Offset();
    camera.transform().SetPosition({p.x + offset.x, p.y + offset.y, p.z});
    camera.transform().SetRotation(transform().Rotation() + noise.Roll());
    camera.orthographicSize = Camera::LensSize(orthographicSize);
}

void VirtualCamera::Awake() { Camera::BoundLens(orthographicSize, "VirtualCamera", *this); }

void VirtualCamera::OnEnable() {
    RenderSystem* rs = System();
    if (!rs) return;
    enableSequence = rs->NextSequence();
    rs->VirtualCameraList().push_back(this);
}

void VirtualCamera::OnDisable() {
    RenderSystem* rs = System();
    if (!rs) return;
    auto& list = rs->VirtualCameraList();
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

}  // namespace engine
