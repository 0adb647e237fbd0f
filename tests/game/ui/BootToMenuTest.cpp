/*
 * Runs the real build list from its first scene to the menu, then presses the menu's buttons. The
 * fixture loads the boot scene, ReachMenu() steps frames until "MainInterface" is active, and each
 * test has to call it before looking for anything in the menu.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Application.h"
#include "engine/runtime/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/runtime/SceneManager.h"
#include "engine/ui/Button.h"
#include "game/control/ScenesManager.h"
#include "tests/game/ui/UiTestKit.h"

using namespace engine;

namespace {

// The game's own boot scene and menu, as the build lists them.
class BootToMenu : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetEcho(false);
        ASSERT_TRUE(SceneManager::LoadBuildSettings("build.json"));
        ASSERT_TRUE(engine.LoadSceneNow(SceneManager::BuildScenes().front(), LoadSceneMode::Single));
    }
    void TearDown() override { SceneManager::SetBuildScenes({}); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Frame(1.0f / 60);
    }
    /// The boot scene's start-up opens the menu (at once, or once a sign-in flow has answered).
    bool ReachMenu() {
        // Gives up after 600 frames, which is 10 s, so a start-up that never answers fails the
        // test instead of hanging it.
        for (int i = 0; i < 600 && SceneManager::GetActiveScene()->name != "MainInterface"; ++i)
            engine.Frame(1.0f / 60);
        return SceneManager::GetActiveScene()->name == "MainInterface";
    }
    Engine engine;
    LogCapture log;
};

TEST_F(BootToMenu, BootOpensTheMainInterfaceThroughTheSwitcher) {
    EXPECT_EQ(SceneManager::GetActiveScene()->name, "Boot");
    EXPECT_EQ(Application::targetFrameRate(), 120);
    ASSERT_TRUE(ReachMenu());
    ScenesManager* switcher = ScenesManager::GetScenesManager().Get();
    ASSERT_NE(switcher, nullptr);
    // The switcher lives in the persistent scene; otherwise the single-mode load of the menu would
    // have destroyed it along with "Boot".
    EXPECT_EQ(switcher->gameObject().scene(), &engine.PersistentScene());
    // The name is still reported after the held scene has been opened.
    EXPECT_EQ(switcher->HeldName(), "MainInterface");
}

TEST_F(BootToMenu, ExplanationPanelOpensAndItsButtonClosesIt) {
    ASSERT_TRUE(ReachMenu());
    SceneObject& panel = uitest::Named("ExplainPanel");
    uitest::Get<Button>("ExplainButton").Press();
    EXPECT_TRUE(panel.activeSelf());
    // Up to a second is allowed for the close button to become active after the panel opens.
    Frames(60);
    SceneObject& close = uitest::Named("ExplainCloseButton");
    ASSERT_TRUE(close.activeSelf());
    close.GetComponent<Button>()->Press();
    EXPECT_FALSE(panel.activeSelf());
}

TEST_F(BootToMenu, QuitButtonQuits) {
    ASSERT_TRUE(ReachMenu());
    uitest::Get<Button>("QuitButton").Press();
    EXPECT_TRUE(Application::IsQuitting());
}

}  // namespace
