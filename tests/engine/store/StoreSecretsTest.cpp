/*
 * Drives the simulated store through a sign-in, a compliance check and a rewarded video, then
 * searches the captured log and the written trace for the fixture's secret values. The video moves
 * on by itself because the load listener shows the ad once it has loaded. Trace and log capture
 * start before the engine exists, and the trace is read back only after the engine is gone and the
 * trace is closed.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "StoreTestSupport.h"
#include "engine/core/Log.h"
#include "engine/core/Trace.h"
#include "engine/store/LocalRewardVideoAd.h"
#include "engine/store/Store.h"
#include "engine/store/StoreSettings.h"

namespace {

// One object serves as both listeners of the ad. Only the load callback acts: without its Show
// call the ad would load but not play, and the OnAdClose entry the test looks for would be
// missing.
class Silent : public engine::RewardVideoLoadListener, public engine::RewardVideoInteractionListener {
public:
    void OnRewardVideoAdCached(engine::RewardVideoAd*) override {}
    void OnRewardVideoAdLoad(engine::RewardVideoAd* ad) override { ad->Show(); }
    void OnError(int, const std::optional<std::string>&) override {}
    void OnAdShow(engine::RewardVideoAd*) override {}
    void OnAdClose(engine::RewardVideoAd*) override {}
    void OnVideoComplete(engine::RewardVideoAd*) override {}
    void OnVideoError(engine::RewardVideoAd*) override {}
    void OnRewardVerify(engine::RewardVideoAd*, bool, int, const std::optional<std::string>&, int,
                        const std::optional<std::string>&) override {}
    void OnSkippedVideo(engine::RewardVideoAd*) override {}
    void OnAdClick(engine::RewardVideoAd*) override {}
};

// Refuses each permission and returns empty data, so any identifier that turns up in the output
// came from the settings, not from here.
class NoAnswers : public engine::AdvertPrivacy {
public:
    bool CanUseLocation() override { return false; }
    std::optional<engine::AdvertLocation> GetLocation() override { return std::nullopt; }
    bool CanUsePhoneState() override { return false; }
    std::string GetDevImei() override { return ""; }
    bool CanUseWifiState() override { return false; }
    bool CanWriteExternal() override { return false; }
    std::optional<std::string> GetDevOaid() override { return std::nullopt; }
    bool Alist() override { return false; }
    bool CanUseAndroidId() override { return false; }
    engine::AdvertUser GetUserInfo() override { return {}; }
};

}  // namespace

// A whole sign-in, check and rewarded video, plus a broken settings file: neither the log nor the
// trace holds an identifier, the media key or the access token.
TEST(StoreSecrets, NothingSecretReachesTheLogOrTheTrace) {
    StoreConfigPath config(StoreFixture("store.json"));
    // Must come after config, which points the store at the fixture; the values searched for later
    // are then the ones the run uses.
    const engine::StoreSettings s = engine::StoreSettings::Get();
    // The process id in the name keeps test processes running side by side from sharing a trace
    // file.
    const std::string tracePath =
        (std::filesystem::temp_directory_path() / ("quorvel-store-trace-" + std::to_string(::getpid()) + ".jsonl"))
            .string();
    ASSERT_TRUE(engine::Trace::Open(tracePath));
    engine::LogCapture log;
    {
        engine::Engine engine;
        auto& login = engine::Store::Login();
        login.Init(s.clientId);
        login.LogIn([](auto) {}, [](auto&) {});
        engine::ComplianceConfig cc{s.clientId, true};
        engine::Store::Compliance().Init(cc, [](int, const auto&) {});
        engine::Store::Compliance().StartCheck("7f1c1f0e-2b4a-4c7e-9a39-0f6d2b8c9e11", true);
        engine::Store::Adverts().Init({s.mediaId, s.mediaName, s.mediaKey, true, "1", "store2", s.clientId},
                                      std::make_shared<NoAnswers>(), [] {});
        engine.RunFor(1, 0.05f);
        auto ad =
            engine::Store::Adverts().CreateRewardVideoAd({s.rewardVideoSpaceId, "{}", "DemoRewardName", 20, "123"});
        auto listener = std::make_shared<Silent>();
        ad->SetLoadListener(listener);
        ad->SetInteractionListener(listener);
        ad->Load();
        // The fixture's video lasts 2 seconds, so 3 seconds in steps of 0.05, about 60 frames,
        // leave time to load, play and close.
        engine.RunFor(3, 0.05f);
        // Broken copies of the file are reported without their values.
        engine::LocalStore::Get().UseOutcomes({});
        try {
            engine::StoreSettings::Load(StoreFixture("broken_syntax.json"));
        } catch (const std::exception& e) {
            // Logging the message puts the parser's error text under the same search as the rest
            // of the log.
            engine::Log::Error(e.what());
        }
    }
    engine::Trace::Close();
    std::stringstream trace;
    trace << std::ifstream(tracePath).rdbuf();
    std::filesystem::remove(tracePath);
    // A search for absent text also succeeds on an empty trace, so the run must first be shown to
    // have reached the end of the video.
    ASSERT_NE(trace.str().find("\"callback\":\"OnAdClose\""), std::string::npos) << "the run did not get through";

    // Numeric identifiers are searched for in decimal, the form they would take in a text line.
    const std::string secrets[] = {s.clientId, s.mediaKey, std::to_string(s.mediaId),
                                   std::to_string(s.rewardVideoSpaceId), s.local.loginToken};
    for (const std::string& secret : secrets) {
        EXPECT_EQ(trace.str().find(secret), std::string::npos) << "in the trace: " << secret;
        for (const auto& line : log.Lines()) EXPECT_EQ(line.text.find(secret), std::string::npos) << line.text;
    }
}
