/*
 * Checks the login service in its two forms, callbacks and co_await in a routine, and what happens
 * to a routine that is still waiting when its component or the engine goes away. Both forms fill
 * the same LoginResult, whose Delivery notes when and where the answer came, so one set of checks
 * serves both. The fixture initialises the service before each test, and frames must run before an
 * answer can arrive.
 */
#include <gtest/gtest.h>

#include "StoreTestSupport.h"
#include "engine/core/SceneObject.h"
#include "engine/store/LocalLoginService.h"
#include "engine/store/LocalStoreScreens.h"
#include "engine/store/StoreSettings.h"
#include "engine/store/Store.h"
#include "engine/task/Task.h"

using engine::LocalStoreSettings;
using engine::StoreException;

namespace {

struct LoginResult {
    Delivery delivery;
    std::optional<std::string> token;
    // Separates a fetch that ended without a profile from one that did not end: profile is empty
    // in both cases, but fetched is true only in the first.
    bool fetched = false;
    std::optional<engine::UserProfile> profile;
    int errorCode = 0;
    std::string errorMessage;
};

// Holds the result by reference across the wait, so the LoginResult must outlive the routine. A
// refusal arrives as an exception thrown by the co_await.
engine::Task LogInRoutine(LoginResult& r, std::thread::id testThread) {
    try {
        auto token = co_await engine::Store::Login().LogInAsync();
        if (token) r.token = token->Value();
    } catch (const StoreException& e) {
        r.errorCode = e.Code();
        r.errorMessage = e.Message();
    }
    // Reached after a token, after no token and after a StoreException alike, so called means that
    // the login was answered, not that it succeeded.
    r.delivery.Mark(testThread);
}

engine::Task LogInAndFetchRoutine(LoginResult& r, std::thread::id testThread) {
    try {
        auto token = co_await engine::Store::Login().LogInAsync();
        // Leaves before Mark, so a login without a token keeps delivery.called false in this
        // routine, unlike in LogInRoutine.
        if (!token) co_return;
        r.token = token->Value();
        r.profile = co_await engine::Store::Login().FetchProfileAsync();
        // Set only once the fetch has returned without throwing.
        r.fetched = true;
    } catch (const StoreException& e) {
        r.errorCode = e.Code();
    }
    r.delivery.Mark(testThread);
}

class LoginServiceTest : public StoreTest {
protected:
    LoginServiceTest() { engine::Store::Login().Init("t5k8m2q9w4x7z1b3n6"); }

    // Callback counterpart of LogInRoutine. The result is captured by reference and must live
    // until the answer arrives; the thread id is copied.
    void CallbackLogIn(LoginResult& r) {
        engine::Store::Login().LogIn(
            [&r, t = testThread](std::optional<engine::AccessToken> token) {
                if (token) r.token = token->Value();
                r.delivery.Mark(t);
            },
            [&r, t = testThread](const StoreException& e) {
                r.errorCode = e.Code();
                r.errorMessage = e.Message();
                r.delivery.Mark(t);
            });
    }
};

}  // namespace

// Each outcome through both forms of the call: the callbacks and `co_await` in a routine. The
// answer comes on the main thread, inside a frame, once the delay has passed in unscaled time,
// and the game's pause (time scale 0) does not hold it back.
TEST_F(LoginServiceTest, LogInAnswersOnTheMainThreadAfterItsDelay) {
    struct Case {
        const char* name;
        LocalStoreSettings::LoginOutcome outcome;
        std::optional<std::string> token;
        int errorCode;
    };
    // Three outcomes in two forms make six logins. Error code 0 stands for no error and equals the
    // starting value in LoginResult, so one comparison fits all rows.
    const Case cases[] = {
        {"token", LocalStoreSettings::LoginOutcome::Token, "fixture-access-token-7781", 0},
        {"none", LocalStoreSettings::LoginOutcome::None, std::nullopt, 0},
        {"error", LocalStoreSettings::LoginOutcome::Error, std::nullopt, 3107},
    };
    engine::Time::SetTimeScale(0);
    for (const Case& c : cases) {
        for (bool awaited : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (awaited ? " awaited" : " callback"));
            // Loaded afresh from the fixture on each pass, so nothing set for one outcome carries
            // over to the next.
            LocalStoreSettings o = engine::StoreSettings::Load(StoreFixture("store.json")).local;
            o.loginOutcome = c.outcome;
            o.loginErrorCode = c.errorCode;
            // The braces must reach the caller unchanged, which shows that the message isn't used
            // as a format string.
            o.loginErrorMessage = "refused {0}";
            Local().UseOutcomes(o);

            LoginResult r;
            double start = engine::Time::unscaledTime();
            if (awaited)
                LogInRoutine(r, testThread);
            else
                CallbackLogIn(r);
            EXPECT_FALSE(r.delivery.called) << "answered inside the call";
            // Stops just short of the 0.5 s delay; the next 0.1 s takes the total to 0.55 s. The
            // notice has to be visible at the first point and gone at the second.
            Run(0.45);
            EXPECT_FALSE(r.delivery.called) << "answered before the delay";
            EXPECT_TRUE(Local().Screens().SignInShown());
            Run(0.1);
            ASSERT_TRUE(r.delivery.called);
            EXPECT_TRUE(r.delivery.onTestThread);
            EXPECT_TRUE(r.delivery.inFrame);
            // The small tolerance allows for rounding when many frame steps are added up.
            EXPECT_GE(r.delivery.at - start, 0.5 - 1e-6);
            EXPECT_FALSE(Local().Screens().SignInShown());
            EXPECT_EQ(r.token, c.token);
            EXPECT_EQ(r.errorCode, c.errorCode);
            if (c.errorCode) {
                EXPECT_EQ(r.errorMessage, "refused {0}");
            }
        }
    }
}

