/*
 * Checks how physics settings are read from files, both good and bad. Scenes are loaded through
 * the engine and their components compared with the fixture's values, or the load is expected to
 * fail with one precise error. Materials are loaded through Assets and fall back to a default
 * surface when their file cannot be used. The two kinds of failure differ: a malformed scene field
 * stops the load, while a missing material leaves the scene usable.
 */
#include <gtest/gtest.h>

#include "Scenery.h"
#include "engine/core/Log.h"
#include "engine/runtime/SceneManager.h"
#include "engine/data/Assets.h"
#include "engine/physics/CapsuleCollider2D.h"
#include "engine/physics/PhysicsMaterial2D.h"
#include "engine/physics/PhysicsSystem.h"

using namespace engine;

namespace {

// Scenes are opened by this full path. Materials are instead named relative to the search
// directory registered in SetUp, such as "physics/none.physics.json".
std::string Fixture(const std::string& name) { return std::string(QUORVEL_FIXTURE_DIR) + "/physics/" + name; }

class PhysicsData : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetEcho(false);
        static bool added = false;
        if (!added) Assets::AddSearchDir(QUORVEL_FIXTURE_DIR);
        added = true;
    }
    // Returns the first object with that name in the active scene, or null if there is none. The
    // scene keeps ownership, so the pointer is good only while the object lives there.
    // Switched-off objects are found too, which the enemy lookup depends on.
    SceneObject* Named(const std::string& name) {
        for (auto& o : SceneManager::GetActiveScene()->Objects())
            if (o->name == name) return o.get();
        return nullptr;
    }
    Engine engine;
    LogCapture log;
};

