/*
 * Loads settings files through StoreSettings and checks both the values read and the wording of
 * the errors. Most failure cases start from the good fixture parsed as JSON, change one thing,
 * save the result to a temporary file and load that file to collect its error message. The
 * messages must lead a reader to the file and key without quoting identifiers or keys from it. One
 * test goes through the running local store instead, where a broken file must still leave logins
 * answered.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>

#include "StoreTestSupport.h"
#include "engine/core/Log.h"
#include "engine/data/DataError.h"
#include "engine/store/LocalLoginService.h"
#include "engine/store/StoreSettings.h"

using engine::DataError;
using engine::LocalStoreSettings;
using engine::StoreSettings;

namespace {

// Must equal the fixture's value; the cases below also search messages for a piece of it.
const std::string kClientId = "t5k8m2q9w4x7z1b3n6";
const std::string kMediaKey = "TestKey0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTU";

// Parsed afresh on each call, so one case's change cannot leak into the next.
nlohmann::json GoodSettings() {
    std::ifstream in(StoreFixture("store.json"));
    return nlohmann::json::parse(in);
}

// The process id in the folder name keeps test processes running side by side apart. The unnamed
// stream closes at the end of its statement, so the text is on disk before the path is returned.
std::string WriteTemp(const std::string& name, const std::string& text) {
    auto dir = std::filesystem::temp_directory_path() / ("quorvel-store-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    auto path = (dir / name).string();
    std::ofstream(path) << text;
    return path;
}

// Returns "" when the load succeeds. A check that some text is absent passes on "", so it proves
// something only beside a check that other text is present. Exceptions other than DataError pass
// through and fail the test.
std::string LoadError(const std::string& path) {
    try {
        StoreSettings::Load(path);
    } catch (const DataError& e) {
        return e.what();
    }
    return "";
}

}  // namespace

TEST(StoreSettings, ReadsIdentifiersAndSimulatedOutcomes) {
    StoreSettings s = StoreSettings::Load(StoreFixture("store.json"));
    EXPECT_EQ(s.clientId, kClientId);
    EXPECT_EQ(s.mediaId, 5000123);
    EXPECT_EQ(s.mediaName, "Quorvel");
    EXPECT_EQ(s.mediaKey, kMediaKey);
    EXPECT_EQ(s.rewardVideoSpaceId, 9000456);

    EXPECT_EQ(s.local.loginOutcome, LocalStoreSettings::LoginOutcome::Token);
    EXPECT_EQ(s.local.loginToken, "fixture-access-token-7781");
    ASSERT_TRUE(s.local.profile.has_value());
    EXPECT_EQ(s.local.profile->nickname, "Tester");
    ASSERT_EQ(s.local.complianceResults.size(), 2u);
    EXPECT_EQ(s.local.complianceResults[0].code, 1001);
    EXPECT_FALSE(s.local.complianceResults[0].message.has_value());
    EXPECT_EQ(s.local.complianceResults[1].code, 500);
    EXPECT_EQ(s.local.complianceResults[1].message, std::optional<std::string>("{\"passed\": true}"));
    EXPECT_EQ(s.local.videoOutcome, LocalStoreSettings::VideoOutcome::Completed);
    EXPECT_FALSE(s.local.rewardVerified);
    EXPECT_DOUBLE_EQ(s.local.videoSeconds, 2);
}

// Outcomes are compared with a default-constructed LocalStoreSettings, so they follow a change of
// its defaults; the single 500 result is written out here.
TEST(StoreSettings, OutcomesMayBeLeftOutAndTakeTheirDefaults) {
    StoreSettings s = StoreSettings::Load(StoreFixture("identifiers_only.json"));
    LocalStoreSettings defaults;
    EXPECT_EQ(s.local.loginOutcome, defaults.loginOutcome);
    ASSERT_EQ(s.local.complianceResults.size(), 1u);
    EXPECT_EQ(s.local.complianceResults[0].code, 500);
    EXPECT_EQ(s.local.videoOutcome, defaults.videoOutcome);
}

TEST(StoreSettings, TheCommittedSettingsFileIsFoundAndValid) {
    // Has to be a named variable: a temporary would put the old path back before Get() runs.
    StoreConfigPath path("config/store.json");
    StoreSettings s = StoreSettings::Get();
    EXPECT_EQ(s.mediaName, "Quorvel");
    EXPECT_EQ(s.clientId.size(), 18u);
    EXPECT_EQ(s.mediaKey.size(), 64u);
    EXPECT_EQ(s.local.complianceResults.size(), 1u);
    EXPECT_EQ(s.local.complianceResults[0].code, 500);
}

TEST(StoreSettings, MissingFileNamesThePath) {
    std::string error = LoadError("config/no-such-store.json");
    EXPECT_NE(error.find("config/no-such-store.json"), std::string::npos) << error;
    EXPECT_NE(error.find("not found"), std::string::npos) << error;
}

// The JSON library's own parse errors quote the last text read, so passing one on unchanged could
// show file content.
TEST(StoreSettings, BrokenJsonNamesFileAndLineButQuotesNothing) {
    std::string error = LoadError(StoreFixture("broken_syntax.json"));
    EXPECT_NE(error.find("broken_syntax.json"), std::string::npos) << error;
    EXPECT_NE(error.find("line 6"), std::string::npos) << error;
    EXPECT_EQ(error.find(kMediaKey), std::string::npos) << error;
    EXPECT_EQ(error.find("rewardVideoSpaceId"), std::string::npos) << error;
}

TEST(StoreSettings, BadValueNamesFileAndKeyButNotTheValue) {
    struct Case {
        const char* pointer;      // JSON pointer of the value to change
        nlohmann::json value;     // null: remove the key
        const char* key;          // the key the message must name
    };
    // Several values miss by one step: a client id of 17 characters instead of 18, a media key of
    // 63 instead of 64, then one of 64 ending in '-', which fails on the character alone.
    // 3000000000 is above the 32-bit signed maximum of 2147483647. "outcom" is an added, misspelt
    // key. List positions count from 0 and appear in brackets, so /codes/1/code is reported as
    // codes[1].code.
    const Case cases[] = {
        {"/clientId", nullptr, "clientId"},
        {"/clientId", "T5K8M2Q9W4X7Z1B3N6", "clientId"},
        {"/clientId", "t5k8m2q9w4x7z1b3n", "clientId"},
        {"/advert", nullptr, "advert"},
        {"/advert/mediaId", "5000123", "advert.mediaId"},
        {"/advert/mediaId", 0, "advert.mediaId"},
        {"/advert/mediaName", nullptr, "advert.mediaName"},
        {"/advert/mediaKey", kMediaKey.substr(1), "advert.mediaKey"},
        {"/advert/mediaKey", kMediaKey.substr(1) + "-", "advert.mediaKey"},
        {"/advert/rewardVideoSpaceId", 3000000000LL, "advert.rewardVideoSpaceId"},
        {"/local/login/outcome", "maybe", "local.login.outcome"},
        {"/local/login/delaySeconds", -1, "local.login.delaySeconds"},
        {"/local/login/outcom", "token", "local.login.outcom"},
        {"/local/profile/value/userId", nullptr, "local.profile.value.userId"},
        {"/local/compliance/codes", nlohmann::json::array(), "local.compliance.codes"},
        {"/local/compliance/codes/1/code", "500", "local.compliance.codes[1].code"},
        {"/local/advert/load/outcome", "maybe", "local.advert.load.outcome"},
        {"/local/advert/video/outcome", "watched", "local.advert.video.outcome"},
        {"/local/advert/video/rewardVerified", "yes", "local.advert.video.rewardVerified"},
    };
    int n = 0;
    for (const Case& c : cases) {
        nlohmann::json j = GoodSettings();
        nlohmann::json::json_pointer p(c.pointer);
        // Removal goes through the parent, since assigning null would leave the key present.
        // Assignment creates a missing last key, which the "outcom" case relies on.
        if (c.value.is_null())
            j[p.parent_pointer()].erase(p.back());
        else
            j[p] = c.value;
        std::string path = WriteTemp("case" + std::to_string(n++) + ".json", j.dump(2));
        std::string error = LoadError(path);
        SCOPED_TRACE(c.pointer);
        EXPECT_NE(error.find(path), std::string::npos) << error;
        EXPECT_NE(error.find("key '" + std::string(c.key) + "'"), std::string::npos) << error;
        // Starts at the second character because the altered media keys drop the first; the piece
        // would match a quote of either the full or the shortened key.
        EXPECT_EQ(error.find(kMediaKey.substr(1, 40)), std::string::npos) << error;
        EXPECT_EQ(error.find(kClientId.substr(1, 12)), std::string::npos) << error;
        EXPECT_EQ(error.find("5000123"), std::string::npos) << error;
    }
}

TEST(StoreSettings, LocalStoreWithBrokenFileLogsTheErrorOnceAndAnswersWithDefaults) {
    StoreConfigPath path(StoreFixture("broken_syntax.json"));
    // Stands before the engine so that errors logged while it starts are counted too.
    engine::LogCapture log;
    engine::Engine engine;
    auto& store = engine::LocalStore::Get();
    store.Login().Init(kClientId);
    int answers = 0;
    // Only a login that yields a token counts, and the failure callback does nothing, so a failed
    // or unanswered login leaves the total below 2.
    store.Login().LogIn([&](auto token) { answers += token ? 1 : 0; }, [](auto&) {});
    store.Login().LogIn([&](auto token) { answers += token ? 1 : 0; }, [](auto&) {});
    engine.RunFor(2, 0.05f);
    EXPECT_EQ(answers, 2);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1);
    ASSERT_FALSE(log.Lines().empty());
    EXPECT_NE(log.Lines()[0].text.find("broken_syntax.json"), std::string::npos);
}

TEST(StoreSettings, AHugeUnknownKeyIsQuotedByAShortPrefix) {
    nlohmann::json j = GoodSettings();
    j["local"][std::string(100000, 'k')] = 1;
    std::string error = LoadError(WriteTemp("huge_key.json", j.dump()));
    EXPECT_LT(error.size(), 400u) << error.substr(0, 400);
    // "local." and 58 letters make the first 64 characters of the key's path. The closing quote is
    // left out, so the check does not depend on how the cut is marked.
    EXPECT_NE(error.find("key 'local." + std::string(58, 'k')), std::string::npos) << error.substr(0, 400);
    EXPECT_NE(error.find("is not a store setting"), std::string::npos) << error.substr(0, 400);
}
