/*
 * Checks the store's advert service by running a real engine with the local store and comparing
 * the callbacks it makes with lists of short text lines. LoadRecorder and ShowRecorder write to
 * one shared Events object, so load and show callbacks form a single ordered sequence. A typical
 * test initialises the network, creates an advert, sets its listeners, calls Load and then runs
 * frames until the answers arrive. Show is mostly called from inside the load callback, which is
 * why "Show" appears between "Load" and "Cached" in the expected lists. Timing is checked by
 * running to just before a delay ends and then just past it.
 */
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "StoreTestSupport.h"
#include "engine/core/Log.h"
#include "engine/store/LocalAdvertService.h"
#include "engine/store/LocalRewardVideoAd.h"
#include "engine/store/LocalStoreScreens.h"
#include "engine/store/Store.h"
#include "engine/store/StoreSettings.h"

using engine::LocalRewardVideoAd;
using engine::LocalStoreSettings;
using engine::RewardVideoAd;

namespace {

using Lines = std::vector<std::string>;

// Callers choose the text for a missing value. Load errors pass "NULL", so a missing message
// differs from an empty one; reward lines pass "", where the two look the same.
std::string Text(const std::optional<std::string>& s, const char* none) { return s ? *s : none; }

// Writes every callback as a short line.
struct Events {
    std::vector<std::string> lines;
    // Can only go from true to false: one callback on another thread keeps it false, even if later
    // ones arrive on the test's thread.
    bool allOnTestThread = true;
    std::thread::id testThread = std::this_thread::get_id();
    void Add(const std::string& line) {
        lines.push_back(line);
        allOnTestThread = allOnTestThread && std::this_thread::get_id() == testThread;
    }
};

class LoadRecorder : public engine::RewardVideoLoadListener {
public:
    // Without onLoad the recorder only writes lines; the empty function is tested before it is
    // called.
    LoadRecorder(Events& e, std::function<void(RewardVideoAd*)> onLoad = {}) : events_(e), onLoad_(std::move(onLoad)) {}
    void OnRewardVideoAdCached(RewardVideoAd* ad) override {
        events_.Add("Cached " + engine::AdTypeName(ad->GetAdType()));
    }
    void OnRewardVideoAdLoad(RewardVideoAd* ad) override {
        // Written before onLoad_ runs, because onLoad_ may call Show and the resulting "Show" line
        // has to come after "Load".
        events_.Add("Load " + engine::AdTypeName(ad->GetAdType()));
        if (onLoad_) onLoad_(ad);
    }
    void OnError(int code, const std::optional<std::string>& message) override {
        events_.Add("Error " + std::to_string(code) + " " + Text(message, "NULL"));
    }

private:
    // Held by reference, so the Events object must still exist whenever a callback arrives.
    Events& events_;
    std::function<void(RewardVideoAd*)> onLoad_;
};

class ShowRecorder : public engine::RewardVideoInteractionListener {
public:
    explicit ShowRecorder(Events& e) : events_(e) {}
    void OnAdShow(RewardVideoAd*) override { events_.Add("Show"); }
    void OnAdClose(RewardVideoAd*) override { events_.Add("Close"); }
    void OnVideoComplete(RewardVideoAd* ad) override {
        events_.Add("Complete");
        // Disposes of the advert while it is still going through its callbacks, so a test can see
        // whether the reward and close calls are dropped.
        if (disposeOnComplete) ad->Dispose();
    }
    void OnVideoError(RewardVideoAd*) override { events_.Add("VideoError"); }
    void OnRewardVerify(RewardVideoAd*, bool verify, int amount, const std::optional<std::string>& name, int code,
                        const std::optional<std::string>& msg) override {
        // A verified reward of 20 with code 0 and no message becomes "Reward True 20
        // DemoRewardName 0 ". The trailing space belongs to the expected text, since the separator
        // is written even when the message is missing.
        events_.Add("Reward " + std::string(verify ? "True" : "False") + " " + std::to_string(amount) + " " +
                    Text(name, "") + " " + std::to_string(code) + " " + Text(msg, ""));
    }
    void OnSkippedVideo(RewardVideoAd*) override { events_.Add("Skipped"); }
    void OnAdClick(RewardVideoAd*) override { events_.Add("Click"); }
    bool disposeOnComplete = false;

private:
    Events& events_;
};

class Answers : public engine::AdvertPrivacy {
public:
    // Lets a test tell two Answers objects apart: the value comes back as realAge in the answers
    // the service has read.
    int age = 16;
    bool CanUseLocation() override { return false; }
    std::optional<engine::AdvertLocation> GetLocation() override { return std::nullopt; }
    bool CanUsePhoneState() override { return true; }
    std::string GetDevImei() override { return ""; }
    bool CanUseWifiState() override { return true; }
    bool CanWriteExternal() override { return true; }
    std::optional<std::string> GetDevOaid() override { return std::nullopt; }
    bool Alist() override { return true; }
    bool CanUseAndroidId() override { return true; }
    engine::AdvertUser GetUserInfo() override {
        engine::AdvertUser u;
        u.realAge = age;
        return u;
    }
};

class AdvertServiceTest : public StoreTest {
protected:
    engine::AdvertConfig Config() {
        auto s = engine::StoreSettings::Get();
        // The values are matched to the fields of AdvertConfig by position, so a change in the
        // field order there has to be followed here and in the windowed test.
        return {s.mediaId, s.mediaName, s.mediaKey, true, "1", "store2", s.clientId};
    }
    engine::RewardVideoRequest Request() {
        // The name and the amount of 20 return in the "Reward" lines, so changing them here means
        // changing those expected lists too.
        return {engine::StoreSettings::Get().rewardVideoSpaceId, "{}", "DemoRewardName", 20, "123"};
    }
    // Runs 0.6 s because initialisation finishes somewhere between 0.45 and 0.55 s, as the first
    // test checks. A failed ASSERT leaves only this helper; the calling test goes on.
    void InitNetwork() {
        engine::Store::Adverts().Init(Config(), std::make_shared<Answers>(), [] {});
        Run(0.6);
        ASSERT_TRUE(engine::Store::Adverts().IsInitialized());
    }
    // Starts from the current outcomes and changes two fields, so the load settings of the test
    // stay as they were.
    void SetVideo(LocalStoreSettings::VideoOutcome outcome, bool verified) {
        LocalStoreSettings o = Local().Outcomes();
        o.videoOutcome = outcome;
        o.rewardVerified = verified;
        Local().UseOutcomes(o);
    }
    // Makes an advert that shows itself as soon as it has loaded, as the game's load listener does.
    std::shared_ptr<RewardVideoAd> LoadAndShow(std::shared_ptr<ShowRecorder> show = nullptr) {
        auto ad = engine::Store::Adverts().CreateRewardVideoAd(Request());
        if (!show) show = std::make_shared<ShowRecorder>(events);
        // The lambda holds its own shared pointer to the show listener, which keeps it alive until
        // the load answers. The listener is set before Show so that the "Show" callback is
        // recorded.
        ad->SetLoadListener(std::make_shared<LoadRecorder>(events, [show](RewardVideoAd* a) {
            a->SetInteractionListener(show);
            a->Show();
        }));
        ad->Load();
        return ad;
    }
    // Gives nullptr when no video is on screen; the tests use that to see that a showing has
    // ended.
    LocalRewardVideoAd* Shown() { return Local().Screens().ShownVideo(); }
    Events events;
};

}  // namespace