TEST_F(LoginServiceTest, ProfileComesAfterTheLogInOrAsNone) {
    LoginResult r;
    LogInAndFetchRoutine(r, testThread);
    Run(1);
    ASSERT_TRUE(r.delivery.called);
    ASSERT_TRUE(r.fetched);
    ASSERT_TRUE(r.profile.has_value());
    EXPECT_EQ(r.profile->ToJson(), R"({"userId":"u-42","nickname":"Tester","avatarUrl":""})");

    LocalStoreSettings o = Local().Outcomes();
    // With no profile configured the fetch still succeeds and returns an empty value, so fetched
    // must be true and no exception is expected.
    o.profile.reset();
    Local().UseOutcomes(o);
    LoginResult none;
    LogInAndFetchRoutine(none, testThread);
    Run(1);
    ASSERT_TRUE(none.delivery.called);
    ASSERT_TRUE(none.fetched);
    EXPECT_FALSE(none.profile.has_value());
}

TEST_F(LoginServiceTest, RefusesBeforeInitAndProfileBeforeSignIn) {
    int profileError = 0;
    // The constructor has initialised the service but nobody has signed in, so this must fail with
    // NotSignedIn. The code is read only after frames have run, and the captured variable lives
    // until then.
    engine::Store::Login().FetchProfile([](auto) { ADD_FAILURE() << "profile without a sign-in"; },
                                        [&](const StoreException& e) { profileError = e.Code(); });
    Local().Login().Init("");
    LoginResult r;
    CallbackLogIn(r);
    Run(1);
    ASSERT_TRUE(r.delivery.called);
    EXPECT_EQ(r.errorCode, engine::LocalLoginService::NotInitialised);
    EXPECT_EQ(profileError, engine::LocalLoginService::NotSignedIn);
}

namespace {
struct Waiter : engine::Component {
    LoginResult* result = nullptr;
    // Starts the routine from within the component, which ties the routine's life to it. The
    // result pointer must be set before the first frame, when Start reads it.
    void Start() override { LogInRoutine(*result, std::this_thread::get_id()); }
};
// Notes when the routine's frame is destroyed.
struct FrameProbe {
    bool* destroyed;
    ~FrameProbe() { *destroyed = true; }
};
engine::Task HeldRoutine(bool* resumed, bool* destroyed) {
    // A local of the routine, created before the wait, so it lives in the suspended frame and its
    // destructor runs when that frame is freed.
    FrameProbe probe{destroyed};
    co_await engine::Store::Login().LogInAsync();
    *resumed = true;
}
}  // namespace

TEST_F(LoginServiceTest, RoutineOfADestroyedComponentIsNotResumed) {
    LoginResult result;
    auto& object = engine::SceneObject::Create("Waiter");
    object.AddComponent<Waiter>().result = &result;
    Run(0.1);
    // Confirms that Start has run and the login is really waiting; otherwise the checks after
    // Destroy would prove nothing.
    EXPECT_EQ(Local().Login().PendingLogIns(), 1);
    engine::Destroy(object);
    Run(1);
    EXPECT_EQ(Local().Login().PendingLogIns(), 0);
    EXPECT_FALSE(result.delivery.called);
}

TEST(LoginServiceShutdown, EngineEndsWhileARoutineWaitsAndFreesItsFrame) {
    StoreConfigPath config(StoreFixture("store.json"));
    // Declared outside the engine's block, because the routine's frame writes to destroyed while
    // the engine shuts down.
    bool resumed = false, destroyed = false;
    {
        engine::Engine engine;
        engine::Store::Login().Init("t5k8m2q9w4x7z1b3n6");
        HeldRoutine(&resumed, &destroyed);
        // Shorter than the login delay, so the routine is still suspended when the engine ends.
        // Afterwards destroyed must be true and resumed false: the frame was freed without running
        // past the co_await.
        engine.RunFor(0.2, 0.05f);
        EXPECT_FALSE(destroyed);
    }
    EXPECT_FALSE(resumed);
    EXPECT_TRUE(destroyed);
}
