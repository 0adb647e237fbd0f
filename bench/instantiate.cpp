// Instantiating 3,000 copies of a switched-off template with six components, as the enemy pool
// does at scene load. Target: all 3,000 in under 20 ms.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "bench/BenchReport.h"
#include "engine/runtime/Engine.h"
#include "engine/core/Log.h"
#include "engine/data/ComponentRegistry.h"

namespace {
struct Stats : engine::Component {
    int name = 0, ac = 0, grade = 0;
    bool inflict = false;
    // Each call on f hands back something callable, so the name and member-pointer pairs chain in
    // one expression.
    static void Describe(engine::Fields<Stats>& f) {
        f("name", &Stats::name)("ac", &Stats::ac)("grade", &Stats::grade)("inflict", &Stats::inflict);
    }
};
struct Mover : engine::Component {
    float speed = 1, friction = 0.3f;
    engine::Ref<engine::SceneObject> player;
    static void Describe(engine::Fields<Mover>& f) {
        f("speed", &Mover::speed)("friction", &Mover::friction)("player", &Mover::player);
    }
};
struct Look : engine::Component {
    engine::Color color;
    int order = 0;
    static void Describe(engine::Fields<Look>& f) { f("color", &Look::color)("order", &Look::order); }
};
struct Body : engine::Component {
    float mass = 1, drag = 0;
    engine::Vec2 velocity;
    static void Describe(engine::Fields<Body>& f) {
        f("mass", &Body::mass)("drag", &Body::drag)("velocity", &Body::velocity);
    }
};
struct Shape : engine::Component {
    engine::Vec2 size{1, 2};
    bool trigger = false;
    static void Describe(engine::Fields<Shape>& f) { f("size", &Shape::size)("trigger", &Shape::trigger); }
};
struct Shooter : engine::Component {
    // Starts with two elements, so every Shooter built owns a heap block, unlike the plain numbers
    // in the other components.
    std::vector<float> delays{0.5f, 1.0f};
    engine::Ref<engine::SceneObject> bullet;
    static void Describe(engine::Fields<Shooter>& f) { f("delays", &Shooter::delays)("bullet", &Shooter::bullet); }
};
QUORVEL_COMPONENT(Stats);
QUORVEL_COMPONENT(Mover);
QUORVEL_COMPONENT(Look);
QUORVEL_COMPONENT(Body);
QUORVEL_COMPONENT(Shape);
QUORVEL_COMPONENT(Shooter);
}  // namespace

int main() {
    engine::Log::SetEcho(false);
    std::vector<double> totals;
    // An odd number of runs gives the sorted totals a true middle element.
    for (int run = 0; run < 7; ++run) {
        // Built anew for each run and destroyed at the end of the loop body, so copies never pile
        // up from run to run and teardown stays outside the timed span.
        engine::Engine engine;
        engine::SceneObject& pool = engine::SceneObject::Create("Pool");
        engine::SceneObject& player = engine::SceneObject::Create("Player");
        engine::SceneObject& proto = engine::SceneObject::Create("0");
        // Switched off before any component is added, so the template is already inactive while it
        // is being assembled.
        proto.SetActive(false);
        proto.AddComponent<Stats>();
        // The target lies outside the template's own hierarchy; Shooter's bullet, by contrast, is
        // left at its default.
        proto.AddComponent<Mover>().player = engine::Ref<engine::SceneObject>(&player);
        proto.AddComponent<Look>();
        proto.AddComponent<Body>();
        proto.AddComponent<Shape>();
        proto.AddComponent<Shooter>();
        // The clock starts only once the template is complete, so engine start-up and scene setup
        // are not counted.
        auto start = std::chrono::steady_clock::now();
        // The pool's transform is passed as parent, so the cost of placing each copy under it is
        // part of the figure.
        for (int i = 0; i < 3000; ++i) engine::Instantiate(proto, &pool.transform());
        auto end = std::chrono::steady_clock::now();
        totals.push_back(std::chrono::duration<double, std::milli>(end - start).count());
    }
    // Both the median and totals.front(), printed as the minimum, depend on this order.
    std::sort(totals.begin(), totals.end());
    // With 7 totals the index is 7 / 2 = 3, the fourth smallest.
    double median = totals[totals.size() / 2];
    // Milliseconds times 1000 over 3000 copies gives microseconds each: 18 ms comes to 6 us per
    // copy.
    std::printf("instantiate 3000 copies x 6 components: median %.2f ms total, %.2f us per copy (min %.2f ms)\n",
                median, median * 1000.0 / 3000, totals.front());
    std::printf("target < 20 ms: %s\n", median < 20 ? "met" : "NOT met");
    // A missed target shows only in the printed text and this line's met value; the exit status is
    // 0 either way.
    bench::Report("Instantiate 3,000 pooled copies", median, "ms", "< 20 ms", median < 20);
    return 0;
}