// Calls Init twice before the first has finished. Both completion callbacks must run, both
// requests are counted, and the answers kept are those of the second call: age 16, not 19. Time
// scale 0 shows that the delay runs in unscaled time.
TEST_F(AdvertServiceTest, InitCompletesAfterItsDelayAndReadsThePrivacyAnswers) {
    int completions = 0;
    auto answers = std::make_shared<Answers>();
    answers->age = 19;
    engine::Time::SetTimeScale(0);
    engine::Store::Adverts().Init(Config(), answers, [&] { ++completions; });
    engine::Store::Adverts().Init(Config(), std::make_shared<Answers>(), [&] { ++completions; });
    Run(0.45);
    EXPECT_FALSE(engine::Store::Adverts().IsInitialized());
    EXPECT_EQ(completions, 0);
    // Brings the total to 0.55 s, just past the delay, after nothing had happened at 0.45 s.
    Run(0.1);
    EXPECT_TRUE(engine::Store::Adverts().IsInitialized());
    EXPECT_EQ(completions, 2);
    EXPECT_EQ(Local().Adverts().InitRequestCount(), 2);
    const auto& read = Local().Adverts().LastPrivacyAnswers();
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(read->user.realAge, 16);
    EXPECT_TRUE(read->alist);
    EXPECT_FALSE(read->canUseLocation);
}

// The missing key is reported by one error in the log and not through the callback, so a caller
// that waits for completion gets no answer. Two seconds is well beyond the normal delay.
TEST_F(AdvertServiceTest, InitWithoutTheMediaKeyNeverCompletes) {
    engine::LogCapture log;
    engine::AdvertConfig config = Config();
    config.mediaKey.clear();
    bool done = false;
    engine::Store::Adverts().Init(config, std::make_shared<Answers>(), [&] { done = true; });
    Run(2);
    EXPECT_FALSE(done);
    EXPECT_FALSE(engine::Store::Adverts().IsInitialized());
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1);
}

