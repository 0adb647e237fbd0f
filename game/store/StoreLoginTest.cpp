/*
 * Starts preloading the main interface, then sets up the login and compliance services before the
 * sign-in task begins. That task ends by starting a compliance check, and the static result
 * callback decides whether the held scene opens, another check starts or the application quits.
 */
#include "game/store/StoreLoginTest.h"

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/store/Store.h"
#include "engine/store/StoreSettings.h"
#include "game/control/ScenesManager.h"
#include "game/store/ComplianceUserId.h"

QUORVEL_COMPONENT(StoreLoginTest);

void StoreLoginTest::Start() {
    ScenesManager::GetScenesManager()->OnAsyncLoadScene("MainInterface");
    clientId = engine::StoreSettings::Get().clientId;
    engine::Store::Login().Init(clientId);
    // Must precede StoreLogin, whose compliance check reports to the callback registered here.
    StoreScreenTime();
    StoreLogin();
}

void StoreLoginTest::StoreScreenTime() {
    engine::ComplianceConfig config;
    config.gameId = clientId;
    config.showSwitchAccount = true;
    engine::Store::Compliance().Init(config, &StoreLoginTest::OnComplianceResult);
    engine::Store::Compliance().SharedConfig().gameId = clientId;
}

engine::Task StoreLoginTest::StoreLogin() {
    try {
        auto token = co_await engine::Store::Login().LogInAsync();
        // No token ends the flow quietly: no check starts, so the main interface stays closed.
        if (!token) co_return;
        engine::Log::Info("Store 登录成功");  // the token itself never reaches the log
        auto profile = co_await engine::Store::Login().FetchProfileAsync();
        if (profile)
            engine::Log::Info("Store login successfully profile: " + profile->ToJson());
        else
            engine::Log::Info("注册取消");
        // Runs with or without a profile; a missing one changes only the log line. Each check gets
        // a fresh identifier.
        engine::Store::Compliance().StartCheck(ComplianceUserId::New(), true);
    } catch (const engine::StoreException& e) {
        engine::Log::Info("encounter exception:{0} message:{1}", e.Code(), e.Message());
        engine::Application::Quit();
    } catch (...) {
        // Any other failure ends the flow silently; the boot scene stays.
    }
}

// Code 1030 only logs, and 1001 starts a new check whose result comes back here. A code not
// listed, such as 7, quits.
void StoreLoginTest::OnComplianceResult(int code, const std::optional<std::string>& errorMsg) {
    if (code == 1030) {
        engine::Log::Info("用户无法进行游戏");
    } else if (code == 1001) {
        engine::Store::Compliance().StartCheckWithStoreAccount(ComplianceUserId::New());
    } else if (code == 500) {
        engine::Log::Info("登录成功");
        ScenesManager::GetScenesManager()->OnLoadScene("MainInterface");
    } else {
        engine::Application::Quit();
    }
    engine::Log::Info("code: {0} error Message: {1}", code, errorMsg.value_or(""));
}
