/*
 * Chooses the camera that draws and converts points between world units, screen points and output
 * pixels. Cameras join the render system's list when enabled and leave it when disabled. The
 * conversions share one scale, taken from the output height and the bounded lens size, so both
 * directions agree; without a current engine or render system, Main returns null and enabling does
 * nothing.
 */
#include "engine/render/Camera.h"

#include <algorithm>
#include <cmath>

#include "engine/runtime/Engine.h"
#include "engine/core/Excerpt.h"
#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/render/RenderSystem.h"

namespace engine {

QUORVEL_COMPONENT(Camera);

namespace {
RenderSystem* System() { return Engine::Current() ? Engine::Current()->GetSystem<RenderSystem>() : nullptr; }
}  // namespace

Camera* Camera::Main() {
    RenderSystem* rs = System();
    if (!rs) return nullptr;
    Camera* best = nullptr;
    bool bestTagged = false;
    for (Camera* c : rs->Cameras()) {
        bool tagged = c->CompareTag("MainCamera");
        // A tag outranks any depth: a tagged camera at depth 0 beats an untagged one at depth 10.
        // The strict comparison keeps the earlier camera on equal depths.
        if (!best || (tagged && !bestTagged) || (tagged == bestTagged && c->depth > best->depth)) {
            best = c;
            bestTagged = tagged;
        }
    }
    return best;
}

Vec2 Camera::OutputSize() {
    if (RenderSystem* rs = System(); rs && rs->Width() > 0) return {static_cast<float>(rs->Width()), static_cast<float>(rs->Height())};
    return {static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
}

float Camera::LensSize(float size) {
    // Tested first because std::clamp would hand a NaN straight back.
    if (std::isnan(size)) return 5;
    return std::clamp(size, kMinLensSize, kMaxLensSize);
}

void Camera::BoundLens(float& size, const char* type, const Component& owner) {
    const float bounded = LensSize(size);
    // A NaN equals nothing, so it gets past this test and is reported and replaced too.
    if (bounded == size) return;
    Log::Warning("{0} on '{1}': field 'orthographicSize' is {2}; a lens size is between {3} and {4} units, so {5} "
                 "is used",
                 type, Excerpt(owner.gameObject().name), size, kMinLensSize, kMaxLensSize, bounded);
    size = bounded;
}

void Camera::Awake() { BoundLens(orthographicSize, "Camera", *this); }

// The lens is bounded again here because the public field can change after Awake. With an output
// 1080 pixels high and a lens of 5, this gives 1080 / 10 = 108.
float Camera::PixelsPerUnit() const { return OutputSize().y / (2 * LensSize(orthographicSize)); }

float Camera::HalfWidth() const {
    Vec2 out = OutputSize();
    return out.y > 0 ? LensSize(orthographicSize) * out.x / out.y : 0;
}

float Camera::Roll() const { return transform().Rotation(); }

Vec2 Camera::WorldToOutput(Vec2 world) const {
    Vec2 out = OutputSize();
    Vec2 d = world - transform().Position().XY();
    float roll = Roll();
    if (roll != 0) {
        // Turning by minus the roll brings the world offset into the camera's own axes;
        // ScreenToWorldPoint turns by plus the roll to undo it.
        float a = -roll * kDegToRad, c = std::cos(a), s = std::sin(a);
        d = {d.x * c - d.y * s, d.x * s + d.y * c};
    }
    float ppu = PixelsPerUnit();
    // Output y runs downwards, hence the minus: at 1920x1080 and 108 pixels per unit, a point one
    // unit right of and above an unrolled camera lands on (1068, 432).
    return {out.x * 0.5f + d.x * ppu, out.y * 0.5f - d.y * ppu};
}

Vec2 Camera::WorldToScreenPoint(Vec3 world) const {
    Vec2 p = WorldToOutput(world.XY());
    return {p.x, OutputSize().y - p.y};
}

Vec3 Camera::ScreenToWorldPoint(Vec2 screen) const {
    Vec2 out = OutputSize();
    float ppu = PixelsPerUnit();
    Vec2 d{(screen.x - out.x * 0.5f) / ppu, (screen.y - out.y * 0.5f) / ppu};
    float roll = Roll();
    if (roll != 0) {
        float a = roll * kDegToRad, c = std::cos(a), s = std::sin(a);
        d = {d.x * c - d.y * s, d.x * s + d.y * c};
    }
    Vec3 p = transform().Position();
    return {p.x + d.x, p.y + d.y, 0};
}

void Camera::OnEnable() {
    RenderSystem* rs = System();
    if (!rs) return;
    enableSequence = rs->NextSequence();
    rs->CameraList().push_back(this);
}

void Camera::OnDisable() {
    RenderSystem* rs = System();
    if (!rs) return;
    auto& list = rs->CameraList();
    // Removal keeps the remaining cameras in their order.
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

}  // namespace engine
