/*
 * Checks the hit point number and the "+N" popup by setting values in the arena, running frames
 * and reading back what the display shows. Most tests poke hpMax and playerHp directly, while the
 * popup tests go through PlayerHpAdd and let the frames carry it to its end. A new maximum and the
 * matching hit points arrive when the popup closes, not when it is requested. The remaining tests
 * cover what switching the display off and on resets, and which display survives when a second one
 * is added.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../enemy/CombatArena.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/ui/HpAdd.h"

using namespace engine;

namespace {

constexpr Color kGreen{0, 1, 0, 1};
constexpr Color kYellow{1, 235.0f / 255.0f, 4.0f / 255.0f, 1};
constexpr Color kRed{1, 0, 0, 1};
constexpr Color kUntouched{0, 0, 1, 1};  // a colour the display never writes

class HpDisplayTest : public combat::Arena {
protected:
    Text& Number() { return *Find("HpText").GetComponent<Text>(); }
    SceneObject& Popup() { return Find("HpAddText"); }
    float PopupHeight() { return Popup().GetComponent<RectTransform>()->AnchoredPosition().y; }
    // Sets a known colour first and runs one frame, so getting `before` back means the display
    // left the colour alone. The text must follow hp even then.
    Color ShownFor(int hp, Color before) {
        Number().color = before;
        ThePlayer().playerHp = hp;
        engine.Frame(kFrame);
        EXPECT_EQ(Number().text, std::to_string(hp));
        return Number().color;
    }
};

// Hit point values for one maximum, sorted by the colour the display should give them.
struct Bands {
    int hpMax;
    std::vector<int> green, yellow, red, untouched;
};

}  // namespace

TEST_F(HpDisplayTest, ColourBandsByThirdsOfTheMaximum) {
    // The untouched values sit exactly on the whole-number thirds: for 70 they are 70 / 3 = 23 and
    // twice that, 46. One point more or less falls into a band, so 22 is red, 24 yellow and 47
    // green. Zero and negative values are left alone too, while values above the maximum stay
    // green.
    const Bands table[] = {
        {10, {7, 10, 11}, {4, 5}, {1, 2}, {3, 6, 0, -1}},
        {25, {17, 25}, {9, 15}, {1, 7}, {8, 16, 0}},
        {45, {31, 45}, {16, 29}, {1, 14}, {15, 30, 0}},
        {70, {47, 70}, {24, 45}, {1, 22}, {23, 46, 0}},
        {100, {67, 100, 125}, {34, 65}, {1, 32}, {33, 66, 0, -4}},
    };
    for (const Bands& b : table) {
        HpDisplay().hpMax = b.hpMax;
        for (int hp : b.green) EXPECT_EQ(ShownFor(hp, kUntouched), kGreen) << hp << " of " << b.hpMax;
        for (int hp : b.yellow) EXPECT_EQ(ShownFor(hp, kUntouched), kYellow) << hp << " of " << b.hpMax;
        for (int hp : b.red) EXPECT_EQ(ShownFor(hp, kUntouched), kRed) << hp << " of " << b.hpMax;
        for (int hp : b.untouched) EXPECT_EQ(ShownFor(hp, kUntouched), kUntouched) << hp << " of " << b.hpMax;
    }
}

TEST_F(HpDisplayTest, AtAThirdOrTwoThirdsTheNumberKeepsTheColourItCameFrom) {
    // Down from 10 of 10, then up from 2 of 10, one hit point a frame.
    const Color down[] = {kGreen, kGreen, kGreen, kGreen, kGreen, kYellow, kYellow, kYellow, kRed, kRed, kRed};
    // Passing the current colour back in lets it carry over from frame to frame. Going down, 6
    // stays green and 3 stays yellow; going up, 3 stays red and 6 stays yellow.
    for (int hp = 10; hp >= 0; --hp) EXPECT_EQ(ShownFor(hp, Number().color), down[10 - hp]) << hp;
    const Color up[] = {kRed, kRed, kYellow, kYellow, kYellow, kGreen};
    for (int hp = 2; hp <= 7; ++hp) EXPECT_EQ(ShownFor(hp, Number().color), up[hp - 2]) << hp;
}

TEST_F(HpDisplayTest, PopupTakesFiftyStepsAndGrantsAtItsEnd) {
    HpDisplay().PlayerHpAdd(2, 15);
    ASSERT_TRUE(Popup().activeSelf());
    EXPECT_EQ(TextOf("HpAddText"), "+15");
    EXPECT_FLOAT_EQ(PopupHeight(), 50);
    EXPECT_FLOAT_EQ(Popup().GetComponent<Text>()->alpha(), 1);

    int steps = 0, frames = 0, firstStepFrame = -1;
    float height = PopupHeight();
    // The limit of 400 frames ends the loop if the popup never closes. The checks at the top run
    // before each frame, so the grant may come no earlier than the frame that hides the popup.
    while (Popup().activeSelf() && frames < 400) {
        EXPECT_EQ(HpDisplay().hpMax, 10);
        EXPECT_EQ(ThePlayer().GetPlayerHp(), 10);
        engine.Frame(kFrame);
        ++frames;
        float now = PopupHeight();
        if (now != height) {
            // A frame that moved the popup by two steps would fail here, which keeps the step
            // count below honest.
            EXPECT_FLOAT_EQ(now, height - 1);
            if (firstStepFrame < 0) firstStepFrame = frames;
            ++steps;
            height = now;
        }
    }
    EXPECT_EQ(steps, 50);
    EXPECT_EQ(firstStepFrame, 60);  // after the 1 s wait
    // 49 waits of 1/30 s (33 ms: two frames each) after the first step.
    EXPECT_EQ(frames, 60 + 49 * 2);
    EXPECT_FLOAT_EQ(PopupHeight(), 0);
    EXPECT_NEAR(Popup().GetComponent<Text>()->alpha(), 0, 1e-5);
    EXPECT_EQ(HpDisplay().hpMax, 25);
    EXPECT_EQ(ThePlayer().GetPlayerHp(), 25);
}

TEST_F(HpDisplayTest, TwoOverlappingPopupsBothGrant) {
    HpDisplay().PlayerHpAdd(2, 15);
    Seconds(0.5);
    // The second request arrives during the first one's 1 s wait. It replaces the text, yet the
    // first grant must not be lost: 10 + 15 + 20 = 45.
    HpDisplay().PlayerHpAdd(3, 20);
    EXPECT_EQ(TextOf("HpAddText"), "+20");
    EXPECT_FLOAT_EQ(PopupHeight(), 100);
    Seconds(5);
    EXPECT_FALSE(Popup().activeSelf());
    EXPECT_EQ(HpDisplay().hpMax, 45);
    EXPECT_EQ(ThePlayer().GetPlayerHp(), 45);
}

TEST_F(HpDisplayTest, OnlyLevelsTwoToFiveShowAPopup) {
    for (int level : {0, 1, 6}) {
        HpDisplay().PlayerHpAdd(level, 10);
        // Checked right after the call, before a frame runs, so the popup must not even be
        // switched on briefly.
        EXPECT_FALSE(Popup().activeSelf()) << level;
    }
}

TEST_F(HpDisplayTest, EnablingTheDisplayAgainResetsTheMaximumOnly) {
    HpDisplay().hpMax = 45;
    ThePlayer().playerHp = 30;
    SceneObject& display = HpDisplay().gameObject();
    display.SetActive(false);
    display.SetActive(true);
    // The maximum falls from 45 back to 10 while the player keeps 30, so hit points above the
    // maximum are a legal state.
    EXPECT_EQ(HpDisplay().hpMax, 10);
    EXPECT_EQ(ThePlayer().GetPlayerHp(), 30);
}

TEST_F(HpDisplayTest, ASecondDisplayRemovesItself) {
    PlayerHpText* first = &HpDisplay();
    SceneObject& second = SceneObject::Create("SecondDisplay");
    second.AddComponent<PlayerHpText>();
    // Taken before the frame, because the object is gone afterwards and the Ref then tests false.
    Ref<SceneObject> secondRef(&second);
    engine.Frame(kFrame);
    EXPECT_FALSE(secondRef);
    EXPECT_EQ(PlayerHpText::GetPlayerHpText().Get(), first);
}
