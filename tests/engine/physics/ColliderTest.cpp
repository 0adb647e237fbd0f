/*
 * Checks collider shapes and shared materials by what bodies do when they meet them: rebound
 * speed, trigger entries, resting height, or staying on one side of a line. Each test sets up its
 * shapes, runs the engine through Steps or BounceOff, and reads velocities, poses, probe journals
 * or the log. Bounce, SharedMaterial and CapsuleCaps run one scenario over a table of cases, all
 * on the Colliders fixture.
 */
#include <gtest/gtest.h>

#include <random>

#include "Scenery.h"
#include "engine/core/Log.h"
#include "engine/data/Assets.h"
#include "engine/physics/CapsuleCollider2D.h"
#include "engine/physics/PhysicsMaterial2D.h"
#include "engine/physics/PhysicsSystem.h"

using namespace engine;
using namespace scenery;

namespace {

class Colliders : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetEcho(false);
        // SetUp runs before each test; the static flag outlives the fixture, so the directory is
        // added once per process.
        static bool added = false;
        if (!added) Assets::AddSearchDir(QUORVEL_FIXTURE_DIR);
        added = true;
    }
    Engine engine;
    LogCapture log;
};

// Runs until the ball's x velocity turns positive; returns its velocity then.
Vec2 BounceOff(Engine& engine, RigidBody2D& rb) {
    // Needs a velocity that is not yet positive, otherwise it returns without a step. The limit of
    // 200 steps is 4 seconds; a ball that does not bounce by then comes back with x at or below 0
    // and fails the caller's check.
    for (int i = 0; i < 200 && rb.Velocity().x <= 0; ++i) Steps(engine, 1);
    return rb.Velocity();
}

SceneObject& LeftWall(bool box) {
    if (!box) return Wall("Wall", {{-3, -10}, {-3, 10}});
    SceneObject& o = SceneObject::Create("Wall");
    // Half the width of 1 puts the box's face at -3.5 + 0.5 = -3, the same place as the edge wall,
    // so both kinds meet the ball alike.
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

TEST_P(Bounce, OutgoingNormalSpeedIsBouncinessTimesIncoming) {
    const BounceCase& c = GetParam();
    LeftWall(c.boxWall);
    SceneObject& ball = scenery::Ball("Ball", {0, 0});
    // LeftWall sets no material, so the full 0.3 must come from the ball's side: 10 comes back as
    // 3, 25 as 7.5.
    ball.GetComponent<CircleCollider2D>()->sharedMaterial = PhysicsMaterial2D::Create(0.3f, 0);
    scenery::Body(ball).SetVelocity({-c.speed, 1});
    Vec2 out = BounceOff(engine, scenery::Body(ball));
    EXPECT_NEAR(out.x, 0.3f * c.speed, 0.01f * c.speed);
    EXPECT_NEAR(out.y, 1, 1e-3f) << "no friction: the tangential speed stays";
}

INSTANTIATE_TEST_SUITE_P(Walls, Bounce,
                         ::testing::Values(BounceCase{"Edge10", false, 10}, BounceCase{"Edge25", false, 25},
                                           BounceCase{"Box10", true, 10}, BounceCase{"Box25", true, 25}),
                         [](const auto& info) { return std::string(info.param.name); });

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
    EXPECT_EQ(material->bounciness, 0);
    EXPECT_EQ(material->friction, 0);
    LeftWall(false);
    SceneObject& a = scenery::Ball("A", {0, 0});
    SceneObject& b = scenery::Ball("B", {0, 5});
    // Both balls share one material object. In the Body case it sits on the rigid body, and the
    // test gives the colliders none.
    for (SceneObject* o : {&a, &b}) {
        if (GetParam().source == Source::Body)
            scenery::Body(*o).sharedMaterial = material;
        else
            o->GetComponent<CircleCollider2D>()->sharedMaterial = material;
    }
    // Brings the bodies and colliders into the world with bounciness 0 first; without this step
    // the test would not cover a later change.
    Steps(engine, 1);
    material->bounciness = 0.3f;
    scenery::Body(a).SetVelocity({-10, 0});
    scenery::Body(b).SetVelocity({-20, 0});
    EXPECT_NEAR(BounceOff(engine, scenery::Body(a)).x, 3, 0.1f);
    // B is faster and hits the wall while A's rebound is awaited, so this call returns at once
    // with 20 x 0.3 = 6.
    EXPECT_NEAR(BounceOff(engine, scenery::Body(b)).x, 6, 0.2f);
    material->bounciness = 0.8f;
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
        // Swapping x and y mirrors the scene on the diagonal, so one table serves both directions:
        // (0.8, 1.8) beside the upright capsule becomes (1.8, 0.8) beside the lying one.
        Vec2 at = horizontal ? Vec2{GetParam().at.y, GetParam().at.x} : GetParam().at;
        SceneObject& disc = scenery::Ball("Disc", at);
        // As a trigger the disc reports the overlap without being pushed out of its place.
        disc.GetComponent<CircleCollider2D>()->isTrigger = true;
        Steps(engine, 1);
        EXPECT_EQ(Probe(disc).Count("TriggerEnter Capsule"), GetParam().touches ? 1 : 0)
            << (horizontal ? "horizontal" : "vertical");
        // Destroyed objects go at the end of a frame, so one step clears the scene before the
        // second direction.
        Destroy(capsule);
        Destroy(disc);
        Steps(engine, 1);
    }
}

