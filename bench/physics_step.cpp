// The game's busiest physics moment: an 80 x 50 arena with walls, 3,000 switched-off pooled
// enemy copies, and 400 active dynamic bodies (circles and capsules, random velocities,
// bounciness 0.3) stepped 50 times a second. The engine's step (FixedUpdate dispatch, Box2D,
// pose sync both ways, contact dispatch) is timed against a raw Box2D world holding the same
// 400 bodies, step by step in the same run. Target: engine step <= 1.3 x raw step.
#include <box2d/box2d.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <random>
#include <vector>

#include "bench/BenchReport.h"
#include "engine/runtime/Engine.h"
#include "engine/core/Log.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/physics/CapsuleCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/EdgeCollider2D.h"
#include "engine/physics/PhysicsMaterial2D.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/RigidBody2D.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kBodies = 400;
constexpr int kPooled = 3000;
constexpr int kSteps = 500;
constexpr int kRuns = 7;
constexpr float kDt = 0.02f;
constexpr float kHalfWidth = 40, kHalfHeight = 25;
constexpr float kBounciness = 0.3f;
constexpr float kRadius = 0.5f;
constexpr engine::Vec2 kCapsule{0.5f, 1};

Clock::time_point stepStart, stepEnd;
long contactCalls = 0;

// First component in the active list: its FixedUpdate marks the start of the engine's step.
struct StepStartMark : engine::Component {
    void FixedUpdate() override { stepStart = Clock::now(); }
};
// What a game component does with contacts, kept trivial: counts them.
struct ContactCounter : engine::Component {
    void OnCollisionEnter(const engine::Collision2D&) override { ++contactCalls; }
    void OnCollisionStay(const engine::Collision2D&) override { ++contactCalls; }
    void OnCollisionExit(const engine::Collision2D&) override { ++contactCalls; }
};
// Runs after the physics system in every PhysicsStep: marks the end of the engine's step.
struct StepEndMark : engine::EngineSystem {
    explicit StepEndMark(engine::Engine&) {}
    void PhysicsStep(float) override { stepEnd = Clock::now(); }
};
QUORVEL_COMPONENT(StepStartMark);
QUORVEL_COMPONENT(ContactCounter);
QUORVEL_SYSTEM(StepEndMark, 100);

struct Spawn {
    engine::Vec2 position, velocity;
    bool capsule;
};

std::vector<Spawn> Layout(unsigned seed) {
    std::mt19937 random(seed);
    std::uniform_real_distribution<float> speed(-8, 8);
    std::vector<Spawn> out;
    for (int i = 0; i < kBodies; ++i) {
        float x = -35 + 3.5f * static_cast<float>(i % 20);
        float y = -22 + 2.2f * static_cast<float>(i / 20);
        out.push_back({{x, y}, {speed(random), speed(random)}, i % 2 == 1});
    }
    return out;
}

const engine::Vec2 kArena[] = {{-kHalfWidth, -kHalfHeight}, {kHalfWidth, -kHalfHeight}, {kHalfWidth, kHalfHeight},
                               {-kHalfWidth, kHalfHeight}, {-kHalfWidth, -kHalfHeight}};

// ---- raw Box2D: the same shapes the engine makes (walls as two-sided edges, capsules as two
// discs and a box, mass 1, no gravity on the bodies) ---------------------------------------------

struct RawWorld {
    b2World world{b2Vec2(0, -9.81f)};

    explicit RawWorld(const std::vector<Spawn>& spawns) {
        b2BodyDef wallDef;
        b2Body* walls = world.CreateBody(&wallDef);
        for (int i = 0; i < 4; ++i) {
            b2EdgeShape edge;
            edge.SetTwoSided(b2Vec2(kArena[i].x, kArena[i].y), b2Vec2(kArena[i + 1].x, kArena[i + 1].y));
            b2FixtureDef fd;
            fd.shape = &edge;
            fd.friction = 0.4f;
            walls->CreateFixture(&fd);
        }
        for (const Spawn& s : spawns) {
            b2BodyDef def;
            def.type = b2_dynamicBody;
            def.position.Set(s.position.x, s.position.y);
            def.linearVelocity.Set(s.velocity.x, s.velocity.y);
            def.gravityScale = 0;
            def.angularDamping = 0.05f;
            b2Body* body = world.CreateBody(&def);
            b2FixtureDef fd;
            fd.density = 1;
            fd.friction = 0.4f;
            fd.restitution = kBounciness;
            if (s.capsule) {
                float r = kCapsule.x * 0.5f, half = kCapsule.y * 0.5f - r;
                b2CircleShape top, bottom;
                top.m_radius = bottom.m_radius = r;
                top.m_p.Set(0, half);
                bottom.m_p.Set(0, -half);
                b2PolygonShape box;
                box.SetAsBox(r, half);
                for (b2Shape* shape : std::initializer_list<b2Shape*>{&top, &bottom, &box}) {
                    fd.shape = shape;
                    body->CreateFixture(&fd);
                }
            } else {
                b2CircleShape circle;
                circle.m_radius = kRadius;
                fd.shape = &circle;
                body->CreateFixture(&fd);
            }
            b2MassData md;
            body->GetMassData(&md);
            md.I /= md.mass;
            md.mass = 1;
            body->SetMassData(&md);
        }
    }
};

// ---- the engine's scene -------------------------------------------------------------------------

