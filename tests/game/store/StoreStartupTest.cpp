/*
 * Boots a small scene with scripted store outcomes and checks where login, profile and compliance
 * check lead: on to the main interface, waiting in "Boot", or quitting. Boot() passes the settings
 * to LocalStore, loads the scene and runs frames until the delayed answers are in; the tests then
 * read the active scene, the quit flag, the log and the compliance counters. Compliance results
 * form a list used up one per check, which is how a repeated check is scripted.
 */
#include <gtest/gtest.h>

#include <regex>

#include "engine/core/Application.h"
#include "engine/runtime/Engine.h"
#include "engine/core/Log.h"
#include "engine/runtime/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/store/LocalComplianceService.h"
#include "engine/store/LocalStore.h"
#include "game/control/ScenesManager.h"
#include "game/store/ComplianceUserId.h"
#include "game/store/StoreLoginTest.h"

using engine::LocalStoreSettings;

namespace {

std::string Fixture(const std::string& name) { return std::string(QUORVEL_FIXTURE_DIR) + "/game/store/" + name; }

class StoreStartup : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetEcho(false);
        engine::SceneManager::SetBuildScenes({Fixture("Boot.json"), Fixture("MainInterface.json")});
    }
    void TearDown() override { engine::SceneManager::SetBuildScenes({}); }

    // Boots with the given outcomes and runs `seconds` of play.
    void Boot(LocalStoreSettings outcomes, double seconds = 3) {
        // These delays replace whatever the caller set. With {1001, 500} the steps take about 0.1
        // s each for login, profile and two checks, far below the default 3 s.
        outcomes.loginDelaySeconds = 0.1;
        outcomes.profileDelaySeconds = 0.1;
        outcomes.complianceDelaySeconds = 0.1;
        engine::LocalStore::Get().UseOutcomes(outcomes);
        ASSERT_TRUE(engine->LoadSceneNow(Fixture("Boot.json"), engine::LoadSceneMode::Single));
        engine->RunFor(seconds, 1.0f / 60);
    }
    static LocalStoreSettings WithCodes(std::vector<int> codes) {
        LocalStoreSettings s;
        // The default results are dropped first, so the given codes are the answers in order, each
        // without a message.
        s.complianceResults.clear();
        for (int c : codes) s.complianceResults.push_back({c, std::nullopt});
        return s;
    }
    std::string ActiveScene() const { return engine::SceneManager::GetActiveScene()->name; }

    // Held by pointer so that ComplianceCodes can replace the whole engine between its cases.
    std::unique_ptr<engine::Engine> engine = std::make_unique<engine::Engine>();
    engine::LogCapture log;
};

TEST_F(StoreStartup, ComplianceCodes) {
    struct Case {
        std::vector<int> codes;
        const char* scene;
        bool quits;
        const char* line;
    } cases[] = {
        {{500}, "MainInterface", false, "登录成功"},
        {{1030}, "Boot", false, "用户无法进行游戏"},
        {{1001, 500}, "MainInterface", false, "code: 1001 error Message: "},
        {{1050}, "Boot", true, "code: 1050 error Message: "},
        {{9002}, "Boot", true, "code: 9002 error Message: "},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.line);
        // The old engine has to be gone before the next is built; assigning alone would construct
        // the new one while the old still lived.
        engine.reset();
        engine = std::make_unique<engine::Engine>();
        // A capture per case, so that a line written by an earlier case cannot satisfy this one.
        engine::LogCapture lines;
        Boot(WithCodes(c.codes));
        EXPECT_EQ(engine::SceneManager::GetActiveScene()->name, c.scene);
        EXPECT_EQ(engine::Application::IsQuitting(), c.quits);
        EXPECT_TRUE(lines.Contains(c.line));
        EXPECT_TRUE(lines.Contains("Store 登录成功"));
        // This applies to code 1030: the menu has been prepared and is held, but is not opened.
        if (std::string(c.scene) == "Boot" && !c.quits) {
            ASSERT_TRUE(ScenesManager::GetScenesManager());
            EXPECT_EQ(ScenesManager::GetScenesManager()->HeldName(), "MainInterface");
        }
    }
}

