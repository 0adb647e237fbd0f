/*
 * Puts colliders into a running engine and checks what the simulation makes of them: rebound
 * speeds, contact counts, resting heights and logged warnings. The fixture's tests build a small
 * scene, advance it in frames of one physics step, then read back velocities, positions or
 * captured log lines. Contact checks rely on the ContactProbe that the scenery helpers attach,
 * which is queried by event text such as "Enter Outside". One test leaves the engine out and
 * drives ShapeBuilder on a bare Box2D world, and the last one takes its scene from a fixture file
 * instead of code.
 */
#include <gtest/gtest.h>

#include <box2d/box2d.h>

#include <cmath>
#include <functional>
#include <random>

#include "Scenery.h"
#include "engine/core/Log.h"
#include "engine/data/Assets.h"
#include "engine/physics/CapsuleCollider2D.h"
#include "engine/physics/PhysicsMaterial2D.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/ShapeBuilder.h"
#include "engine/runtime/SceneManager.h"

using namespace engine;
using namespace scenery;

namespace {

// Gives each test its own engine and log capture. Both are members, so they already exist when
// SetUp runs, and the capture is destroyed before the engine because it is declared after it.
class Colliders : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetEcho(false);
        // The flag is static, so it outlives the per-test fixture object and the search directory
        // is added once per process, not once per test.
        static bool added = false;
        if (!added) Assets::AddSearchDir(QUORVEL_FIXTURE_DIR);
        added = true;
    }
    Engine engine;
    LogCapture log;
};

// Runs until the ball's x velocity turns positive; returns its velocity then.
Vec2 BounceOff(Engine& engine, RigidBody2D& rb) {
    // The velocity is tested before stepping, so a ball that already moves right is returned
    // without a further step. The cap of 200 steps (4 seconds) ends the loop when no bounce
    // happens; the caller then gets a velocity that is not positive and its expectation fails
    // instead of hanging.
    for (int i = 0; i < 200 && rb.Velocity().x <= 0; ++i) Steps(engine, 1);
    return rb.Velocity();
}

SceneObject& LeftWall(bool box) {
    if (!box) return Wall("Wall", {{-3, -10}, {-3, 10}});
    SceneObject& o = SceneObject::Create("Wall");
    o.transform().SetPosition({-3.5f, 0});
    o.AddComponent<BoxCollider2D>().size = {1, 20};
    return o;
}

struct BounceCase {
    const char* name;
    bool boxWall;
    float speed;
};
class Bounce : public Colliders, public ::testing::WithParamInterface<BounceCase> {};

// The wall keeps its default material, so the result depends on how the two surfaces combine: the
// pair must bounce with the ball's 0.3 and have no friction. At speed 25 the ball should leave at
// 7.5, give or take 0.25. The upward speed of 1 is there to reveal any friction, which would slow
// it or turn it into spin.
TEST_P(Bounce, OutgoingNormalSpeedIsBouncinessTimesIncoming) {
    const BounceCase& c = GetParam();
    LeftWall(c.boxWall);
    SceneObject& ball = scenery::Ball("Ball", {0, 0});
    ball.GetComponent<CircleCollider2D>()->sharedMaterial = PhysicsMaterial2D::Create(0.3f, 0);
    scenery::Body(ball).SetVelocity({-c.speed, 1});
    Vec2 out = BounceOff(engine, scenery::Body(ball));
    EXPECT_NEAR(out.x, 0.3f * c.speed, 0.01f * c.speed);
    EXPECT_NEAR(out.y, 1, 1e-3f) << "no friction: the tangential speed stays";
}

// The lambda turns the case name into the test's suffix, and GoogleTest accepts only unique names
// made of letters, digits and underscores there.
INSTANTIATE_TEST_SUITE_P(Walls, Bounce,
                         ::testing::Values(BounceCase{"Edge10", false, 10}, BounceCase{"Edge25", false, 25},
                                           BounceCase{"Box10", true, 10}, BounceCase{"Box25", true, 25}),
                         [](const auto& info) { return std::string(info.param.name); });

