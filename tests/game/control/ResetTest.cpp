/*
 * A Reset component is wired to a button in code, and a log sink notes at each quit message
 * whether quitting had already been requested. Enabling subscribes to the button and disabling
 * does not unsubscribe, so listeners add up.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Application.h"
#include "engine/runtime/Engine.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "game/control/Reset.h"

using namespace engine;

TEST(Reset, EachEnablingAddsOneQuitPerClickLoggedAfterTheQuitRequest) {
    Log::SetEcho(false);
    Engine engine;
    std::vector<bool> quittingWhenLogged;
    int sink = Log::AddSink([&](LogLevel, const std::string& text) {
        if (text == "退出游戏") quittingWhenLogged.push_back(Application::IsQuitting());
    });
    auto& buttonObject = SceneObject::Create("QuitButton");
    auto& button = buttonObject.AddComponent<Button>();
    auto& o = SceneObject::Create("Quit");
    // Switched off first, so that the button is assigned before the enable code reads it.
    o.SetActive(false);
    o.AddComponent<Reset>().Button = Ref<Button>(&button);
    o.SetActive(true);
    o.SetActive(false);
    o.SetActive(true);
    EXPECT_EQ(button.onClick.ListenerCount(), 2);
    button.Press();
    EXPECT_EQ(quittingWhenLogged, (std::vector<bool>{true, true}));
    button.Press();
    // Two listeners times two presses.
    EXPECT_EQ(quittingWhenLogged.size(), 4u);
    // The sink refers to a local vector, so it must be gone before the test returns.
    Log::RemoveSink(sink);
}

TEST(Reset, WithoutItsButtonEnablingLogsAnError) {
    Log::SetEcho(false);
    Engine engine;
    LogCapture log;
    SceneObject::Create("Quit").AddComponent<Reset>();
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
}
