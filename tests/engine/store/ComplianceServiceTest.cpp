/*
 * Checks the compliance service: a callback is registered once through Init and receives a code
 * and an optional message for each check. The fixture's callback stores the answers in a list and,
 * on the switch-account code, starts a second check from inside itself, so one StartCheck can lead
 * to two answers. The codes come from a configured list of results, and tests run frames past the
 * delay before they read the answers.
 */
#include <gtest/gtest.h>

#include <vector>

#include "StoreTestSupport.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/store/LocalComplianceService.h"
#include "engine/store/Store.h"

using engine::ComplianceService;
using engine::LocalStoreSettings;

namespace {

struct Answer {
    int code;
    std::optional<std::string> message;
    bool onTestThread;
};

class ComplianceServiceTest : public StoreTest {
protected:
    // Registers a callback that records every answer and, like the game, answers 1001 with a
    // check through the store account.
    void InitRecording() {
        engine::ComplianceConfig config;
        config.gameId = "t5k8m2q9w4x7z1b3n6";
        config.showSwitchAccount = true;
        engine::Store::Compliance().Init(config, [this](int code, const std::optional<std::string>& message) {
            // Stored before the follow-up check starts, so the list keeps the order in which the
            // answers arrived.
            answers.push_back({code, message, std::this_thread::get_id() == testThread});
            if (code == ComplianceService::SwitchAccount)
                engine::Store::Compliance().StartCheckWithStoreAccount("second-id");
        });
    }
    // Replaces the configured results and leaves the other outcomes alone. The checks consume the
    // list in order, so call this before the first StartCheck of a test.
    void UseCodes(std::vector<LocalStoreSettings::ComplianceResult> results) {
        LocalStoreSettings o = Local().Outcomes();
        o.complianceResults = std::move(results);
        Local().UseOutcomes(o);
    }
    std::vector<Answer> answers;
};

}  // namespace

TEST_F(ComplianceServiceTest, SwitchAccountThenSuccess) {
    InitRecording();
    EXPECT_TRUE(engine::Store::Compliance().SharedConfig().showSwitchAccount);
    engine::Store::Compliance().SharedConfig().gameId = "t5k8m2q9w4x7z1b3n6";
    engine::Time::SetTimeScale(0);
    engine::Store::Compliance().StartCheck("first-id", true);
    // The first answer falls between 0.25 and 0.35 s. The second check starts inside that answer's
    // callback and has a delay of its own, so another 0.35 s is needed before its answer can be
    // expected.
    Run(0.25);
    EXPECT_TRUE(answers.empty()) << "answered before the delay";
    Run(0.1);
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0].code, 1001);
    EXPECT_FALSE(answers[0].message.has_value());
    Run(0.35);
    ASSERT_EQ(answers.size(), 2u);
    EXPECT_EQ(answers[1].code, 500);
    EXPECT_EQ(answers[1].message, std::optional<std::string>("{\"passed\": true}"));
    EXPECT_TRUE(answers[0].onTestThread && answers[1].onTestThread);
    // The last recorded check is the one started by the callback, so "second-id" has replaced
    // "first-id".
    EXPECT_TRUE(Local().Compliance().LastCheckThroughStoreAccount());
    EXPECT_EQ(Local().Compliance().LastUserId(), "second-id");
}

TEST_F(ComplianceServiceTest, EachCheckTakesTheNextCodeAndTheLastRepeats) {
    UseCodes({{1030, std::nullopt}, {1050, "limit"}});
    InitRecording();
    // Check 0 gets 1030 and check 1 gets 1050. The list is then used up, so check 2 gets 1050
    // again with the same message. Running 0.4 s each time lets one check answer before the next
    // begins.
    for (int i = 0; i < 3; ++i) {
        engine::Store::Compliance().StartCheck("id-" + std::to_string(i), true);
        Run(0.4);
    }
    ASSERT_EQ(answers.size(), 3u);
    EXPECT_EQ(answers[0].code, 1030);
    EXPECT_EQ(answers[1].code, 1050);
    EXPECT_EQ(answers[2].code, 1050);
    EXPECT_EQ(answers[2].message, std::optional<std::string>("limit"));
}

TEST_F(ComplianceServiceTest, CallbackStaysRegisteredAfterItsComponentIsGone) {
    struct Registrar : engine::Component {
        std::vector<Answer>* answers = nullptr;
        void Start() override {
            auto* out = answers;  // the callback holds no reference to the component
            engine::Store::Compliance().Init({}, [out](int code, const std::optional<std::string>& m) {
                // The thread is not examined in this test, so the flag is simply set to true.
                out->push_back({code, m, true});
            });
        }
    };
    auto& object = engine::SceneObject::Create("Boot");
    // Set before the first frame runs, because Start copies the pointer into the callback.
    object.AddComponent<Registrar>().answers = &answers;
    Run(0.1);
    engine::Destroy(object);
    Run(0.1);
    engine::Store::Compliance().StartCheck("id", true);
    Run(1.0);
    // Delivers a result that no check asked for, and it must reach the same callback. This
    // callback does not react to 1001, so the check above gives one answer and this call gives the
    // second.
    Local().Compliance().ReportResult(ComplianceService::PlayTimeLimit, std::nullopt);
    Run(0.1);
    ASSERT_EQ(answers.size(), 2u);
    EXPECT_EQ(answers[0].code, 1001);
    EXPECT_EQ(answers[1].code, 1050);
}

// Without Init there is no callback to answer, so the refusal shows only as one logged error, and
// the check is not counted.
TEST_F(ComplianceServiceTest, CheckBeforeInitIsRefusedInTheLog) {
    engine::LogCapture log;
    engine::Store::Compliance().StartCheck("id", true);
    Run(1);
    EXPECT_EQ(Local().Compliance().CheckCount(), 0);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1);
}