// Selects both where the material comes from and where it is attached. Code and File attach it to
// the circle collider; Body makes it in code too but attaches it to the RigidBody2D, so the
// collider has to pick it up from there.
enum class Source { Code, File, Body };
struct MaterialCase {
    const char* name;
    Source source;
};
class SharedMaterial : public Colliders, public ::testing::WithParamInterface<MaterialCase> {};

// The ball sets 0.3 on its material before the first frame, and later changes reach every
// collider that uses it, contacts that already exist included.
TEST_P(SharedMaterial, BouncinessChangedAtRunTimeReachesEveryColliderUsingIt) {
    Ref<PhysicsMaterial2D> material = GetParam().source == Source::File
                                          ? Assets::Load<PhysicsMaterial2D>("physics/dull.physics.json")
                                          : PhysicsMaterial2D::Create(0, 0);
    ASSERT_TRUE(material);
    // Starting from zero matters: a later rebound of 0.3 or 0.8 can then come only from the
    // run-time change, not from the file or the creation call.
    EXPECT_EQ(material->bounciness, 0);
    EXPECT_EQ(material->friction, 0);
    LeftWall(false);
    SceneObject& a = scenery::Ball("A", {0, 0});
    // Five units above A, B still hits the wall, which spans y from -10 to 10, and the two balls
    // stay clear of each other.
    SceneObject& b = scenery::Ball("B", {0, 5});
    for (SceneObject* o : {&a, &b}) {
        if (GetParam().source == Source::Body)
            scenery::Body(*o).sharedMaterial = material;
        else
            o->GetComponent<CircleCollider2D>()->sharedMaterial = material;
    }
    // This step puts the colliders into the world while bounciness is still 0. An engine that
    // copied the value once at that point would fail the checks below.
    Steps(engine, 1);
    material->bounciness = 0.3f;
    scenery::Body(a).SetVelocity({-10, 0});
    scenery::Body(b).SetVelocity({-20, 0});
    EXPECT_NEAR(BounceOff(engine, scenery::Body(a)).x, 3, 0.1f);
    // B has normally bounced already while A was being stepped: both have 2.5 units to go, which
    // takes B about 0.125 seconds at speed 20 and A 0.25 at speed 10. BounceOff then returns B's
    // velocity at once, 0.3 * 20 = 6.
    EXPECT_NEAR(BounceOff(engine, scenery::Body(b)).x, 6, 0.2f);
    material->bounciness = 0.8f;
    // A is sent back right after its rebound, while it is still beside the wall, so its contact
    // from the first hit may still exist. The new 0.8 has to reach that contact as well to give 10
    // * 0.8 = 8.
    scenery::Body(a).SetVelocity({-10, 0});
    EXPECT_NEAR(BounceOff(engine, scenery::Body(a)).x, 8, 0.2f);
}

INSTANTIATE_TEST_SUITE_P(Sources, SharedMaterial,
                         ::testing::Values(MaterialCase{"MadeInCode", Source::Code},
                                           MaterialCase{"LoadedFromFile", Source::File},
                                           MaterialCase{"OnTheBody", Source::Body}),
                         [](const auto& info) { return std::string(info.param.name); });

struct CapCase {
    const char* name;
    Vec2 at;  // probe disc (radius 0.5) position, for a vertical capsule 1 wide and 3 high at the origin
    bool touches;
};
class CapsuleCaps : public Colliders, public ::testing::WithParamInterface<CapCase> {};