TEST_F(StoreStartup, SwitchAccountChecksAgainThroughTheStoreAccount) {
    Boot(WithCodes({1001, 500}));
    auto& compliance = engine::LocalStore::Get().Compliance();
    // Code 1001 stands first in the list and causes a second check, which gets 500 and opens the
    // menu.
    EXPECT_EQ(compliance.CheckCount(), 2);
    EXPECT_TRUE(compliance.LastCheckThroughStoreAccount());
    EXPECT_EQ(ActiveScene(), "MainInterface");
}

TEST_F(StoreStartup, CodeLineIsWrittenUnchanged) {
    StoreLoginTest::OnComplianceResult(1030, std::nullopt);
    StoreLoginTest::OnComplianceResult(1030, std::string("{\"reason\": {0}}"));
    auto texts = log.Texts();
    // Each call writes two lines, the code line being the second, hence indexes 1 and 3. The
    // braces in the message must come out untouched, not be taken as format placeholders, and an
    // absent message leaves the end of the line empty.
    ASSERT_EQ(texts.size(), 4u);
    EXPECT_EQ(texts[1], "code: 1030 error Message: ");
    EXPECT_EQ(texts[3], "code: 1030 error Message: {\"reason\": {0}}");
}

TEST_F(StoreStartup, StoreExceptionIsLoggedAndQuits) {
    LocalStoreSettings s;
    s.loginOutcome = LocalStoreSettings::LoginOutcome::Error;
    s.loginErrorCode = 2001;
    s.loginErrorMessage = "refused {x}";
    Boot(s);
    EXPECT_TRUE(log.Contains("encounter exception:2001 message:refused {x}"));
    EXPECT_TRUE(engine::Application::IsQuitting());
    // A login error quits before any compliance check is started.
    EXPECT_EQ(engine::LocalStore::Get().Compliance().CheckCount(), 0);
}

TEST_F(StoreStartup, LoginWithoutTokenEndsSilently) {
    LocalStoreSettings s;
    // Neither an error nor a success: nothing is checked, opened or quit, and the player stays in
    // "Boot".
    s.loginOutcome = LocalStoreSettings::LoginOutcome::None;
    Boot(s);
    EXPECT_FALSE(log.Contains("Store 登录成功"));
    EXPECT_EQ(engine::LocalStore::Get().Compliance().CheckCount(), 0);
    EXPECT_EQ(ActiveScene(), "Boot");
    EXPECT_FALSE(engine::Application::IsQuitting());
}

TEST_F(StoreStartup, NoProfileStillStartsTheCheck) {
    LocalStoreSettings s;
    // Only the profile is missing here; that is logged and the check still goes ahead to the menu.
    s.profile.reset();
    Boot(s);
    EXPECT_TRUE(log.Contains("注册取消"));
    EXPECT_EQ(ActiveScene(), "MainInterface");
}

TEST_F(StoreStartup, ProfileIsLoggedAsJsonAndTheTokenNever) {
    Boot(LocalStoreSettings{});
    EXPECT_TRUE(log.Contains("Store login successfully profile: {"));
    // Looks through every captured line, since the token must not leak through the profile JSON or
    // any other message.
    for (auto& line : log.Texts()) EXPECT_EQ(line.find("local-access-token"), std::string::npos) << line;
}

TEST_F(StoreStartup, EveryCheckUsesAFreshVersion4Identifier) {
    // The fixed 4 opening the third group is the version, and 8, 9, a or b opening the fourth is
    // the variant of a random UUID.
    std::regex uuid("^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$");
    std::string a = ComplianceUserId::New(), b = ComplianceUserId::New();
    EXPECT_TRUE(std::regex_match(a, uuid)) << a;
    EXPECT_TRUE(std::regex_match(b, uuid)) << b;
    EXPECT_NE(a, b);
    Boot(WithCodes({1001, 500}));
    EXPECT_TRUE(std::regex_match(engine::LocalStore::Get().Compliance().LastUserId(), uuid));
}

}  // namespace
