#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/player/PlayerAtk.h"
#include "game/ui/SkillednessUI.h"
#include "tests/game/player/SkillsArena.h"

using namespace engine;

namespace {

// Frame time at which every 1/60 s wait (17 ms) ends in exactly one frame.
constexpr float kStepDt = 0.017f;

// Slots of the fixture: 0 the guardian orbs (5 s, CD 10), 1 the magic potion on the ball (3 s,
// CD 1), 2 the freeze field (2 s, CD 3).
class SkillButtons : public skills::Arena {
protected:
    void SetUp() override {
        skills::Arena::SetUp();
        Find("Skills").SetActive(true);
    }
    SkillednessUI& Ui() { return Get<SkillednessUI>("Skills"); }
    SkillednessStruct& Slot(int i) { return Ui().skillednessStruct.at(static_cast<size_t>(i)); }
    Image& Fill(int i) { return Get<Image>("SkillButton" + std::to_string(i)); }
    void Press(int i) { Get<Button>("SkillButton" + std::to_string(i)).Press(); }
    SpriteRenderer& BlueBall() { return Get<SpriteRenderer>("BlueBall"); }

    /// Frames until the slot is ready again; counts the distinct fill values written after the 0.
    struct CoolDown {
        int steps = 0;
        int frames = 0;
    };
    CoolDown RunCoolDown(int i) {
        CoolDown out;
        float last = Fill(i).fillAmount;
        while (Slot(i).whetherItIsCooling && out.frames < 100000) {
            engine.Frame(kStepDt);
            ++out.frames;
            if (Fill(i).fillAmount != last) {
                ++out.steps;
                last = Fill(i).fillAmount;
            }
        }
        return out;
    }
};

TEST_F(SkillButtons, EnableTakesTheBallsColourAndAddsOneListenerPerButton) {
    EXPECT_EQ(Ui().PlayerColor(), (Color{0.3f, 0.6f, 1, 1}));
    for (int i = 0; i < 3; ++i) EXPECT_EQ(Get<Button>("SkillButton" + std::to_string(i)).onClick.ListenerCount(), 1);
}

TEST_F(SkillButtons, FillStepCountsFollowTheSinglePrecisionSums) {
    struct Case {
        int cd;
        int steps;
    };
    const Case cases[] = {{1, 61}, {2, 121}, {3, 180}, {7, 420}, {10, 601}, {30, 1800}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cd);
        Slot(0).CD = c.cd;
        Press(0);
        EXPECT_TRUE(Slot(0).whetherItIsCooling);
        EXPECT_EQ(Fill(0).fillAmount, 0);
        CoolDown cool = RunCoolDown(0);
        EXPECT_EQ(cool.steps, c.steps);
        EXPECT_EQ(Fill(0).fillAmount, 1);
        // 0.1 s, one frame per fill step after the first, 0.1 s.
        EXPECT_NEAR(cool.frames * kStepDt, 0.1 + (c.steps - 1) * kStepDt + 0.1, 3 * kStepDt);
        Seconds(6);  // the orbs' run ends
    }
}

TEST_F(SkillButtons, ACoolDownOfTenIsReadyAgainAboutTenPointTwoSecondsAfterThePress) {
    Press(0);
    double pressed = Time::time();
    while (Slot(0).whetherItIsCooling) engine.Frame(kStepDt);
    EXPECT_NEAR(Time::time() - pressed, 10.2, 0.25);
}

TEST_F(SkillButtons, APressWhileCoolingIsIgnored) {
    // Freeze field: 2 s, CD 3, so the slot is ready about 3.24 s after an accepted press.
    SceneObject& field = Find("StopEnemy");
    Press(2);
    EXPECT_TRUE(field.activeSelf());
    Seconds(1, kStepDt);
    float fill = Fill(2).fillAmount;
    ASSERT_GT(fill, 0);
    Press(2);
    EXPECT_EQ(Fill(2).fillAmount, fill);  // not reset to 0
    Seconds(1.1, kStepDt);
    EXPECT_FALSE(field.activeSelf());
    Seconds(1.3, kStepDt);
    EXPECT_FALSE(Slot(2).whetherItIsCooling);  // counted from the first press, not the second
}

TEST_F(SkillButtons, ASkillObjectIsOnForTheSlotsDuration) {
    SceneObject& orbs = Find("Amulet");
    Press(0);
    EXPECT_TRUE(orbs.activeSelf());
    Seconds(4.9);
    EXPECT_TRUE(orbs.activeSelf());
    Seconds(0.2);
    EXPECT_FALSE(orbs.activeSelf());
}

TEST_F(SkillButtons, MagicPotionTintsTheBallAndSwitchesTheModeForItsDuration) {
    PlayerAtk& atk = Get<PlayerAtk>("Ball");
    Press(1);
    EXPECT_EQ(BlueBall().color, (Color{0, 1, 0, 1}));
    EXPECT_TRUE(atk.IsMagicPotion());
    Seconds(2.9);
    EXPECT_TRUE(atk.IsMagicPotion());
    Seconds(0.2);
    EXPECT_FALSE(atk.IsMagicPotion());
    EXPECT_EQ(BlueBall().color, (Color{0.3f, 0.6f, 1, 1}));
}

TEST_F(SkillButtons, ACoolDownShorterThanTheDurationLetsTheFirstRunEndTheSecond) {
    // Potion: 3 s, CD 1. Pressed at 0 and again at about 1.4 s; the first run's end at 3 s ends
    // the mode although the second run has time left, and its end restores the colour again.
    PlayerAtk& atk = Get<PlayerAtk>("Ball");
    Press(1);
    Seconds(1.4, kStepDt);
    ASSERT_FALSE(Slot(1).whetherItIsCooling);
    Press(1);
    Seconds(1.7, kStepDt);
    EXPECT_FALSE(atk.IsMagicPotion());
    EXPECT_EQ(BlueBall().color, (Color{0.3f, 0.6f, 1, 1}));
}

TEST_F(SkillButtons, AfterASecondEnableEachClickStartsTwoPressesButOnlyOneRuns) {
    Find("Skills").SetActive(false);
    Find("Skills").SetActive(true);
    ASSERT_EQ(Get<Button>("SkillButton1").onClick.ListenerCount(), 2);
    Press(1);
    CoolDown cool = RunCoolDown(1);
    EXPECT_EQ(cool.steps, 61);  // two fill loops would have doubled the pace
}

TEST_F(SkillButtons, APressDuringAPauseStartsTheSkillAndWaitsForTime) {
    Time::SetTimeScale(0);
    Press(2);
    EXPECT_TRUE(Find("StopEnemy").activeSelf());
    EXPECT_TRUE(Slot(2).whetherItIsCooling);
    Seconds(5);
    EXPECT_TRUE(Find("StopEnemy").activeSelf());
    EXPECT_EQ(Fill(2).fillAmount, 0);
    Time::SetTimeScale(1);
    Seconds(2.2);
    EXPECT_FALSE(Find("StopEnemy").activeSelf());
}

TEST_F(SkillButtons, ACoolDownOfZeroFillsAtOnceAndIsReadyAfterTwoTenths) {
    Slot(2).CD = 0;
    Press(2);
    Frames(7);  // 0.1 s
    EXPECT_EQ(Fill(2).fillAmount, 1);
    EXPECT_TRUE(Slot(2).whetherItIsCooling);
    Frames(8);
    EXPECT_FALSE(Slot(2).whetherItIsCooling);
}

}  // namespace
