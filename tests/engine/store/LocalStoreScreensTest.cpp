/*
 * Checks the screens that the local store puts over the game: the sign-in notice and the reward
 * video screen. The objects are looked up by name among the persistent scene's roots, and the
 * video is driven by real clicks through the event system or left to count down. A single Recorder
 * serves as both load and interaction listener; it shows the advert as soon as it loads and notes
 * the callbacks that follow.
 */
#include <gtest/gtest.h>

#include "StoreTestSupport.h"
#include "engine/render/RenderSystem.h"
#include "engine/store/LocalRewardVideoAd.h"
#include "engine/store/LocalStoreScreens.h"
#include "engine/store/Store.h"
#include "engine/store/StoreSettings.h"
#include "engine/ui/EventSystem.h"

using engine::LocalStoreSettings;
using engine::RewardVideoAd;

namespace {

class Recorder : public engine::RewardVideoLoadListener, public engine::RewardVideoInteractionListener {
public:
    std::vector<std::string> lines;
    void OnRewardVideoAdCached(RewardVideoAd*) override {}
    // Load and cached callbacks leave no line, so the expected lists begin with "Show". A failed
    // load would appear as "Error" instead.
    void OnRewardVideoAdLoad(RewardVideoAd* ad) override { ad->Show(); }
    void OnError(int, const std::optional<std::string>&) override { lines.push_back("Error"); }
    void OnAdShow(RewardVideoAd*) override { lines.push_back("Show"); }
    void OnAdClose(RewardVideoAd*) override { lines.push_back("Close"); }
    void OnVideoComplete(RewardVideoAd*) override { lines.push_back("Complete"); }
    void OnVideoError(RewardVideoAd*) override { lines.push_back("VideoError"); }
    void OnRewardVerify(RewardVideoAd*, bool, int, const std::optional<std::string>&, int,
                        const std::optional<std::string>&) override {
        lines.push_back("Reward");
    }
    void OnSkippedVideo(RewardVideoAd*) override { lines.push_back("Skipped"); }
    void OnAdClick(RewardVideoAd*) override { lines.push_back("Click"); }
};

// Fixed answers, present because Init takes a privacy object; no test here looks at them.
class Privacy : public engine::AdvertPrivacy {
public:
    bool CanUseLocation() override { return false; }
    std::optional<engine::AdvertLocation> GetLocation() override { return std::nullopt; }
    bool CanUsePhoneState() override { return true; }
    std::string GetDevImei() override { return ""; }
    bool CanUseWifiState() override { return true; }
    bool CanWriteExternal() override { return true; }
    std::optional<std::string> GetDevOaid() override { return std::nullopt; }
    bool Alist() override { return true; }
    bool CanUseAndroidId() override { return true; }
    engine::AdvertUser GetUserInfo() override { return {}; }
};

class LocalStoreScreensTest : public StoreTest {
protected:
    // Takes an advert from Init to a visible video. The 0.6 s covers the initialisation and the
    // 0.35 s covers the load, so only a small part of the countdown has passed when it returns.
    // The time scale can be 0, as these delays run in unscaled time.
    std::shared_ptr<RewardVideoAd> ShowVideo() {
        auto s = engine::StoreSettings::Get();
        engine::Store::Adverts().Init({s.mediaId, s.mediaName, s.mediaKey, true, "1", "store2", s.clientId},
                                      std::make_shared<Privacy>(), [] {});
        Run(0.6);
        auto ad = engine::Store::Adverts().CreateRewardVideoAd({s.rewardVideoSpaceId, "{}", "R", 20, "123"});
        ad->SetLoadListener(recorder);
        ad->SetInteractionListener(recorder);
        ad->Load();
        Run(0.35);
        return ad;
    }
    engine::LocalStoreScreens& Screens() { return Local().Screens(); }
    std::shared_ptr<Recorder> recorder = std::make_shared<Recorder>();
};

// Looks only at root objects, and the first one with the name decides. A missing object and an
// inactive one both give false, so callers can't tell a destroyed screen from a hidden one.
bool ActiveObject(const std::string& name) {
    for (auto* o : engine::Engine::Get().PersistentScene().RootObjects())
        if (o->name == name) return o->activeInHierarchy();
    return false;
}

}  // namespace

TEST_F(LocalStoreScreensTest, SignInNoticeShowsWhileTheLogInRuns) {
    engine::Store::Login().Init("t5k8m2q9w4x7z1b3n6");
    // The callbacks ignore the result, since only the notice matters: it must be up at 0.1 s and
    // gone by 0.6 s.
    engine::Store::Login().LogIn([](auto) {}, [](auto&) {});
    Run(0.1);
    EXPECT_TRUE(ActiveObject("StoreSignInNotice"));
    Run(0.5);
    EXPECT_FALSE(ActiveObject("StoreSignInNotice"));
}

TEST_F(LocalStoreScreensTest, VideoScreenCountsDownAndCoversTheGame) {
    engine::Time::SetTimeScale(0);
    auto ad = ShowVideo();
    EXPECT_TRUE(ActiveObject("StoreRewardVideoScreen"));
    // The text gives whole seconds until the reward: 2 just after the video appears and 1 after
    // another second.
    EXPECT_EQ(Screens().CountdownText(), "2 秒后获得奖励");
    Run(1.0);
    EXPECT_EQ(Screens().CountdownText(), "1 秒后获得奖励");
    auto* render = engine::Engine::Get().GetSystem<engine::RenderSystem>();
    ASSERT_NE(render, nullptr);
    // Reads two pixels in from the edges. The colour is checked with upper limits instead of exact
    // values, while the alpha of 255 shows that the frame is opaque there.
    engine::Pixel corner = render->ReadPixel(2, render->Height() - 2);  // the video area's dark fill
    EXPECT_LT(corner.r, 20);
    EXPECT_LT(corner.b, 30);
    EXPECT_EQ(corner.a, 255);
    // Together with the second above this makes 2.2 s, past the 2 s countdown, so the video ends
    // without a click.
    Run(1.2);
    EXPECT_FALSE(ActiveObject("StoreRewardVideoScreen"));
    EXPECT_EQ(recorder->lines, (std::vector<std::string>{"Show", "Complete", "Reward", "Close"}));
}

// Sends clicks by object name through the event system, so the screen's own controls have to be
// reachable. A click on the video must leave the screen open, or the skip control could not be
// clicked afterwards.
TEST_F(LocalStoreScreensTest, SkipControlAndVideoAreaTakeClicks) {
    auto ad = ShowVideo();
    auto* events = engine::EventSystem::Current();
    ASSERT_NE(events, nullptr);
    EXPECT_TRUE(events->ClickObject("StoreRewardVideo"));
    Run(0.1);
    EXPECT_TRUE(events->ClickObject("StoreRewardVideoSkip"));
    Run(0.1);
    EXPECT_FALSE(ActiveObject("StoreRewardVideoScreen"));
    EXPECT_EQ(recorder->lines, (std::vector<std::string>{"Show", "Click", "Skipped", "Close"}));
    // Goes beyond the point where the countdown would have ended. A fifth line would mean that the
    // skip had not cancelled it.
    Run(3);
    EXPECT_EQ(recorder->lines.size(), 4u) << "the countdown's end came after the skip";
}