void BuildScene(const std::vector<Spawn>& spawns) {
    using namespace engine;
    SceneObject::Create("StepStart").AddComponent<StepStartMark>();
    SceneObject& walls = SceneObject::Create("Walls");
    walls.tag = "Wall";
    walls.AddComponent<EdgeCollider2D>().points.assign(std::begin(kArena), std::end(kArena));
    auto material = PhysicsMaterial2D::Create(0, 0.4f, "enemy");

    // The pool: 3,000 capsule enemies cloned from a template that is stored switched on, so every
    // copy wakes, spends a frame in the world far outside the arena, then waits switched off.
    SceneObject& pool = SceneObject::Create("ObjectPooling");
    SceneObject& enemy = SceneObject::Create("Enemy");
    enemy.tag = "Enemy";
    enemy.AddComponent<RigidBody2D>().gravityScale = 0;
    enemy.AddComponent<CapsuleCollider2D>().sharedMaterial = material;
    enemy.AddComponent<ContactCounter>();
    std::vector<SceneObject*> copies;
    for (int i = 0; i < kPooled; ++i) {
        SceneObject& copy = Instantiate(enemy, &pool.transform());
        copy.transform().SetPosition({200 + 3.0f * static_cast<float>(i % 60), 3.0f * static_cast<float>(i / 60)});
        copies.push_back(&copy);
    }
    enemy.SetActive(false);
    Engine::Get().Frame(kDt);
    for (SceneObject* c : copies) c->SetActive(false);

    material->bounciness = kBounciness;  // as the ball does before its first frame
    for (const Spawn& s : spawns) {
        SceneObject& o = SceneObject::Create(s.capsule ? "Capsule" : "Circle");
        o.transform().SetPosition(s.position);
        auto& rb = o.AddComponent<RigidBody2D>();
        rb.gravityScale = 0;
        rb.SetVelocity(s.velocity);
        if (s.capsule) {
            auto& c = o.AddComponent<CapsuleCollider2D>();
            c.size = kCapsule;
            c.sharedMaterial = material;
        } else {
            auto& c = o.AddComponent<CircleCollider2D>();
            c.radius = kRadius;
            c.sharedMaterial = material;
        }
        o.AddComponent<ContactCounter>();
    }
}

// Pairs of bodies touching, comparable with the engine's pairs of colliders (one collider a body).
int TouchingBodyPairs(b2World& world) {
    std::vector<std::pair<b2Body*, b2Body*>> pairs;
    for (b2Contact* c = world.GetContactList(); c; c = c->GetNext()) {
        if (!c->IsTouching()) continue;
        b2Body* a = c->GetFixtureA()->GetBody();
        b2Body* b = c->GetFixtureB()->GetBody();
        pairs.push_back(a < b ? std::make_pair(a, b) : std::make_pair(b, a));
    }
    std::sort(pairs.begin(), pairs.end());
    return static_cast<int>(std::unique(pairs.begin(), pairs.end()) - pairs.begin());
}

double Millis(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

}  // namespace

int main() {
    engine::Log::SetEcho(false);
    std::vector<double> raw, ours, frames;
    long calls = 0;
    int bodiesInWorld = 0;
    long rawTouching = 0, ourTouching = 0;
    for (int run = 0; run < kRuns; ++run) {
        std::vector<Spawn> spawns = Layout(1234u + static_cast<unsigned>(run));
        RawWorld rawWorld(spawns);
        engine::Engine engine;
        BuildScene(spawns);
        engine.Frame(kDt);  // the 400 bodies enter the world
        bodiesInWorld = engine::PhysicsSystem::Get().BodyCount();
        contactCalls = 0;
        Clock::duration rawTotal{}, ourTotal{}, frameTotal{};
        // Alternate step by step so that both see the same machine state.
        for (int i = 0; i < kSteps; ++i) {
            auto t0 = Clock::now();
            rawWorld.world.Step(kDt, 8, 3);
            auto t1 = Clock::now();
            engine.Frame(kDt);
            auto t2 = Clock::now();
            rawTotal += t1 - t0;
            ourTotal += stepEnd - stepStart;
            frameTotal += t2 - t1;
            if (i % 50 == 49) {
                rawTouching += TouchingBodyPairs(rawWorld.world);
                ourTouching += engine::PhysicsSystem::Get().TouchingPairCount();
            }
        }
        calls += contactCalls;
        raw.push_back(Millis(rawTotal) / kSteps);
        ours.push_back(Millis(ourTotal) / kSteps);
        frames.push_back(Millis(frameTotal) / kSteps);
    }
    double r = Median(raw), o = Median(ours), f = Median(frames);
    double ratio = o / r;
    std::printf("physics_step: %d active bodies (circles and capsules), %d switched-off pooled copies, "
                "%gx%g arena, %d steps at %g s, median of %d runs\n",
                kBodies, kPooled, 2 * kHalfWidth, 2 * kHalfHeight, kSteps, kDt, kRuns);
    std::printf("  bodies in the engine's world:  %d (400 + the walls; pooled copies have none)\n", bodiesInWorld);
    std::printf("  raw Box2D step:                %.4f ms\n", r);
    std::printf("  engine step:                   %.4f ms (FixedUpdate dispatch + Box2D + pose sync + contacts)\n", o);
    std::printf("  whole engine frame:            %.4f ms (also Update, LateUpdate and the other systems)\n", f);
    std::printf("  contact callbacks per step:    %.1f\n", static_cast<double>(calls) / (kRuns * kSteps));
    std::printf("  touching pairs (sampled):      raw %.1f, engine %.1f\n", rawTouching / (kRuns * 10.0),
                ourTouching / (kRuns * 10.0));
    std::printf("  ratio engine / raw:            %.3f (target <= 1.3: %s)\n", ratio, ratio <= 1.3 ? "met" : "NOT met");
    bench::Report("Physics step, ours / raw Box2D (400 bodies)", ratio, "x", "<= 1.3 x", ratio <= 1.3);
    return 0;
}
