#pragma once
#include <deque>

#include "engine/core/Ref.h"
#include "engine/data/Fields.h"
#include "engine/render/Material.h"
#include "engine/render/WorldRenderer.h"

namespace engine {

/// A ribbon along the path its object took during the last `time` seconds (scaled time):
/// `startWidth` at the object, narrowing to `endWidth` at the oldest point, colour fading from
/// `startColor` to `endColor` (both times the material's colour when one is set). At most
/// kMaxPoints points are kept (the oldest go first), whatever `time` says.
/// JSON: {"type": "TrailRenderer", "time": 0.5, "startWidth": 0.4, "endWidth": 0, "startColor": [1,1,1,1],
///        "endColor": [1,1,1,0], "minVertexDistance": 0.05, "emitting": true}
class TrailRenderer : public WorldRenderer {
public:
    /// Most points recorded: the game's trails keep about 30 (0.5 s at 60 frames a second).
    static constexpr int kMaxPoints = 2000;

    float time = 0.5f;
    float startWidth = 0.4f;
    float endWidth = 0;
    Color startColor{1, 1, 1, 1};
    Color endColor{1, 1, 1, 0};
    float minVertexDistance = 0.05f;
    bool emitting = true;
    Ref<Material> material;

    /// Forgets the recorded path.
    void Clear() { points_.clear(); }
    /// Number of recorded points (newest last).
    int PositionCount() const { return static_cast<int>(points_.size()); }
    Vec2 GetPosition(int i) const { return points_.at(static_cast<size_t>(i)).position; }

    void OnEnable() override;
    void LateUpdate() override;
    void Draw(Renderer& out, const Camera& camera) override;

    static void Describe(Fields<TrailRenderer>& f) {
        DescribeBase(f);
        f("time", &TrailRenderer::time)("startWidth", &TrailRenderer::startWidth)(
            "endWidth", &TrailRenderer::endWidth)("startColor", &TrailRenderer::startColor)(
            "endColor", &TrailRenderer::endColor)("minVertexDistance", &TrailRenderer::minVertexDistance)(
            "emitting", &TrailRenderer::emitting)("material", &TrailRenderer::material);
    }

private:
    struct Point {
        Vec2 position;
        double time;
    };
    void Record();
    std::deque<Point> points_;
};

}  // namespace engine
