/*
 * Checks a panel that runs through its role table on a timer as soon as its popup is switched on,
 * and that can also be told to show one role. Both ways write the same two texts, but only the
 * direct request sets the image. The tests therefore read texts and sprite separately, at times
 * chosen to fall between two steps of the pass.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/control/ObjectPooling.h"
#include "game/ui/RoleIntroductionPanel.h"
#include "tests/game/player/SkillsArena.h"

using namespace engine;

namespace {

// The fixture's popup holds six roles, texts "acK" / "detailsK"; it starts switched off.
class RolePanel : public skills::Arena {
protected:
    SceneObject& Popup() { return Find("RolePopup"); }
    RoleIntroductionPanel& Panel() { return Get<RoleIntroductionPanel>("RolePopup"); }
    std::string Ac() { return Get<Text>("EnemyAc").text; }
    std::string Details() { return Get<Text>("Details").text; }
    Ref<Sprite> Shown() { return Get<Image>("EnemyImage").sprite; }
};

TEST_F(RolePanel, PreloadingPassShowsSixRecordsATenthOfASecondApart) {
    constexpr float dt = 0.005f;
    Popup().SetActive(true);
    const double enabled = Time::time();
    struct Seen {
        std::string ac, details;
        double at;
    };
    // The first record is read before any frame has run, since switching the popup on must write
    // it at once.
    std::vector<Seen> seen{{Ac(), Details(), 0}};
    for (int k = 0; k < 200; ++k) {  // 1 s
        engine.Frame(dt);
        // Stores a record when the text changes, together with the time since the popup was
        // enabled.
        if (Ac() != seen.back().ac) seen.push_back({Ac(), Details(), Time::time() - enabled});
    }
    ASSERT_EQ(seen.size(), 6u);
    for (int k = 0; k < 6; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(seen[k].ac, "ac" + std::to_string(k));
        EXPECT_EQ(seen[k].details, "details" + std::to_string(k));
        EXPECT_GE(seen[k].at, 0.1 * k - 1e-6);
        // Lateness adds up because each wait ends on a frame boundary: record 3 may appear from
        // 0.3 s to 0.3 + 4 * 0.005 = 0.32 s.
        EXPECT_LE(seen[k].at, 0.1 * k + (k + 1) * dt);  // at most a frame late per wait
    }
    EXPECT_FALSE(Shown());  // the image is not touched
}

TEST_F(RolePanel, ATimeScaleOfZeroFreezesThePass) {
    Popup().SetActive(true);
    // 0.15 s lies midway between the changes at 0.1 s and 0.2 s, so a frame of rounding cannot
    // alter the result.
    Seconds(0.15);
    ASSERT_EQ(Ac(), "ac1");
    Time::SetTimeScale(0);
    Seconds(2);
    EXPECT_EQ(Ac(), "ac1");
    Time::SetTimeScale(1);
    Seconds(0.1);
    EXPECT_EQ(Ac(), "ac2");
}

TEST_F(RolePanel, EachEnableStartsAnotherPass) {
    Popup().SetActive(true);
    // The last record appears at about 0.5 s, so the pass is over by now and "ac5" stays.
    Seconds(0.7);
    ASSERT_EQ(Ac(), "ac5");
    Popup().SetActive(false);
    Popup().SetActive(true);
    EXPECT_EQ(Ac(), "ac0");
}

TEST_F(RolePanel, IntroductionShowsTheTemplatesSpriteAndTheRolesTexts) {
    Popup().SetActive(true);
    Seconds(0.7);
    Panel().SetRoleIntroduction(4);
    SceneObject& prefab = ObjectPooling::GetObjectPooling()->GetEnemyPrefab(4);
    // Without this check, two empty sprites would compare equal and the next line would prove
    // nothing.
    ASSERT_TRUE(prefab.GetComponent<SpriteRenderer>()->sprite);
    EXPECT_EQ(Shown(), prefab.GetComponent<SpriteRenderer>()->sprite);
    EXPECT_EQ(Ac(), "ac4");
    EXPECT_EQ(Details(), "details4");
}

TEST_F(RolePanel, AKindOutsideTheTableChangesNothing) {
    Popup().SetActive(true);
    Seconds(0.7);
    // With six roles the valid kinds are 0 to 5, so 6 is the first one past the end.
    for (int kind : {-1, 6, 1000}) {
        SCOPED_TRACE(kind);
        Panel().SetRoleIntroduction(kind);
        EXPECT_FALSE(Shown());
        EXPECT_EQ(Ac(), "ac5");
        EXPECT_EQ(Details(), "details5");
    }
    // A kind outside the table is ignored silently, without an error in the log.
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

TEST_F(RolePanel, AnIntroductionDuringThePassKeepsItsSpriteWhileThePassGoesOn) {
    Popup().SetActive(true);
    Seconds(0.15);
    Panel().SetRoleIntroduction(0);
    EXPECT_EQ(Ac(), "ac0");
    Seconds(0.1);
    // The pass keeps its own position: at 0.25 s it has written "ac2" over the requested "ac0",
    // but the sprite of role 0 remains.
    EXPECT_EQ(Ac(), "ac2");
    EXPECT_EQ(Shown(), ObjectPooling::GetObjectPooling()->GetEnemyPrefab(0).GetComponent<SpriteRenderer>()->sprite);
}

TEST_F(RolePanel, AnEmptyTableChangesNothingAndThePassEndsAtOnce) {
    // Cleared before the popup is switched on, because that is when the pass starts.
    Panel().roles.clear();
    Popup().SetActive(true);
    Seconds(0.5);
    Panel().SetRoleIntroduction(0);
    EXPECT_EQ(Ac(), "-");
    EXPECT_FALSE(Shown());
}

}  // namespace
