/*
 * Checks which contact callbacks reach each side of a pair, in what order and in which step. Tests
 * place balls, walls and trigger fields, run Steps, and compare the journals kept by the objects'
 * probes; TouchingPairCount and BodyCount confirm that the physics side has let go too. Between
 * steps or inside a callback, objects are switched off, destroyed, cloned, moved, resized or
 * turned into triggers. Switching off reports exits at once, or after the queued events when done
 * inside a callback, while destroying reports them at the end of the frame.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "Scenery.h"
#include "engine/core/Log.h"
#include "engine/physics/PhysicsSystem.h"

using namespace engine;
using namespace scenery;

namespace {

class Contacts : public ::testing::Test {
protected:
    void SetUp() override { Log::SetEcho(false); }
    Engine engine;
    LogCapture log;
    PhysicsSystem& physics = PhysicsSystem::Get();
};

// Enter, then Stay for every later step while touching (asleep too), then one Exit.
TEST_F(Contacts, BallRestingOnAWallGetsEnterThenStayEveryStepThenExit) {
    SceneObject& floor = Wall("Floor", {{-10, 0}, {10, 0}});
    SceneObject& ball = scenery::Ball("Ball", {0, 0.6f}, 0.5f, 1);
    RigidBody2D& rb = scenery::Body(ball);
    bool slept = false;
    int steps = 0;
    // Sleep is noted from inside the steps, because by the end the push has set the ball moving
    // again.
    Probe(ball).onFixedUpdate = [&] { slept = slept || rb.IsSleeping(); };
    // The fall's length in steps is left open; the limit of 50 keeps a missing contact from
    // looping forever.
    while (Probe(ball).journal.empty() && steps < 50) {
        Steps(engine, 1);
        ++steps;
    }
    ASSERT_EQ(Probe(ball).journal, std::vector<std::string>{"Enter Floor"});
    Steps(engine, 60);
    // With gravity off the ball leaves at a steady 5 x 0.02 = 0.1 per step and does not fall back,
    // so the 10 steps hold just one exit.
    rb.gravityScale = 0;
    rb.SetVelocity({0, 5});
    Steps(engine, 10);
    // The step after the push still starts touching: 60 + 1 stays.
    std::vector<std::string> expected{"Enter Floor"};
    expected.insert(expected.end(), 61, "Stay Floor");
    expected.push_back("Exit Floor");
    EXPECT_EQ(Probe(ball).journal, expected);
    EXPECT_TRUE(slept) << "a sleeping body still reports its contact every step";
    // Both journals must match line by line, with only the other object's name changed: "Stay
    // Floor" becomes "Stay Ball".
    for (auto& e : expected) e.replace(e.find("Floor"), 5, "Ball");
    EXPECT_EQ(Probe(floor).journal, expected);

    // collider, gameObject and rigidbody describe the other party, while otherCollider and
    // otherRigidbody belong to the receiver. The floor has no body, so rigidbody is empty here.
    const Collision2D& enter = Probe(ball).collisions.front();
    EXPECT_EQ(enter.collider.Get(), floor.GetComponent<EdgeCollider2D>());
    EXPECT_EQ(enter.otherCollider.Get(), ball.GetComponent<CircleCollider2D>());
    EXPECT_EQ(enter.gameObject.Get(), &floor);
    EXPECT_EQ(enter.tag(), "Untagged");
    EXPECT_FALSE(enter.rigidbody);
    EXPECT_EQ(enter.otherRigidbody.Get(), &rb);
    EXPECT_NEAR(enter.normal.x, 0, 1e-4f);
    EXPECT_NEAR(enter.normal.y, 1, 1e-4f);
    EXPECT_NEAR(enter.point.y, 0, 0.02f);
    EXPECT_GT(enter.relativeVelocity.y, 0) << "the floor's velocity minus the falling ball's";
    const Collision2D& seenByFloor = Probe(floor).collisions.front();
    EXPECT_EQ(seenByFloor.rigidbody.Get(), &rb);
    // The normal points towards the receiver, so the ball's (0, 1) is (0, -1) for the floor.
    EXPECT_NEAR(seenByFloor.normal.y, -1, 1e-4f);
    EXPECT_LT(seenByFloor.relativeVelocity.y, 0);
}

enum class Off { FieldObject, BallObject, FieldCollider, BallCollider, BallBody, DestroyBall, DestroyField };
struct OffCase {
    const char* name;
    Off what;
};
class TriggerOff : public Contacts, public ::testing::WithParamInterface<OffCase> {};

// The freeze field relies on an exit for everything inside it, whichever side goes.
TEST_P(TriggerOff, SwitchingEitherSideOffReportsTheTriggerExitToBoth) {
    SceneObject& field = Field("Field", {0, 0}, 2);
    SceneObject& ball = scenery::Ball("Ball", {0.5f, 0});
    Steps(engine, 2);
    ASSERT_EQ(Probe(field).journal, std::vector<std::string>{"TriggerEnter Ball"});
    ASSERT_EQ(Probe(ball).journal, std::vector<std::string>{"TriggerEnter Field"});
    // Fetched while both objects are on, so the journals can be read after either is switched off.
    ContactProbe& fieldProbe = Probe(field);
    ContactProbe& ballProbe = Probe(ball);
    bool destroys = false;
    switch (GetParam().what) {
        case Off::FieldObject: field.SetActive(false); break;
        case Off::BallObject: ball.SetActive(false); break;
        case Off::FieldCollider: field.GetComponent<CircleCollider2D>()->SetEnabled(false); break;
        case Off::BallCollider: ball.GetComponent<CircleCollider2D>()->SetEnabled(false); break;
        case Off::BallBody: scenery::Body(ball).SetEnabled(false); break;
        case Off::DestroyBall: Destroy(ball); destroys = true; break;
        case Off::DestroyField: Destroy(field); destroys = true; break;
    }
    if (destroys) {
        EXPECT_EQ(fieldProbe.journal.size(), 1u) << "a destroyed object lives until the end of the frame";
        Steps(engine, 1);
        // After the step the destroyed object's probe is gone too, so only the other side can be
        // asked.
        SceneObject& survivor = GetParam().what == Off::DestroyBall ? field : ball;
        EXPECT_EQ(Probe(survivor).journal.back(), GetParam().what == Off::DestroyBall ? "TriggerExit Ball"
                                                                                       : "TriggerExit Field");
        EXPECT_EQ(physics.TouchingPairCount(), 0);
        return;
    }
    // At once, to both sides, the switched-off one included.
    EXPECT_EQ(fieldProbe.journal, (std::vector<std::string>{"TriggerEnter Ball", "TriggerExit Ball"}));
    EXPECT_EQ(ballProbe.journal, (std::vector<std::string>{"TriggerEnter Field", "TriggerExit Field"}));
    EXPECT_EQ(physics.TouchingPairCount(), 0);
    Steps(engine, 3);
    EXPECT_EQ(fieldProbe.journal.size(), 2u);
    // Back on: a new enter at the next step.
    field.SetActive(true);
    ball.SetActive(true);
    field.GetComponent<CircleCollider2D>()->SetEnabled(true);
    ball.GetComponent<CircleCollider2D>()->SetEnabled(true);
    scenery::Body(ball).SetEnabled(true);
    Steps(engine, 1);
    EXPECT_EQ(fieldProbe.journal.back(), "TriggerEnter Ball");
    EXPECT_EQ(ballProbe.Count("TriggerEnter Field"), 2);
}

INSTANTIATE_TEST_SUITE_P(Sides, TriggerOff,
                         ::testing::Values(OffCase{"FieldObject", Off::FieldObject}, OffCase{"BallObject", Off::BallObject},
                                           OffCase{"FieldCollider", Off::FieldCollider},
                                           OffCase{"BallCollider", Off::BallCollider}, OffCase{"BallBody", Off::BallBody},
                                           OffCase{"DestroyBall", Off::DestroyBall},
                                           OffCase{"DestroyField", Off::DestroyField}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Contacts, TriggersGetNoStayAndLetBodiesPass) {
    SceneObject& field = Field("Field", {0, 0}, 1);
    SceneObject& ball = scenery::Ball("Ball", {-3, 0});
    // In 1.2 seconds the ball travels 12 units, from -3 to 9, touching the field between -1.5 and
    // 1.5; the unchanged speed shows that nothing held it back.
    scenery::Body(ball).SetVelocity({10, 0});
    Steps(engine, 60);
    EXPECT_EQ(Probe(field).journal, (std::vector<std::string>{"TriggerEnter Ball", "TriggerExit Ball"}));
    EXPECT_NEAR(scenery::Body(ball).Velocity().x, 10, 1e-4f);
}

// Four objects touch the ball in the same step. The ball's first enter callback switches one of
// them off, destroys one, clones one and sets the last one's velocity; one callback throws.
TEST_F(Contacts, CallbacksMaySwitchOffDestroyAndInstantiateWithoutLosingQueuedEvents) {
    SceneObject& ball = scenery::Ball("Ball", {0, 0}, 1);
    // Radii of 1 and 0.5 touch at 1.5, so 1.499 is an overlap of 0.001 on all four sides.
    SceneObject& off = scenery::Ball("Off", {1.499f, 0});
    SceneObject& gone = scenery::Ball("Gone", {-1.499f, 0});
    SceneObject& cloned = scenery::Ball("Cloned", {0, 1.499f});
    SceneObject& pushed = scenery::Ball("Pushed", {0, -1.499f});
    // Light against the ball, so their pushes hardly move it.
    for (SceneObject* o : {&off, &gone, &cloned, &pushed}) scenery::Body(*o).mass = 0.01f;
    // The overlap starts in the first step: every contact begins at once.
    SceneObject* clone = nullptr;
    int calls = 0;
    Probe(ball).onEnter = [&](const Collision2D&) {
        // Only the first of the four enters acts; the other three must still arrive after the
        // throw below.
        if (calls++ > 0) return;
        off.SetActive(false);
        Destroy(gone);
        clone = &Instantiate(cloned);
        // Moved away before it takes part in a step, or it would start on top of Cloned and touch
        // the ball.
        clone->transform().SetPosition({30, 0});
        scenery::Body(*clone).SetVelocity({0, 1});
        scenery::Body(pushed).SetVelocity({0, -20});
        throw std::runtime_error("boom");
    };
    int goneEnters = 0;
    // Counted in a local, because Gone and its probe are destroyed before the checks run.
    Probe(gone).onEnter = [&](const Collision2D&) { ++goneEnters; };
    Steps(engine, 1);
    EXPECT_TRUE(log.Contains("boom (in ContactProbe.OnCollisionEnter on 'Ball')"));
    // Every enter was delivered, the switched-off object's too, followed by its exit.
    EXPECT_EQ(goneEnters, 1);
    for (SceneObject* o : {&off, &cloned, &pushed}) EXPECT_EQ(Probe(*o).Count("Enter Ball"), 1) << o->name;
    EXPECT_EQ(Probe(off).journal, (std::vector<std::string>{"Enter Ball", "Exit Ball"}));
    // Exits of a switch-off come after the events already queued; a destroyed object's at the
    // end of the frame.
    const auto& j = Probe(ball).journal;
    // Four enters, then one exit for each object taken away; Cloned and Pushed add none in this
    // step.
    ASSERT_EQ(j.size(), 6u);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(j[i].rfind("Enter ", 0), 0u) << j[i];
    EXPECT_EQ(j[4], "Exit Off");
    EXPECT_EQ(j[5], "Exit Gone");
    ASSERT_NE(clone, nullptr);
    EXPECT_TRUE(Probe(*clone).journal.empty());
    Steps(engine, 30);
    EXPECT_EQ(Probe(ball).Count("Exit Pushed"), 1);
    // 30 steps x 0.02 x 1 = 0.6, so the velocity set inside the callback reached the clone's body.
    EXPECT_NEAR(clone->transform().Position().y, 0.6f, 0.05f);
    EXPECT_NEAR(scenery::Body(pushed).Velocity().y, -20, 0.5f);
    EXPECT_EQ(physics.BodyCount(), 4);  // ball, cloned, pushed, clone
    EXPECT_EQ(physics.TouchingPairCount(), 1);  // the ball still touches "Cloned"
    EXPECT_GT(Probe(ball).Count("Stay Cloned"), 0);
}

// A pooled enemy killed by the ball while inside the freeze field: the field's exit reaches it
// although the kill came from another contact of the same step.
TEST_F(Contacts, SwitchOffInsideACallbackReportsTheExitsOfItsOtherContacts) {
    // The field spans 2 to 8 and the enemy sits inside it at 4. Starting at 0 and gaining 0.6 a
    // step, the ball with radius 0.5 enters the field past x 1.5 and meets the enemy at about 3.
    SceneObject& field = Field("Field", {5, 0}, 3);
    SceneObject& ball = scenery::Ball("Ball", {0, 0});
    SceneObject& enemy = scenery::Ball("Enemy", {4, 0});
    Steps(engine, 1);
    ASSERT_EQ(Probe(field).journal, std::vector<std::string>{"TriggerEnter Enemy"});
    // Trigger contacts do not run onEnter, so the field is not switched off here; gameObject is
    // the enemy.
    Probe(ball).onEnter = [&](const Collision2D& c) { c.gameObject->SetActive(false); };
    scenery::Body(ball).SetVelocity({30, 0});
    Steps(engine, 10);
    EXPECT_FALSE(enemy.activeSelf());
    EXPECT_EQ(Probe(ball).journal, (std::vector<std::string>{"TriggerEnter Field", "Enter Enemy", "Exit Enemy"}));
    EXPECT_EQ(Probe(field).journal,
              (std::vector<std::string>{"TriggerEnter Enemy", "TriggerEnter Ball", "TriggerExit Enemy"}));
    const auto& j = Probe(enemy).journal;
    ASSERT_EQ(j.size(), 4u);
    EXPECT_EQ(j[0], "TriggerEnter Field");
    EXPECT_EQ(j[1], "Enter Ball");
    EXPECT_EQ(Probe(enemy).Count("Exit Ball"), 1);
    EXPECT_EQ(Probe(enemy).Count("TriggerExit Field"), 1);
}

struct RiderCase {
    const char* name;
    bool target;  // what the moving trigger meets: a body (true) or a fixed wall (false)
};
class Rider : public Contacts, public ::testing::WithParamInterface<RiderCase> {};

// The guardian orbs are triggers without a body, moved by their parent's transform.
TEST_P(Rider, BodylessTriggerMovedByItsParentMeetsBodiesAndWalls) {
    SceneObject& group = SceneObject::Create("Group");
    SceneObject& orb = Field("Orb", {1.5f, 0}, 0.3f, &group.transform());
    if (GetParam().target)
        scenery::Ball("Target", {6, 0});
    else
        Wall("Target", {{6, -1}, {6, 1}});
    // In the wall case the orb stops near (5.7, 0), about 0.58 from this centre and thus within
    // the two radii of 0.3 + 0.3, and still no event may come.
    Field("Other", {6, 0.5f}, 0.3f);  // another body-less trigger: never met
    // The parent moves 0.1 before each step. The loop ends at the first event, near 5.2 for the
    // ball (radii 0.3 + 0.5) and 5.7 for the wall, after about 37 or 42 rounds; the tolerance of
    // 0.11 below allows one move of overshoot.
    for (int i = 0; i < 60 && Probe(orb).journal.empty(); ++i) {
        group.transform().Translate({0.1f, 0, 0});
        Steps(engine, 1);
    }
    EXPECT_EQ(Probe(orb).journal, std::vector<std::string>{"TriggerEnter Target"});
    EXPECT_NEAR(orb.transform().Position().x, 6 - (GetParam().target ? 0.8f : 0.3f), 0.11f);
    group.transform().SetPosition({-10, 0});
    Steps(engine, 1);
    EXPECT_EQ(Probe(orb).journal.back(), "TriggerExit Target");
    EXPECT_EQ(Probe(orb).Count("TriggerEnter Other"), 0);
}

INSTANTIATE_TEST_SUITE_P(Targets, Rider,
                         ::testing::Values(RiderCase{"Body", true}, RiderCase{"Wall", false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Contacts, GrowingColliderKeepsItsContactAndPushesItselfOut) {
    SceneObject& floor = Wall("Floor", {{-10, 0}, {10, 0}});
    SceneObject& ball = scenery::Ball("Ball", {0, 0.5f}, 0.5f, 1);
    Steps(engine, 30);
    ASSERT_EQ(Probe(ball).Count("Enter Floor"), 1);
    // The radius goes from 0.5 to 1, which sinks the ball 0.5 into the floor. It must rise to y 1
    // under the same contact, with no exit and second enter.
    ball.transform().SetLocalScale({2, 2, 1});  // a level-up makes the ball larger
    Steps(engine, 30);
    EXPECT_EQ(Probe(ball).Count("Enter Floor"), 1);
    EXPECT_EQ(Probe(ball).Count("Exit Floor"), 0);
    EXPECT_EQ(Probe(floor).Count("Exit Ball"), 0);
    EXPECT_EQ(Probe(ball).journal.back(), "Stay Floor");
    EXPECT_NEAR(ball.transform().Position().y, 1.0f, 0.03f);
}

TEST_F(Contacts, TurningIntoATriggerEndsTheCollisionAndStartsATriggerContact) {
    Wall("Floor", {{-10, 0}, {10, 0}});
    SceneObject& ball = scenery::Ball("Ball", {0, 0.5f}, 0.5f, 0);
    // Two steps give Enter and Stay. The next two add Exit before TriggerEnter and nothing more,
    // as triggers get no stay.
    Steps(engine, 2);
    ball.GetComponent<CircleCollider2D>()->isTrigger = true;
    Steps(engine, 2);
    EXPECT_EQ(Probe(ball).journal, (std::vector<std::string>{"Enter Floor", "Stay Floor", "Exit Floor",
                                                             "TriggerEnter Floor"}));
}

}  // namespace