// Distances from the nearest cap centre decide the diagonal cases: (0.8, 1.8) is 1.13 from (0, 1)
// and misses, (0.7, 1.7) is 0.99 and touches, (-0.75, -1.75) is 1.06 from (0, -1) and misses. The
// straight cases lie 0.05 to either side of the limit.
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
    SceneObject& arena = Wall("Arena", {{-40, -25}, {40, -25}, {40, 25}, {-40, 25}, {-40, -25}});
    auto bouncy = PhysicsMaterial2D::Create(1, 0);
    arena.GetComponent<EdgeCollider2D>()->sharedMaterial = bouncy;
    std::mt19937 random(7);
    // Up to 60 per axis is 1.2 units a step, twice the ball's width of 0.6, so a check of end
    // positions alone would let balls skip the line.
    std::uniform_real_distribution<float> place(-35, 35), speed(-60, 60);
    std::vector<SceneObject*> balls;
    for (int i = 0; i < 30; ++i) {
        SceneObject& b = scenery::Ball("Ball", {place(random), place(random) * 0.6f}, 0.3f);
        scenery::Body(b).SetVelocity({speed(random), speed(random)});
        balls.push_back(&b);
    }
    // Starts 5 beyond the right wall and heads inward at 0.6 a step, so it reaches the line from
    // outside after about 8 steps.
    SceneObject& outside = scenery::Ball("Outside", {45, 0}, 0.3f);
    scenery::Body(outside).SetVelocity({-30, 0});
    Steps(engine, 300);
    for (SceneObject* b : balls) {
        Vec3 p = b->transform().Position();
        EXPECT_TRUE(std::fabs(p.x) < 40 && std::fabs(p.y) < 25) << p.x << ", " << p.y;
    }
    EXPECT_GT(outside.transform().Position().x, 40);
    EXPECT_GT(Probe(arena).Count("Enter Outside"), 0);
}

TEST_F(Colliders, OffsetAndScaleMoveAndResizeTheShape) {
    SceneObject& floor = Wall("Floor", {{-10, 0}, {10, 0}});
    SceneObject& box = SceneObject::Create("Box");
    box.transform().SetPosition({0, 3});
    box.transform().SetLocalScale({2, 0.5f, 1});
    box.AddComponent<RigidBody2D>().freezeRotation = true;
    auto& shape = box.AddComponent<BoxCollider2D>();
    shape.size = {1, 2};    // 2 x 1 once scaled
    shape.offset = {0, -2};  // -1 once scaled: the bottom sits 1.5 below the object
    Steps(engine, 150);
    EXPECT_NEAR(box.transform().Position().y, 1.5f, 0.03f);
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
    // With one point there is no edge, yet the collider still counts as being in the world.
    EXPECT_TRUE(w.GetComponent<EdgeCollider2D>()->InWorld());
}

}  // namespace
