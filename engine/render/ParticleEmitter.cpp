/*
 * Throws bursts of particles and draws them until they expire. Emit appends to the particle list,
 * Update moves and ages its entries and drops the expired ones, and Draw derives colour and size
 * from age alone. Positions are in world space, so particles already thrown do not follow the
 * emitter when it moves.
 */
#include "engine/render/ParticleEmitter.h"

#include <algorithm>
#include <cmath>
#include <random>

#include "engine/core/Excerpt.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"

namespace engine {

QUORVEL_COMPONENT(ParticleEmitter);

namespace {
// Effects draw their own random numbers so they never shift the game's random sequence.
std::minstd_rand& EffectRandom() {
    // One generator serves every emitter, and its fixed seed gives the same sequence in each run.
    static std::minstd_rand r(12345);
    return r;
}
float Uniform(float a, float b) { return std::uniform_real_distribution<float>(a, b)(EffectRandom()); }
}  // namespace

void ParticleEmitter::Emit(int n) {
    // With 9990 alive, a burst of 40 throws 10; a zero or negative result skips the loop.
    n = std::min(n, kMaxAlive - AliveCount());
    Vec2 origin = transform().Position().XY();
    // Angle 0 points along +x, so up is 90 degrees further on.
    float up = transform().Rotation() + 90;
    for (int i = 0; i < n; ++i) {
        float angle = (up + Uniform(-spread * 0.5f, spread * 0.5f)) * kDegToRad;
        // Varied speeds keep a burst from spreading as one ring: a speed of 3 gives 1.8 to 3.
        float s = speed * Uniform(0.6f, 1.0f);
        particles_.push_back({origin, {std::cos(angle) * s, std::sin(angle) * s}, 0});
    }
}

void ParticleEmitter::Awake() {
    const int bounded = std::clamp(count, 0, kMaxCount);
    if (bounded == count) return;
    Log::Warning("ParticleEmitter on '{0}': field 'count' is {1}; a burst has 0 to {2} particles, so {3} are thrown",
                 Excerpt(gameObject().name), count, kMaxCount, bounded);
    count = bounded;
}

void ParticleEmitter::OnEnable() {
    WorldRenderer::OnEnable();
    if (playOnEnable) Play();
}

void ParticleEmitter::OnDisable() {
    WorldRenderer::OnDisable();
    // Without this, particles from before would reappear when the emitter is enabled again.
    particles_.clear();
}

void ParticleEmitter::Update() {
    float dt = Time::deltaTime();
    for (auto& p : particles_) {
        p.age += dt;
        p.velocity.y -= gravity * dt;
        p.position += p.velocity * dt;
    }
    particles_.erase(std::remove_if(particles_.begin(), particles_.end(),
                                    [&](const Particle& p) { return p.age >= lifetime; }),
                     particles_.end());
}

void ParticleEmitter::Draw(Renderer& out, const Camera& camera) {
    float ppu = camera.PixelsPerUnit();
    const Sprite* s = sprite.Get();
    for (auto& p : particles_) {
        // A lifetime of 0 would divide by zero; such particles are drawn in their end state.
        float t = lifetime > 0 ? std::clamp(p.age / lifetime, 0.0f, 1.0f) : 1.0f;
        Color c{startColor.r + (endColor.r - startColor.r) * t, startColor.g + (endColor.g - startColor.g) * t,
                startColor.b + (endColor.b - startColor.b) * t, startColor.a + (endColor.a - startColor.a) * t};
        // Halfway from 0.15 to 0.05 is 0.1 units, or 10 pixels at 100 pixels per unit.
        float size = (startSize + (endSize - startSize) * t) * ppu;
        out.DrawSprite(s, camera.WorldToOutput(p.position), {size, size}, {0.5f, 0.5f}, 0, c);
    }
}

}  // namespace engine
