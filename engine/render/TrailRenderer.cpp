/*
 * Keeps a queue of timed positions, oldest first, and turns it into a ribbon of triangles when
 * drawn. LateUpdate records after the frame's updates; Draw drops expired points and works on a
 * copy of the rest, so a head point it adds for the object's present place is not stored.
 * Recording and ageing share the clock Time::time().
 */
#include "engine/render/TrailRenderer.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"

namespace engine {

QUORVEL_COMPONENT(TrailRenderer);

namespace {
Color Lerp(Color a, Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}
}  // namespace

void TrailRenderer::OnEnable() {
    WorldRenderer::OnEnable();
    // Enabling again starts a new path; points kept from before could stretch the ribbon across to
    // the object's new place.
    points_.clear();
    Record();
}

void TrailRenderer::LateUpdate() { Record(); }

void TrailRenderer::Record() {
    double now = Time::time();
    while (!points_.empty() && now - points_.front().time > time) points_.pop_front();
    if (!emitting) return;
    Vec2 p = transform().Position().XY();
    if (!points_.empty() && Vec2::Distance(points_.back().position, p) < minVertexDistance) {
        // Keep the head on the object without adding a point.
        if (points_.size() > 1) points_.back().position = p;
        return;
    }
    if (points_.size() >= kMaxPoints) points_.pop_front();
    points_.push_back({p, now});
}

void TrailRenderer::Draw(Renderer& out, const Camera& camera) {
    double now = Time::time();
    while (!points_.empty() && now - points_.front().time > time) points_.pop_front();
    std::vector<Point> pts(points_.begin(), points_.end());
    Vec2 head = transform().Position().XY();
    if (emitting && (pts.empty() || Vec2::Distance(pts.back().position, head) > 1e-5f)) pts.push_back({head, now});
    // A lone point has no neighbour to take a direction from, and `time` divides the age below.
    if (pts.size() < 2 || time <= 0) return;
    Color tint{1, 1, 1, 1};
    if (const Material* m = material.Get()) tint = m->color;
    std::vector<Renderer::Vertex> vertices;
    std::vector<int> indices;
    vertices.reserve(pts.size() * 2);
    for (size_t i = 0; i < pts.size(); ++i) {
        Vec2 dir = i + 1 < pts.size() ? pts[i + 1].position - pts[i].position : pts[i].position - pts[i - 1].position;
        dir = dir.Normalized();
        Vec2 normal{-dir.y, dir.x};
        // With `time` 0.5, a point 0.25 s old gets age 0.5, so widths 0.4 and 0 give 0.2 there.
        float age = std::clamp(static_cast<float>((now - pts[i].time) / time), 0.0f, 1.0f);
        float width = startWidth + (endWidth - startWidth) * age;
        Color c = Lerp(startColor, endColor, age);
        c = {c.r * tint.r, c.g * tint.g, c.b * tint.b, c.a * tint.a};
        Vec2 a = camera.WorldToOutput(pts[i].position + normal * (width * 0.5f));
        Vec2 b = camera.WorldToOutput(pts[i].position - normal * (width * 0.5f));
        vertices.push_back({a, c, {0, 0}});
        vertices.push_back({b, c, {0, 1}});
        if (i > 0) {
            int k = static_cast<int>(i) * 2;
            // Point i owns vertices 2i and 2i + 1; for i = 1 the quad back to point 0 is the
            // triangles 0, 1, 2 and 1, 3, 2.
            indices.insert(indices.end(), {k - 2, k - 1, k, k - 1, k + 1, k});
        }
    }
    out.DrawTriangles(nullptr, vertices, indices);
}

}  // namespace engine
