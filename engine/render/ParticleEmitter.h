#pragma once
#include <vector>

#include "engine/core/Ref.h"
#include "engine/data/Fields.h"
#include "engine/render/Sprite.h"
#include "engine/render/WorldRenderer.h"

namespace engine {

/// Small bursts of particles for effects: on enable (when `playOnEnable`) it throws `count`
/// particles from its position in random directions within `spread` degrees around its up
/// axis, at `speed` world units per second; each lives `lifetime` seconds (scaled time), fading
/// from `startColor` to `endColor` and from `startSize` to `endSize` (world units).
/// A `count` outside [0, kMaxCount] is brought within it with a warning when the emitter wakes; at
/// most kMaxAlive particles live at once (a burst beyond that throws fewer).
/// JSON: {"type": "ParticleEmitter", "count": 12, "lifetime": 0.5, "speed": 3, "startColor": [1,1,1,1],
///        "endColor": [1,1,1,0], "startSize": 0.15, "endSize": 0.05, "spread": 360, "gravity": 0,
///        "playOnEnable": true, "sprite": {"asset": "sprites/spark.png"}}
class ParticleEmitter : public WorldRenderer {
public:
    /// Most particles in one burst from data; the game's largest is 40.
    static constexpr int kMaxCount = 1000;
    /// Most particles alive at once on one emitter.
    static constexpr int kMaxAlive = 10000;

    int count = 12;
    float lifetime = 0.5f;
    float speed = 3;
    Color startColor{1, 1, 1, 1};
    Color endColor{1, 1, 1, 0};
    float startSize = 0.15f;
    float endSize = 0.05f;
    float spread = 360;
    float gravity = 0;
    bool playOnEnable = true;
    Ref<Sprite> sprite;

    /// Throws one burst of `n` particles now (fewer when kMaxAlive would be passed).
    void Emit(int n);
    void Play() { Emit(count); }
    int AliveCount() const { return static_cast<int>(particles_.size()); }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void Draw(Renderer& out, const Camera& camera) override;

    static void Describe(Fields<ParticleEmitter>& f) {
        DescribeBase(f);
        f("count", &ParticleEmitter::count)("lifetime", &ParticleEmitter::lifetime)("speed", &ParticleEmitter::speed)(
            "startColor", &ParticleEmitter::startColor)("endColor", &ParticleEmitter::endColor)(
            "startSize", &ParticleEmitter::startSize)("endSize", &ParticleEmitter::endSize)(
            "spread", &ParticleEmitter::spread)("gravity", &ParticleEmitter::gravity)(
            "playOnEnable", &ParticleEmitter::playOnEnable)("sprite", &ParticleEmitter::sprite);
    }

private:
    struct Particle {
        Vec2 position;
        Vec2 velocity;
        float age;
    };
    std::vector<Particle> particles_;
};

}  // namespace engine