// Cap centres at (0, +-1) with radius 0.5: a disc touches when it is within 1 of a cap centre,
// or within 1 of the axis between them. A plain 1 x 3 box would touch at (0.8, 1.8).
TEST_P(CapsuleCaps, ContactsAtTheCapsAreThoseOfCircles) {
    for (bool horizontal : {false, true}) {
        SceneObject& capsule = SceneObject::Create("Capsule");
        auto& shape = capsule.AddComponent<CapsuleCollider2D>();
        shape.size = horizontal ? Vec2{3, 1} : Vec2{1, 3};
        shape.direction = horizontal ? CapsuleDirection2D::Horizontal : CapsuleDirection2D::Vertical;
        // Swapping x and y mirrors the probe position across the diagonal, just as the capsule is
        // mirrored, so one table serves both directions. The point (0.8, 1.8) becomes (1.8, 0.8)
        // and the expected answer stays the same.
        Vec2 at = horizontal ? Vec2{GetParam().at.y, GetParam().at.x} : GetParam().at;
        SceneObject& disc = scenery::Ball("Disc", at);
        // As a trigger, the disc reports the overlap without being pushed out of it.
        disc.GetComponent<CircleCollider2D>()->isTrigger = true;
        Steps(engine, 1);
        EXPECT_EQ(Probe(disc).Count("TriggerEnter Capsule"), GetParam().touches ? 1 : 0)
            << (horizontal ? "horizontal" : "vertical");
        // Both objects must go before the second pass. A vertical capsule left behind has the same
        // name as the horizontal one, so the next disc's count could include it.
        Destroy(capsule);
        Destroy(disc);
        Steps(engine, 1);
    }
}