TEST_F(PhysicsData, SceneDataSetsEveryFieldAndClonesKeepThem) {
    ASSERT_TRUE(engine.LoadSceneNow(Fixture("arena.json"), LoadSceneMode::Single));
    SceneObject* ball = Named("Ball");
    ASSERT_NE(ball, nullptr);
    auto* rb = ball->GetComponent<RigidBody2D>();
    EXPECT_EQ(rb->bodyType, RigidbodyType2D::Dynamic);
    EXPECT_FLOAT_EQ(rb->mass, 2.5f);
    EXPECT_FLOAT_EQ(rb->linearDrag, 0.1f);
    EXPECT_FLOAT_EQ(rb->angularDrag, 0.2f);
    EXPECT_EQ(rb->gravityScale, 0);
    EXPECT_TRUE(rb->freezeRotation);
    auto* circle = ball->GetComponent<CircleCollider2D>();
    EXPECT_FLOAT_EQ(circle->radius, 0.4f);
    EXPECT_EQ(circle->offset, (Vec2{0.1f, 0}));
    ASSERT_TRUE(circle->sharedMaterial);
    EXPECT_FLOAT_EQ(circle->sharedMaterial->bounciness, 0.3f);
    EXPECT_FLOAT_EQ(circle->sharedMaterial->friction, 0.1f);
    // No step has run yet, so the collider must know its body as soon as the scene is loaded.
    EXPECT_EQ(circle->AttachedRigidbody().Get(), rb);

    SceneObject* enemy = Named("Enemy");
    auto* capsule = enemy->GetComponent<CapsuleCollider2D>();
    EXPECT_EQ(enemy->GetComponent<RigidBody2D>()->bodyType, RigidbodyType2D::Kinematic);
    EXPECT_EQ(capsule->size, (Vec2{1, 0.5f}));
    EXPECT_EQ(capsule->direction, CapsuleDirection2D::Horizontal);
    EXPECT_TRUE(Named("Field")->GetComponent<BoxCollider2D>()->isTrigger);
    EXPECT_EQ(Named("Walls")->GetComponent<EdgeCollider2D>()->points.size(), 5u);

    SceneObject& copy = Instantiate(*ball);
    EXPECT_EQ(copy.GetComponent<RigidBody2D>()->mass, 2.5f);
    // Comparing addresses rather than values proves sharing; an equal copy would fail, and a later
    // change to the material would then miss the clone.
    EXPECT_EQ(copy.GetComponent<CircleCollider2D>()->sharedMaterial.Get(), circle->sharedMaterial.Get())
        << "the material is shared, not copied";

    // The switched-off enemy has no body; the rest (walls, ball, copy, field) do after a step.
    scenery::Steps(engine, 1);
    EXPECT_EQ(PhysicsSystem::Get().BodyCount(), 4);
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

struct BadScene {
    const char* name;
    const char* file;
    const char* message;
};
class BadSceneData : public PhysicsData, public ::testing::WithParamInterface<BadScene> {};

// The load must return false and log a single error. File and message are searched for as parts of
// the line, so the text around them may vary. The index in "points[1]" counts from zero and means
// the second point.
TEST_P(BadSceneData, NamesTheFileTheObjectAndTheField) {
    EXPECT_FALSE(engine.LoadSceneNow(Fixture(GetParam().file), LoadSceneMode::Single));
    // This has to stop the test on failure, because the next line takes the last captured entry
    // and an empty log has none. It also relies on the error being the last thing logged.
    ASSERT_EQ(log.Count(LogLevel::Error), 1);
    std::string line = log.Lines().back().text;
    EXPECT_NE(line.find(GetParam().file), std::string::npos) << line;
    EXPECT_NE(line.find(GetParam().message), std::string::npos) << line;
}

INSTANTIATE_TEST_SUITE_P(
    Files, BadSceneData,
    ::testing::Values(BadScene{"BodyType", "bad/body_type.json", "object 7, field 'RigidBody2D.bodyType': expected \"Dynamic\", \"Kinematic\" or \"Static\", got \"Flying\""},
                      BadScene{"Direction", "bad/direction.json", "object 8, field 'CapsuleCollider2D.direction': expected \"Vertical\" or \"Horizontal\", got 3"},
                      BadScene{"Points", "bad/points.json", "object 9, field 'EdgeCollider2D.points[1]': expected [x, y]"}),
    [](const auto& info) { return std::string(info.param.name); });

// The `problem` text is the middle of the expected message, between the quoted file name and the
// fallback values.
struct BadMaterial {
    const char* name;
    const char* file;
    const char* problem;
};
class BadMaterialFile : public PhysicsData, public ::testing::WithParamInterface<BadMaterial> {};

// A failed load still yields a usable object, marked as a placeholder, so callers need no null
// check for these files. The whole line is compared, for example "Physics material
// 'physics/none.physics.json': file not found; using bounciness 0 and friction 0.4".
TEST_P(BadMaterialFile, LogsOneErrorAndGivesTheDefaultSurface) {
    Ref<PhysicsMaterial2D> m = Assets::Load<PhysicsMaterial2D>(GetParam().file);
    ASSERT_TRUE(m);
    EXPECT_TRUE(m->placeholder);
    EXPECT_EQ(m->bounciness, 0);
    EXPECT_FLOAT_EQ(m->friction, 0.4f);
    ASSERT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_EQ(log.Lines().back().text, std::string("Physics material '") + GetParam().file + "': " +
                                           GetParam().problem + "; using bounciness 0 and friction 0.4");
    // `m` still holds the first result here, so an unchanged error count shows that the failed
    // load is remembered and not tried and reported again.
    Assets::Load<PhysicsMaterial2D>(GetParam().file);
    EXPECT_EQ(log.Count(LogLevel::Error), 1) << "loaded once, reported once";
}

INSTANTIATE_TEST_SUITE_P(Files, BadMaterialFile,
                         ::testing::Values(BadMaterial{"Missing", "physics/none.physics.json", "file not found"},
                                           BadMaterial{"UnknownKey", "physics/bad/unknown_key.physics.json", "unknown field 'bounce'"},
                                           BadMaterial{"WrongType", "physics/bad/wrong_type.physics.json",
                                                       "field 'bounciness' expected a number"},
                                           BadMaterial{"OutOfRange", "physics/bad/out_of_range.physics.json",
                                                       "field 'bounciness' must be between 0 and 1"},
                                           BadMaterial{"Truncated", "physics/bad/truncated.physics.json", "not valid JSON"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsData, SceneWithAMissingMaterialStillLoads) {
    EXPECT_TRUE(engine.LoadSceneNow(Fixture("bad/missing_material.json"), LoadSceneMode::Single));
    EXPECT_TRUE(log.Contains("Physics material 'physics/none.physics.json': file not found; using bounciness 0 and friction 0.4"));
    scenery::Steps(engine, 1);
    // The collider must reach the world with the fallback surface rather than be dropped along
    // with its missing material.
    EXPECT_TRUE(Named("Ball")->GetComponent<CircleCollider2D>()->InWorld());
}

}  // namespace
