// The game screen's interface from the game's own scene data, laid out at the usual display
// shapes: the hint banner, the on-screen stick, the skill buttons, the pause button, the hit-point
// and kill-count panels, the boss bar and the enemy-introduction popup (where it slides to) stay
// on the screen and never cover one another.
#include <gtest/gtest.h>

#include "Display.h"

#include <algorithm>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/runtime/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/runtime/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "game/enemy/EnemySpawner.h"

using namespace engine;

namespace {

using e2e::Display;

struct Element {
    std::string name;
    Rect rect;
    bool boss = false;   // shown only in the boss stage
    bool popup = false;  // shown only in stages 1 to 4
};

bool Overlap(const Rect& a, const Rect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

Rect Union(const Rect& a, const Rect& b) {
    float x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
    float x1 = std::max(a.x + a.width, b.x + b.width), y1 = std::max(a.y + a.height, b.y + b.height);
    return Rect(x0, y0, x1 - x0, y1 - y0);
}

bool Inside(const Rect& inner, const Rect& outer, float slack = 0.5f) {
    return inner.x >= outer.x - slack && inner.y >= outer.y - slack &&
           inner.x + inner.width <= outer.x + outer.width + slack &&
           inner.y + inner.height <= outer.y + outer.height + slack;
}

std::string Show(const Rect& r) {
    return "[" + std::to_string(static_cast<int>(r.x)) + ", " + std::to_string(static_cast<int>(r.y)) + " " +
           std::to_string(static_cast<int>(r.width)) + "x" + std::to_string(static_cast<int>(r.height)) + "]";
}

class GameScreen : public ::testing::TestWithParam<Display> {
protected:
    void SetUp() override {
        Log::SetEcho(false);
        const Display& d = GetParam();
        game = std::make_unique<Engine>(
            EngineOptions{.headless = true, .screenWidth = d.width, .screenHeight = d.height});
        ASSERT_TRUE(SceneManager::LoadBuildSettings("build.json"));
        ASSERT_TRUE(game->LoadSceneNow(SceneManager::PathFor("SampleScene"), LoadSceneMode::Single));
        // No stages: nothing ends the game while the boss bar fills.
        EnemySpawner::GetInstance()->canSpawnEnemy = false;
        // The game's own resolution request takes effect.
        for (int i = 0; i < 2; ++i) game->Frame(1.0f / 60);
    }
    void TearDown() override {
        game.reset();
        SceneManager::SetBuildScenes({});
    }

    SceneObject& Object(const std::string& name) const { return e2e::LiveObject(*game, name); }
    Rect On(const std::string& name) const {
        return EventSystem::ScreenRectOf(*Object(name).GetComponent<RectTransform>());
    }
    Rect OnChild(const std::string& parent, const std::string& child) const {
        Transform* t = Object(parent).transform().Find(child);
        if (!t) throw std::runtime_error("no child " + child + " of " + parent);
        return EventSystem::ScreenRectOf(*t->gameObject().GetComponent<RectTransform>());
    }
    Rect Screen() const {
        auto& render = *game->GetSystem<RenderSystem>();
        return Rect(0, 0, static_cast<float>(render.Width()), static_cast<float>(render.Height()));
    }

    std::unique_ptr<Engine> game;
};

TEST_P(GameScreen, NothingCoversAnythingElseAndEverythingIsOnTheScreen) {
    Object("BossHpPanel").SetActive(true);
    std::vector<Element> elements = {
        {"hint banner", On("HintPanel")},
        {"on-screen stick", On("MoveStick")},
        {"pause button", On("PauseButton")},
        {"hit-point panel", On("HpPanel")},
        {"kill-count panel", On("KillPanel")},
        {"boss bar", On("BossHpPanel"), true},
    };
    for (int i = 0; i < 3; ++i) {
        const std::string slot = "SkillSlot" + std::to_string(i);
        elements.push_back({"skill button " + std::to_string(i), Union(On(slot), OnChild(slot, "Label"))});
    }
    // The popup rests above the screen; its slide brings it down by 8 units a step.
    const auto& spawner = *EnemySpawner::GetInstance();
    const float slide = 8.0f * static_cast<float>(std::max(spawner.moveCount / 8, 1)) *
                        Object("CombatCanvas").GetComponent<Canvas>()->ScaleFactor();
    Rect popup = On("RolePopup");
    popup.y -= slide;
    elements.push_back({"enemy-introduction popup", popup, false, true});

    const Rect screen = Screen();
    for (const Element& e : elements)
        EXPECT_TRUE(Inside(e.rect, screen)) << e.name << " " << Show(e.rect) << " off " << Show(screen);
    for (size_t i = 0; i < elements.size(); ++i)
        for (size_t j = i + 1; j < elements.size(); ++j) {
            const Element& a = elements[i];
            const Element& b = elements[j];
            if ((a.boss && b.popup) || (a.popup && b.boss)) continue;  // never on the screen together
            EXPECT_FALSE(Overlap(a.rect, b.rect)) << a.name << " " << Show(a.rect) << " covers " << b.name << " "
                                                  << Show(b.rect);
        }
    // The banner's text and the stick's knob stay inside their frames.
    EXPECT_TRUE(Inside(OnChild("HintPanel", "HintText"), elements[0].rect));
    EXPECT_TRUE(Inside(OnChild("MoveStick", "Knob"), elements[1].rect));
}

TEST_P(GameScreen, TheFullBossBarFitsItsFrame) {
    SceneObject& panel = Object("BossHpPanel");
    panel.SetActive(true);
    EnemySpawner::GetInstance()->StartBossHpUI(10);  // the most segments: 3 passes of 10
    for (int i = 0; i < 240; ++i) game->Frame(1.0f / 60);
    ASSERT_EQ(EnemySpawner::GetInstance()->bossHpList.size(), 30u);
    const Rect bar = On("BossHpBar");
    EXPECT_TRUE(Inside(bar, On("BossHpPanel")));
    for (auto& segment : EnemySpawner::GetInstance()->bossHpList) {
        const Rect r = EventSystem::ScreenRectOf(*segment->GetComponent<RectTransform>());
        EXPECT_TRUE(Inside(r, bar)) << Show(r) << " outside the bar " << Show(bar);
    }
}

INSTANTIATE_TEST_SUITE_P(Shapes, GameScreen,
                         ::testing::Values(Display{"16x9", 1920, 1080}, Display{"16x10", 1680, 1050},
                                           Display{"4x3", 1024, 768}, Display{"5x4", 1280, 1024}),
                         [](const auto& info) { return std::string(info.param.shape); });

}  // namespace