TEST_F(AdvertServiceTest, LoadOutcomes) {
    struct Case {
        const char* name;
        bool initialised;
        bool succeeds;
        std::optional<std::string> message;
        Lines expected;
    };
    // The first row has to stay first: once a later row has initialised the network, it stays
    // initialised for the rest of the loop. That row also sets succeeds to true, so its error can
    // only come from the missing Init. The braces in the last message check that it is passed on
    // without being treated as a format string.
    const Case cases[] = {
        {"not initialised", false, true, std::nullopt, {"Error 40010 advert network not initialised"}},
        {"success", true, true, std::nullopt, {"Load RewardVideo", "Cached RewardVideo"}},
        {"error without message", true, false, std::nullopt, {"Error 40020 NULL"}},
        {"error with message", true, false, "no {fill}", {"Error 40020 no {fill}"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.initialised && !engine::Store::Adverts().IsInitialized()) InitNetwork();
        LocalStoreSettings o = Local().Outcomes();
        o.adLoadSucceeds = c.succeeds;
        o.adLoadErrorMessage = c.message;
        Local().UseOutcomes(o);
        events.lines.clear();
        auto ad = engine::Store::Adverts().CreateRewardVideoAd(Request());
        ad->SetLoadListener(std::make_shared<LoadRecorder>(events));
        ad->Load();
        // The answer must come in a later frame, so a caller may still finish its own set-up after
        // Load returns.
        EXPECT_TRUE(events.lines.empty()) << "answered inside Load";
        Run(1);
        EXPECT_EQ(events.lines, c.expected);
        EXPECT_TRUE(events.allOnTestThread);
    }
}

// The game pauses (time scale 0) before it asks for the video; the countdown runs in unscaled time.
TEST_F(AdvertServiceTest, ShownVideoEndsByItsOutcomeWhenTheCountdownEnds) {
    using O = LocalStoreSettings::VideoOutcome;
    struct Case {
        const char* name;
        O outcome;
        bool verified;
        Lines expected;
    };
    // The verified flag matters only for the two completed rows. The skipped, error and closed
    // rows set it to true and still expect no "Reward" line.
    const Case cases[] = {
        {"completed, verified", O::Completed, true, {"Show", "Complete", "Reward True 20 DemoRewardName 0 ", "Close"}},
        {"completed, not verified",
         O::Completed,
         false,
         {"Show", "Complete", "Reward False 20 DemoRewardName 40030 reward not verified", "Close"}},
        {"skipped", O::Skipped, true, {"Show", "Skipped", "Close"}},
        {"video error", O::Error, true, {"Show", "VideoError", "Close"}},
        {"closed", O::Closed, true, {"Show", "Close"}},
    };
    InitNetwork();
    engine::Time::SetTimeScale(0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetVideo(c.outcome, c.verified);
        events.lines.clear();
        auto ad = LoadAndShow();
        Run(0.35);  // loaded and shown: the countdown of 2 s begins
        ASSERT_EQ(Shown(), ad.get());
        // The countdown starts at the load time t and lasts 2 s. The video must still be shown at
        // 2.25 s and be gone at 2.55 s, so these checks hold only if t lies between about 0.25 and
        // 0.35 s.
        Run(1.9);
        EXPECT_EQ(Shown(), ad.get()) << "ended before the countdown";
        Run(0.3);
        EXPECT_EQ(Shown(), nullptr);
        Lines shown;
        // Keeps only the show callbacks, since the load lines are checked elsewhere. rfind with
        // position 0 can match only at the start of the line, so it works as a prefix test.
        for (auto& l : events.lines)
            if (l.rfind("Load", 0) != 0 && l.rfind("Cached", 0) != 0) shown.push_back(l);
        EXPECT_EQ(shown, c.expected);
        EXPECT_TRUE(events.allOnTestThread);
    }
}

// The outcome is set to Completed, so the "Skipped" line can only come from the call to Skip. The
// click is recorded without a "Close" of its own.
TEST_F(AdvertServiceTest, SkipControlAndClickEndTheShowingEarly) {
    InitNetwork();
    SetVideo(LocalStoreSettings::VideoOutcome::Completed, true);
    auto ad = LoadAndShow();
    Run(0.5);
    ASSERT_NE(Shown(), nullptr);
    Shown()->Click();
    Shown()->Skip();
    // No frame runs between Skip and this check, so the screen has to close inside the call.
    EXPECT_EQ(Shown(), nullptr);
    // Runs past the end of the 2 s countdown to show that it adds no "Complete" or second "Close"
    // after the skip.
    Run(3);
    EXPECT_EQ(events.lines, (Lines{"Load RewardVideo", "Show", "Cached RewardVideo", "Click", "Skipped", "Close"}));
}

// With a window the configured Skipped outcome is not applied when the countdown ends: the user
// had the skip control and did not use it, so the video counts as completed. This test makes its
// own engine because it needs headless to be false.
TEST(AdvertServiceWindowed, CountdownEndCompletesTheVideoWhenTheUserCouldHaveSkipped) {
    // Declared before the engine, so it is in place when the engine starts and is destroyed after
    // it.
    StoreConfigPath config(StoreFixture("store.json"));
    engine::Engine engine({.headless = false});
    auto& store = engine::LocalStore::Get();
    LocalStoreSettings o = store.Outcomes();
    o.videoOutcome = LocalStoreSettings::VideoOutcome::Skipped;
    store.UseOutcomes(o);
    auto s = engine::StoreSettings::Get();
    engine::Store::Adverts().Init({s.mediaId, s.mediaName, s.mediaKey, true, "1", "store2", s.clientId},
                                  std::make_shared<Answers>(), [] {});
    engine.RunFor(0.6, 0.05f);
    Events events;
    auto ad = engine::Store::Adverts().CreateRewardVideoAd({s.rewardVideoSpaceId, "{}", "DemoRewardName", 20, "123"});
    ad->SetInteractionListener(std::make_shared<ShowRecorder>(events));
    ad->SetLoadListener(std::make_shared<LoadRecorder>(events, [](RewardVideoAd* a) { a->Show(); }));
    ad->Load();
    engine.RunFor(3, 0.05f);
    EXPECT_EQ(events.lines, (Lines{"Load RewardVideo", "Show", "Cached RewardVideo", "Complete",
                                   "Reward False 20 DemoRewardName 40030 reward not verified", "Close"}));
}

TEST_F(AdvertServiceTest, DisposeDropsEverythingPending) {
    InitNetwork();
    engine::LogCapture log;
    // While loading: the load never answers; a second advert loads as usual.
    auto first = engine::Store::Adverts().CreateRewardVideoAd(Request());
    first->SetLoadListener(std::make_shared<LoadRecorder>(events));
    first->Load();
    // Shorter than the load delay, so the first advert is still waiting when it is disposed of.
    Run(0.1);
    first->Dispose();
    auto second = LoadAndShow();
    Run(0.35);
    // By now 0.45 s have passed since the first Load, long enough for its answer, yet only the
    // second advert has written lines. Its "Cached" has not arrived yet either, so the Dispose
    // below must drop that callback as well as the countdown.
    EXPECT_EQ(events.lines, (Lines{"Load RewardVideo", "Show"}));
    // While shown: the screen closes and no callback follows.
    ASSERT_EQ(Shown(), second.get());
    second->Dispose();
    EXPECT_EQ(Shown(), nullptr);
    Run(3);
    EXPECT_EQ(events.lines, (Lines{"Load RewardVideo", "Show"}));
    // Afterwards: nothing but a warning.
    second->Show();
    second->Load();
    Run(1);
    EXPECT_EQ(events.lines.size(), 2u);
    // Counts from the creation of the capture, so the Show and Load on the disposed advert must
    // account for both warnings and the earlier steps for none.
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 2);
}

