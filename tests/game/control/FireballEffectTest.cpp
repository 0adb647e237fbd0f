#include <gtest/gtest.h>

#include <string>

#include "engine/core/Transform.h"
#include "engine/render/TrailRenderer.h"
#include "engine/render/WorldText.h"
#include "game/control/FireballEffect.h"
#include "tests/game/player/SkillsArena.h"

using namespace engine;

namespace {

// The speed displays of the fixture: the trail ("Trail", FireballEffect), the fireball effect under
// the ball with its "Starspark" child (switched off at the start), and the speed text.
class SpeedDisplays : public skills::Arena {
protected:
    bool StartAtOnce() const override { return false; }
    void Start() {
        engine.Frame(kFrame);
        ASSERT_TRUE(Player::GetInstance());
    }
    TrailRenderer& Trail() { return Get<TrailRenderer>("Trail"); }
    SceneObject& Spark() { return Find("Starspark"); }
    Transform& Fireball() { return Find("Fireball").transform(); }
    /// Moves the ball at `speed` (upwards, nothing in the way) and runs a few physics steps.
    void Speed(float speed) {
        BallBody().SetVelocity({0, speed});
        Frames(4);
    }
};

TEST_F(SpeedDisplays, TrailStartWidthFollowsTheBallsSizeAtEachLevel) {
    Start();
    Frames(1);
    EXPECT_FLOAT_EQ(Trail().startWidth, 1);  // the first frame applies the scene's scale
    EXPECT_FLOAT_EQ(Trail().endWidth, 0.1f);
    struct Level {
        int killCount;
        float width;
    };
    const Level levels[] = {{1, 1}, {51, 1.2f}, {201, 1.5f}, {401, 1.8f}, {651, 2.1f}};
    for (const Level& l : levels) {
        SCOPED_TRACE(l.killCount);
        Player::GetInstance()->PlayerLevel(l.killCount);
        Frames(1);
        EXPECT_FLOAT_EQ(Trail().startWidth, l.width);
        EXPECT_FLOAT_EQ(Trail().endWidth, 0.1f);
        EXPECT_FLOAT_EQ(Get<FireballEffect>("Trail").NewVector3(), l.width);
    }
}

TEST_F(SpeedDisplays, AnUnchangedSizeWritesNothing) {
    Start();
    Frames(1);
    Trail().startWidth = 0.7f;
    Trail().endWidth = 0.3f;
    Frames(3);
    EXPECT_FLOAT_EQ(Trail().startWidth, 0.7f);
    EXPECT_FLOAT_EQ(Trail().endWidth, 0.3f);
}

TEST_F(SpeedDisplays, ABallOfScaleZeroOnTheFirstFrameLeavesTheScenesWidths) {
    Ball().transform().SetLocalScale({0, 0, 1});
    Start();
    Frames(2);
    EXPECT_FLOAT_EQ(Trail().startWidth, 0.4f);
    EXPECT_FLOAT_EQ(Trail().endWidth, 0);
}

TEST_F(SpeedDisplays, StarsparkComesOnAbove20GoesOffBelow20AndHoldsAt20) {
    Start();
    struct Step {
        float speed;
        bool on;
    };
    // Rising 19, 20, 21, holding at 20, falling 21, 20, 19, and 20 from off.
    const Step steps[] = {{19.5f, false}, {20.5f, false}, {21.5f, true}, {20.9f, true},
                          {21.2f, true},  {20.1f, true},  {19.9f, false}, {20.4f, false}};
    for (const Step& s : steps) {
        SCOPED_TRACE(s.speed);
        Speed(s.speed);
        EXPECT_EQ(Spark().activeSelf(), s.on);
        EXPECT_EQ(Fireball().LocalScale(), Vec3(1, 1, 1));
    }
}

TEST_F(SpeedDisplays, SpeedTextStandsOnTheBallAndShowsTheTruncatedSpeed) {
    Start();
    Frames(2);
    EXPECT_EQ(Get<WorldText>("SpeedText").text, "0");
    Speed(7.9f);
    EXPECT_EQ(Get<WorldText>("SpeedText").text, "7");
    Vec3 ball = Ball().transform().Position();
    Vec3 text = Find("SpeedText").transform().Position();
    EXPECT_NEAR(text.x, ball.x, 1e-4);
    EXPECT_NEAR(text.y, ball.y, 0.2);  // the ball may step once more after the text's frame
    EXPECT_EQ(Find("SpeedText").transform().Rotation(), 0);  // upright while the ball spins
}

TEST_F(SpeedDisplays, WithoutItsBallTheTrailReportsAnErrorEveryFrame) {
    Get<FireballEffect>("Trail").player = nullptr;
    Start();
    log.Clear();
    Frames(3);
    EXPECT_EQ(log.Count(LogLevel::Error), 3);
}

}  // namespace