// The diagonal cases sit close to either side of the limit of 1. From the cap centre (0, 1), the
// point (0.8, 1.8) is about 1.13 away and misses, while (0.7, 1.7) is about 0.99 away and touches.
// The straight cases miss or touch by 0.05.
INSTANTIATE_TEST_SUITE_P(Places, CapsuleCaps,
                         ::testing::Values(CapCase{"DiagonalOutsideCap", {0.8f, 1.8f}, false},
                                           CapCase{"DiagonalInsideCap", {0.7f, 1.7f}, true},
                                           CapCase{"AboveTop", {0, 2.05f}, false},
                                           CapCase{"OnTop", {0, 1.95f}, true},
                                           CapCase{"BesideSide", {1.05f, 0}, false},
                                           CapCase{"AtSide", {0.95f, 0}, true},
                                           CapCase{"BelowBottomCap", {-0.75f, -1.75f}, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Colliders, ChainOfEdgesHoldsFastBallsInsideTheArenaFromBothSides) {
    // The first point is repeated at the end to close the loop; without it the left side would be
    // open.
    SceneObject& arena = Wall("Arena", {{-40, -25}, {40, -25}, {40, 25}, {-40, 25}, {-40, -25}});
    auto bouncy = PhysicsMaterial2D::Create(1, 0);
    arena.GetComponent<EdgeCollider2D>()->sharedMaterial = bouncy;
    std::mt19937 random(7);
    // Scaling y by 0.6 keeps starts within 21 of the centre line, inside the walls at 25. A speed
    // of 60 covers 1.2 units per step, twice a ball's diameter of 0.6, so a ball could jump over
    // the thin edge if collisions were checked only at the end of a step.
    std::uniform_real_distribution<float> place(-35, 35), speed(-60, 60);
    std::vector<SceneObject*> balls;
    for (int i = 0; i < 30; ++i) {
        SceneObject& b = scenery::Ball("Ball", {place(random), place(random) * 0.6f}, 0.3f);
        scenery::Body(b).SetVelocity({speed(random), speed(random)});
        balls.push_back(&b);
    }
    SceneObject& outside = scenery::Ball("Outside", {45, 0}, 0.3f);
    scenery::Body(outside).SetVelocity({-30, 0});
    Steps(engine, 300);
    for (SceneObject* b : balls) {
        Vec3 p = b->transform().Position();
        EXPECT_TRUE(std::fabs(p.x) < 40 && std::fabs(p.y) < 25) << p.x << ", " << p.y;
    }
    EXPECT_GT(outside.transform().Position().x, 40);
    // Being beyond x = 40 would also hold for a ball that never arrived, so the probe must confirm
    // that the outside ball really struck the wall.
    EXPECT_GT(Probe(arena).Count("Enter Outside"), 0);
}

TEST_F(Colliders, OffsetAndScaleMoveAndResizeTheShape) {
    SceneObject& floor = Wall("Floor", {{-10, 0}, {10, 0}});
    SceneObject& box = SceneObject::Create("Box");
    box.transform().SetPosition({0, 3});
    box.transform().SetLocalScale({2, 0.5f, 1});
    // With rotation frozen the box cannot tip, so its resting height depends on size, offset and
    // scale alone.
    box.AddComponent<RigidBody2D>().freezeRotation = true;
    auto& shape = box.AddComponent<BoxCollider2D>();
    shape.size = {1, 2};    // 2 x 1 once scaled
    shape.offset = {0, -2};  // -1 once scaled: the bottom sits 1.5 below the object
    Steps(engine, 150);
    EXPECT_NEAR(box.transform().Position().y, 1.5f, 0.03f);
    // A single Enter also shows that the box settles without losing and regaining contact.
    EXPECT_EQ(Probe(floor).Count("Enter Box"), 1);
}

TEST_F(Colliders, DegenerateShapesAreLoggedAndDoNotBreakTheWorld) {
    SceneObject& a = scenery::Ball("Tiny", {0, 0});
    a.GetComponent<CircleCollider2D>()->radius = 0;
    SceneObject& w = Wall("Dot", {{1, 1}});
    Steps(engine, 5);
    EXPECT_TRUE(log.Contains("CircleCollider2D on 'Tiny' has a part smaller than 0.005 units or not a finite "
                             "number; it was enlarged or left out"));
    EXPECT_TRUE(log.Contains("EdgeCollider2D on 'Dot' needs at least two points; it has 1"));
    // An edge with too few points still counts as being in the world, even though it is reported.
    EXPECT_TRUE(w.GetComponent<EdgeCollider2D>()->InWorld());
}

// Far too large sizes (1e38 overflows inside the physics world's solvers; 1000 units on a moving
// body grinds its time-of-impact solver) are bounded, and the warning names the object and the field.
TEST_F(Colliders, HugeSizesAreBoundedWithAWarningNamingTheObjectAndTheField) {
    // Each row holds the oversized field and the end of the warning it should cause. The limit
    // does not follow from having a body alone: the trigger circle has none and still gets the
    // moving limit of 10, while the plain box and edge without a body get 1000.
    struct Case {
        const char* type;
        const char* field;
        bool body;          // on a dynamic body; else body-less
        const char* bound;  // the warning's end
        std::function<void(SceneObject&)> add;
    } cases[] = {
        {"CircleCollider2D", "radius", true, "10 units, the most for a moving shape; it was bounded to 10",
         [](SceneObject& o) { o.AddComponent<CircleCollider2D>().radius = 1e38f; }},
        {"CircleCollider2D", "offset", true, "10 units, the most for a moving shape; it was bounded to 10",
         [](SceneObject& o) { o.AddComponent<CircleCollider2D>().offset = {-1e38f, 0}; }},
        {"BoxCollider2D", "size", true, "10 units, the most for a moving shape; it was bounded to 10",
         [](SceneObject& o) { o.AddComponent<BoxCollider2D>().size = {1, 1000}; }},
        {"CapsuleCollider2D", "size", true, "10 units, the most for a moving shape; it was bounded to 10",
         [](SceneObject& o) { o.AddComponent<CapsuleCollider2D>().size = {1e38f, 1e38f}; }},
        {"CircleCollider2D", "radius", false, "10 units, the most for a moving shape; it was bounded to 10",
         [](SceneObject& o) {
             auto& c = o.AddComponent<CircleCollider2D>();
             c.radius = 1e38f;
             c.isTrigger = true;  // rides a moving body
         }},
        {"BoxCollider2D", "size", false, "1000 units, the most for a fixed shape; it was bounded to 1000",
         [](SceneObject& o) { o.AddComponent<BoxCollider2D>().size = {1e38f, 2}; }},
        {"EdgeCollider2D", "points", false, "1000 units, the most for a fixed shape; it was bounded to 1000",
         [](SceneObject& o) { o.AddComponent<EdgeCollider2D>().points = {{-1e38f, 0}, {1e38f, 0}}; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type + std::string(" ") + c.field + (c.body ? " on a body" : ""));
        // Clearing here keeps a warning from an earlier row from satisfying this one, as several
        // rows expect nearly the same text.
        log.Clear();
        SceneObject& o = SceneObject::Create("Huge");
        o.transform().SetPosition({0, 10});
        if (c.body) o.AddComponent<RigidBody2D>().gravityScale = 0;
        c.add(o);
        SceneObject& ball = scenery::Ball("Ball", {0, 0});
        Steps(engine, 20);
        EXPECT_TRUE(log.Contains(std::string(c.type) + " on 'Huge': field '" + c.field +
                                 "' (with the object's scale) reaches beyond " + c.bound))
            << ::testing::PrintToString(log.Texts());
        EXPECT_EQ(log.Count(LogLevel::Error), 0) << ::testing::PrintToString(log.Texts());
        for (SceneObject* x : {&o, &ball}) {
            // A NaN or infinity born in one object can spread through the solver, so the ordinary
            // ball is checked along with the huge one.
            Vec3 p = x->transform().Position();
            EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y)) << x->name;
        }
        Destroy(o);
        Destroy(ball);
        Steps(engine, 1);
    }
}

// The world is never stepped; the test inspects the fixtures as built. They land in `made` in the
// order of the calls, which the indexes below rely on.
TEST(ShapeBuilderBounds, ShapesReachNoFurtherThanTheBoundOfTheirBody) {
    b2World world(b2Vec2(0, 0));
    for (b2BodyType type : {b2_staticBody, b2_dynamicBody}) {
        SCOPED_TRACE(type);
        b2BodyDef bodyDef;
        bodyDef.type = type;
        b2Body* body = world.CreateBody(&bodyDef);
        b2FixtureDef def;
        std::vector<b2Fixture*> made;
        ShapeBuilder builder(*body, def, made);
        const float bound = type == b2_staticBody ? ShapeBuilder::kMaxFixedSize : ShapeBuilder::kMaxMovingSize;
        EXPECT_EQ(builder.MaxSize(), bound);
        builder.Circle({3e38f, -2}, 1e38f);
        // The second argument holds half extents, so a y of 2 gives an upper bound of 2. The
        // string is the field name to report if the box has to be bounded.
        builder.Box({0, 0}, {5e37f, 2}, "size");
        builder.Circle({0, 0}, 4);
        ASSERT_EQ(made.size(), 3u);
        // Extents are bounded (a diameter, a full width); positions are bounded as they are.
        auto* circle = static_cast<b2CircleShape*>(made[0]->GetShape());
        EXPECT_FLOAT_EQ(circle->m_radius, bound / 2);
        EXPECT_FLOAT_EQ(circle->m_p.x, bound);
        EXPECT_FLOAT_EQ(circle->m_p.y, -2);
        b2AABB box;
        made[1]->GetShape()->ComputeAABB(&box, body->GetTransform(), 0);
        // The tolerance leaves room for the thin skin that Box2D adds around polygons when it
        // computes their bounding box.
        EXPECT_NEAR(box.upperBound.x, bound / 2, 0.1f);
        EXPECT_NEAR(box.upperBound.y, 2, 0.1f);
        EXPECT_FLOAT_EQ(static_cast<b2CircleShape*>(made[2]->GetShape())->m_radius, 4) << "within the bound: kept";
        // The small circle adds no entry, since its diameter of 8 fits even the moving limit.
        EXPECT_EQ(builder.Bounded(), (std::vector<std::string>{"offset", "radius", "size"}));
    }
}

TEST_F(Colliders, AHugeColliderInSceneDataIsBoundedAndTheWorldRunsOn) {
    ASSERT_TRUE(engine.LoadSceneNow(std::string(QUORVEL_FIXTURE_DIR) + "/physics/bad/huge_collider.json",
                                    LoadSceneMode::Single));
    Steps(engine, 100);
    EXPECT_TRUE(log.Contains("CircleCollider2D on 'Giant': field 'radius'")) << ::testing::PrintToString(log.Texts());
    EXPECT_EQ(log.Count(LogLevel::Error), 0) << ::testing::PrintToString(log.Texts());
    // Exactly one warning after 100 steps means the message is not repeated from frame to frame.
    EXPECT_EQ(log.Count(LogLevel::Warning), 1) << ::testing::PrintToString(log.Texts());
    for (auto& o : SceneManager::GetActiveScene()->Objects()) {
        Vec3 p = o->transform().Position();
        EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y)) << o->name;
    }
}

}  // namespace