// The listener disposes of the advert during "Complete". The service has to notice this between
// two callbacks, or "Reward" and "Close" would still follow.
TEST_F(AdvertServiceTest, DisposeInsideACallbackStopsTheRestOfTheSequence) {
    InitNetwork();
    SetVideo(LocalStoreSettings::VideoOutcome::Completed, true);
    auto show = std::make_shared<ShowRecorder>(events);
    show->disposeOnComplete = true;
    auto ad = LoadAndShow(show);
    Run(3);
    EXPECT_EQ(events.lines, (Lines{"Load RewardVideo", "Show", "Cached RewardVideo", "Complete"}));
}

// Load is not called at all here. The failure goes to the interaction listener as a video error,
// and no screen opens.
TEST_F(AdvertServiceTest, ShowBeforeTheLoadEndedIsAVideoError) {
    InitNetwork();
    auto ad = engine::Store::Adverts().CreateRewardVideoAd(Request());
    ad->SetInteractionListener(std::make_shared<ShowRecorder>(events));
    ad->Show();
    Run(0.1);
    EXPECT_EQ(events.lines, (Lines{"VideoError"}));
    EXPECT_EQ(Shown(), nullptr);
}

// The advert is created under one engine and used while a second one runs. Its calls must not
// reach the new engine's store, which the pending count of 0 confirms.
TEST(AdvertServiceLifetime, AnAdvertKeptBeyondItsEngineDoesNothing) {
    StoreConfigPath config(StoreFixture("store.json"));
    std::shared_ptr<RewardVideoAd> kept;
    {
        engine::Engine engine;
        kept = engine::Store::Adverts().CreateRewardVideoAd({});
    }
    engine::Engine engine;
    kept->Load();
    kept->Show();
    kept->Dispose();
    engine.RunFor(1, 0.05f);
    EXPECT_EQ(engine::LocalStore::Get().PendingCount(), 0u);
}
